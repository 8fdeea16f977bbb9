// SPDX-License-Identifier: GPL-3.0-or-later
// The real window: vorur runs under a virtual X server (Xvfb), keys reach it
// through xdotool, and each screenshot of the window, sampled back at the
// centres of the emulated pixels, must show what the headless run of the same
// keys shows. Skipped when Xvfb, xdotool or ImageMagick are missing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_vorur.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool have_tool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process started with extra environment variables, standard output
// and error into files. Ended (SIGTERM, then SIGKILL) when dropped.
struct Child {
  pid_t pid = -1;
  int status = -1;

  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const fs::path& cwd, const fs::path& out, int pass_fd = -1) {
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      bool replaced = false;
      for (const auto& x : env)
        replaced = replaced || v.substr(0, x.find('=') + 1) == x.substr(0, x.find('=') + 1);
      if (!replaced) envs.push_back(v);
    }
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
      FILE* f = std::fopen(out.c_str(), "w");
      if (f) {
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
      }
      if (pass_fd >= 0) dup2(pass_fd, 3);
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    return true;
  }
  // Waits up to `limit` for the child to end; true when it has.
  bool wait_end(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      int st = 0;
      if (waitpid(pid, &st, WNOHANG) == pid) {
        status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        pid = -1;
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!wait_end(3s)) {
      kill(pid, SIGKILL);
      wait_end(3s);
    }
  }
  ~Child() { stop(); }
};

std::string program_path(const std::string& name) {
  FILE* p = popen(("command -v " + name).c_str(), "r");
  char buf[512] = {};
  std::string s;
  if (p && std::fgets(buf, sizeof buf, p)) s = buf;
  if (p) pclose(p);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Runs a shell command; its standard output.
std::string capture(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

// Reads any image ImageMagick reads, through a binary PPM.
bool read_image(const fs::path& file, Image& img) {
  fs::path ppm = file;
  ppm += ".ppm";
  if (std::system(
          ("convert '" + file.string() + "' -depth 8 'ppm:" + ppm.string() + "' 2>/dev/null")
              .c_str()) != 0)
    return false;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  in.get();
  if (!in || magic != "P6" || maxval != 255 || img.width <= 0 || img.height <= 0) return false;
  img.rgb.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return static_cast<bool>(in);
}

// The number of native pixels that differ from the window's picture sampled
// at their centres (a channel may be off by a little: the smooth scaling).
int differing_pixels(const Image& native, const Image& shown) {
  if (native.width <= 0 || shown.width <= 0) return -1;
  int bad = 0;
  for (int y = 0; y < native.height; ++y) {
    int sy = static_cast<int>((y + 0.5) * shown.height / native.height);
    for (int x = 0; x < native.width; ++x) {
      int sx = static_cast<int>((x + 0.5) * shown.width / native.width);
      const unsigned char* a = native.at(x, y);
      const unsigned char* b = shown.at(sx, sy);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > 24) {
          ++bad;
          break;
        }
      }
    }
  }
  return bad;
}

class Window : public testing::Test {
 protected:
  void SetUp() override {
#ifndef VORUR_HAVE_SDL
    GTEST_SKIP() << "built without the SDL window";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "convert", "import"})
      if (!have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
    games_ = fs::path(VORUR_BINARY_DIR) / "data" / "games";
    if (!fs::is_directory(games_)) GTEST_SKIP() << "no sample games in " << games_;
    work_ = vt::temp_dir("window");

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_TRUE(xvfb_.start({program_path("Xvfb"), "-displayfd", "3", "-screen", "0", screen_size(),
                             "-nolisten", "tcp", "-noreset"},
                            {}, work_, work_ / "xvfb.log", fds[1]));
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
  }

  // The virtual screen, as Xvfb takes it.
  virtual std::string screen_size() const {
    return "1024x768x24";
  }

  std::string x(const std::string& cmd) {
    return "DISPLAY=" + display_ + " " + cmd;
  }

  // Starts the window and waits for it to be shown; returns its X window id.
  std::string start_window(const std::vector<std::string>& options) {
    return launch({"--dir", games_.string(), "--scale", "2", "--mute", "--dump",
                   (work_ / "end.json").string()},
                  options);
  }

  Image play_steps(const std::string& id);

  // Starts vorur with `argv` and `options`: the desktop's folders (settings,
  // state, pictures) all under the test's own folder.
  std::string launch(std::vector<std::string> argv, const std::vector<std::string>& options,
                     const std::vector<std::string>& more_env = {}) {
    argv.insert(argv.begin(), VORUR_BIN);
    argv.insert(argv.end(), options.begin(), options.end());
    // The desktop's libraries (D-Bus, the GL driver) keep a little memory
    // at exit that the leak checker would report as the program's; the
    // program's own memory is leak-checked by the headless runs.
    std::string asan = "ASAN_OPTIONS=";
    if (const char* a = std::getenv("ASAN_OPTIONS")) asan += std::string(a) + ":";
    asan += "detect_leaks=0";
    std::vector<std::string> env = {"DISPLAY=" + display_, asan};
    for (const char* v : {"XDG_CONFIG_HOME=config", "XDG_CONFIG_DIRS=system",
                          "XDG_STATE_HOME=state", "XDG_PICTURES_DIR=pictures"}) {
      std::string e = v;
      env.push_back(e.substr(0, e.find('=') + 1) + (work_ / e.substr(e.find('=') + 1)).string());
    }
    env.insert(env.end(), more_env.begin(), more_env.end());
    if (!vorur_.start(argv, env, work_, work_ / "vorur.log")) return {};
    std::string id =
        capture(x("timeout 15 xdotool search --sync --onlyvisible --name '^Vorur' 2>/dev/null"));
    id = id.substr(0, id.find('\n'));
    if (!id.empty()) std::system(x("xdotool windowfocus --sync " + id + " 2>/dev/null").c_str());
    return id;
  }

  // What the headless program shows after the same keys.
  Image expected(const std::string& script, const std::string& name) {
    fs::path snap = work_ / (name + ".png");
    vt::Run r = vt::run_vorur({"--dir", games_.string(), "--snap", snap.string()}, script);
    Image img;
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(read_image(snap, img)) << snap;
    return img;
  }

  // Screenshots the window until it shows `want` (the program may still be
  // drawing, the cursor blinking); the number of pixels still differing.
  int settle(const std::string& id, const Image& want, const std::string& name) {
    int bad = -1;
    fs::path shot = work_ / (name + "-window.png");
    for (int tries = 0; tries < 60; ++tries) {
      Image img;
      if (std::system(x("import -window " + id + " '" + shot.string() + "' 2>/dev/null").c_str()) ==
              0 &&
          read_image(shot, img)) {
        last_shot_ = img;
        bad = differing_pixels(want, img);
        if (bad == 0) return 0;
      }
      std::this_thread::sleep_for(150ms);
    }
    return bad;
  }

  void keys(const std::string& xdotool_keys) {
    std::system(x("xdotool key --delay 60 " + xdotool_keys).c_str());
  }

  Child xvfb_, vorur_;
  fs::path games_, work_;
  std::string display_;
  Image last_shot_;
};

// Each step: the keys sent to the window (xdotool names) and the same keys
// in the key script; the screens must agree after every step.
struct Step {
  const char* xdotool;
  const char* script;
  const char* what;
};

// The keys of the menus, each step's screen compared with the headless
// run's after the same keys; returns the last screen expected.
Image Window::play_steps(const std::string& id) {
  const Step steps[] = {
      {"", "", "title"},
      {"Return", "Enter", "drive-menu"},
      {"Down Down", "Down Down", "drive-menu-third"},
      {"Up Up Return", "Up Up Enter", "splash"},
      {"Return", "Enter", "game-list"},
      {"Down", "Down", "game-list-second"},
      {"KP_Down", "Down", "game-list-third"},  // the keypad without Num Lock
      {"Return", "Enter", "settings"},
  };
  std::string script;
  Image last;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (*s.xdotool) keys(s.xdotool);
    if (*s.script) script += std::string(script.empty() ? "" : " ") + s.script;
    Image before = last;
    last = expected(script, s.what);
    if (last.width == 0) {
      ADD_FAILURE() << "no screen expected";
      return last;
    }
    if (before.width > 0) {
      EXPECT_GT(differing_pixels(before, last), 0) << "the keys changed nothing";
    }
    int bad = settle(id, last, s.what);
    EXPECT_EQ(bad, 0) << "window " << last_shot_.width << "x" << last_shot_.height;
    // The window is 4:3 at --scale 2.
    EXPECT_EQ(last_shot_.width, 640);
    EXPECT_EQ(last_shot_.height, 480);
  }

  return last;
}

TEST_F(Window, ShowsWhatTheHeadlessRunShowsAfterTheSameKeys) {
  std::string id = start_window({});
  ASSERT_FALSE(id.empty()) << "no window appeared";
  EXPECT_EQ(capture(x("xdotool getwindowname " + id)), "Vorur\n");
  // The class desktops match to vorur.desktop, whatever the program file.
  if (have_tool("xprop")) {
    EXPECT_EQ(capture(x("xprop -id " + id + " WM_CLASS")),
              "WM_CLASS(STRING) = \"vorur\", \"vorur\"\n");
  }

  const Image last = play_steps(id);

  // F12 saves what is shown and the native screen into the pictures folder;
  // the program does not see it, the title bar says so.
  const fs::path pictures = work_ / "pictures" / "Vorur";
  EXPECT_FALSE(fs::exists(pictures));
  keys("F12");
  fs::path shown, native;
  for (int tries = 0; tries < 50 && native.empty(); ++tries) {
    std::this_thread::sleep_for(100ms);
    if (!fs::is_directory(pictures)) continue;
    for (const auto& e : fs::directory_iterator(pictures)) {
      std::string n = e.path().filename().string();
      if (n.rfind("vorur-", 0) != 0) continue;
      if (n.find("-native.png") != std::string::npos) {
        native = e.path();
      } else if (n.size() > 4 && n.substr(n.size() - 4) == ".png") {
        shown = e.path();
      }
    }
  }
  ASSERT_FALSE(native.empty()) << "F12 saved no screenshot";
  ASSERT_FALSE(shown.empty());
  Image a, b;
  ASSERT_TRUE(read_image(native, a));
  ASSERT_TRUE(read_image(shown, b));
  EXPECT_EQ(a.width, last.width);
  EXPECT_EQ(a.height, last.height);
  EXPECT_EQ(differing_pixels(last, a), 0);
  EXPECT_EQ(b.width, 640);
  EXPECT_EQ(b.height, 480);
  EXPECT_EQ(differing_pixels(last, b), 0);
  EXPECT_EQ(settle(id, last, "after-f12"), 0) << "F12 reached the program";
  EXPECT_EQ(capture(x("xdotool getwindowname " + id)),
            "Vorur (screenshot " + shown.filename().string() + ")\n");
  for (const auto& e : fs::directory_iterator(work_))
    EXPECT_NE(e.path().filename().string().rfind("vorur-", 0), 0u) << e.path();
  std::ifstream log(work_ / "vorur.log");
  std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("vorur: screenshot " + shown.string() + " and " + native.string()),
            std::string::npos)
      << said;

  // Closing ends the program at once, normally, with its dump written.
  kill(vorur_.pid, SIGTERM);
  ASSERT_TRUE(vorur_.wait_end(5s)) << "the program did not end";
  EXPECT_EQ(vorur_.status, 0);
  nlohmann::json dump = vt::read_dump(work_ / "end.json");
  EXPECT_FALSE(dump.is_null());
}

// The GPU renderer (here Mesa's software GL) shows the same screens: each
// changed row of a frame reaches its texture.
TEST_F(Window, TheGpuRendererShowsTheSameScreens) {
  std::string id = start_window({"--renderer", "gpu"});
  ASSERT_FALSE(id.empty()) << "no window appeared";
  play_steps(id);
}

TEST_F(Window, RealClicksChooseASquareAndTheBarsAreNothing) {
  // Game 1 of the samples on a 5 x 5 board: the title and the help picture
  // first, then the board. The window is widened, so that bars of 180 pixels stand left
  // and right of a 640 x 480 picture.
  std::string id = start_window({"1", "6", "n", "3"});
  ASSERT_FALSE(id.empty()) << "no window appeared";
  Image title = expected("", "direct-title");
  ASSERT_EQ(settle(id, title, "direct-title"), 0);
  std::system(x("xdotool windowsize --sync " + id + " 1000 480").c_str());
  std::this_thread::sleep_for(300ms);
  auto click = [&](int wx, int wy) {
    std::system(x("xdotool mousemove --window " + id + " " + std::to_string(wx) + " " +
                  std::to_string(wy) + " click 1")
                    .c_str());
    std::this_thread::sleep_for(250ms);
  };
  // Square 6 is (0, 36)-(64, 72); (10, 50) of the screen is window pixel
  // (180 + 2 x 10, 2.4 x 50). Had the bars been ignored, that pixel would be
  // screen x 64, square 7.
  const int square_x = 200, square_y = 120;
  click(50, 240);   // on the left bar: nothing, the title stays
  click(950, 100);  // on the right bar: nothing
  // The first two clicks on the picture end the title and the help picture;
  // the next five,
  // made while the board is drawn, wait in the queue and choose square 6:
  // the first moves the cursor there from square 1, and the fifth Enter
  // in a row on one square beeps. Had a click on a bar counted, a sixth
  // Enter would beep again.
  for (int i = 0; i < 7; ++i) click(square_x, square_y);
  std::this_thread::sleep_for(3s);  // the board takes 25 x 90 ms to draw
  kill(vorur_.pid, SIGTERM);
  ASSERT_TRUE(vorur_.wait_end(5s)) << "the program did not end";
  nlohmann::json dump = vt::read_dump(work_ / "end.json");
  ASSERT_FALSE(dump.is_null());
  EXPECT_EQ(dump["mode"], 4);
  EXPECT_EQ(dump["beeps"], 1);
  EXPECT_EQ(dump["pointer"], (nlohmann::json{{"x", 10}, {"y", 50}}));
  // The cursor's frame stands round square 6 (its left edge at x 1 and 2),
  // no longer round square 1.
  const std::vector<std::uint8_t> video = vt::dump_video(dump);
  auto pixel = [&](int px, int py) {
    return (video[0x2000u * static_cast<unsigned>(py % 2) + 80u * static_cast<unsigned>(py / 2) +
                  static_cast<unsigned>(px / 4)] >>
            (6 - 2 * (px % 4))) &
           3;
  };
  EXPECT_EQ(pixel(1, 54), 1);
  EXPECT_EQ(pixel(2, 54), 1);
  EXPECT_NE(pixel(1, 18), 1);
}

TEST_F(Window, SystemKeyboardTypesTheDesktopsCharacters) {
  // A typed directory in the drive menu's last choice: Latin and Hebrew
  // letters from the desktop's text input, mapped to code page 862.
  std::string id = start_window({"--keyboard", "system"});
  ASSERT_FALSE(id.empty()) << "no window appeared";
  keys("Return Up Return");
  Image menu = expected("Enter Up Enter", "typed-empty");
  ASSERT_EQ(settle(id, menu, "typed-empty"), 0);
  std::system(x("xdotool type --delay 80 'ab"
                "\xD7\xA9"
                "\xD7\x9C"
                "'")
                  .c_str());
  Image typed = expected("Enter Up Enter a b \xD7\xA9 \xD7\x9C", "typed");
  ASSERT_GT(differing_pixels(menu, typed), 0) << "the typed letters show nowhere";
  EXPECT_EQ(settle(id, typed, "typed"), 0);
}

// --- the window on the desktop: its size, what it remembers, drops, settings

struct Geometry {
  int x = -1, y = -1, width = 0, height = 0;
};

class Desktop : public Window {
 protected:
  Geometry geometry(const std::string& id) {
    Geometry g;
    std::istringstream in(capture(x("xdotool getwindowgeometry --shell " + id)));
    for (std::string line; std::getline(in, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") g.x = value;
      if (key == "Y") g.y = value;
      if (key == "WIDTH") g.width = value;
      if (key == "HEIGHT") g.height = value;
    }
    return g;
  }
  // The window's title once it is `want` (or what it is after a while).
  std::string title_becomes(const std::string& id, const std::string& want) {
    std::string title;
    for (int tries = 0; tries < 50; ++tries) {
      title = capture(x("xdotool getwindowname " + id));
      if (!title.empty() && title.back() == '\n') title.pop_back();
      if (title == want) break;
      std::this_thread::sleep_for(100ms);
    }
    return title;
  }
  // Ends the window as the desktop's session would, and waits for it.
  void end_window() {
    kill(vorur_.pid, SIGTERM);
    ASSERT_TRUE(vorur_.wait_end(5s)) << "the program did not end";
    EXPECT_EQ(vorur_.status, 0);
  }
  std::string log() {
    std::ifstream in(work_ / "vorur.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A folder of one game without pictures: Enter four times plays it.
  fs::path games_named(const std::string& name) {
    fs::path dir = work_ / name;
    vt::FixtureGame g;
    g.number = 3;
    g.position = 1;
    g.name = name;
    for (int i = 1; i <= 9; ++i)
      g.pairs.push_back({"q" + std::to_string(i), "a" + std::to_string(i)});
    fs::create_directories(dir);
    vt::write_catalogue(dir, {g});
    return dir;
  }
  void write_settings(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

class SmallScreen : public Desktop {
  std::string screen_size() const override { return "800x600x24"; }
};
class LargeScreen : public Desktop {
  std::string screen_size() const override { return "3840x2160x24"; }
};

TEST_F(LargeScreen, TheWindowOpensAsLargeAsFitsComfortably) {
  std::string id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << "no window appeared\n" << log();
  Geometry g = geometry(id);
  EXPECT_EQ(g.width, 2560);
  EXPECT_EQ(g.height, 1920);
  // The window carries Vorur's icon for the task bar.
  EXPECT_NE(capture(x("xprop -id " + id + " _NET_WM_ICON")).find("Icon (64 x 64)"),
            std::string::npos);
  end_window();
}

TEST_F(SmallScreen, AScaleThatDoesNotFitIsCutWithANote) {
  std::string id = launch({"--dir", games_.string(), "--mute", "--scale", "16"}, {});
  ASSERT_FALSE(id.empty()) << "no window appeared\n" << log();
  Geometry g = geometry(id);
  EXPECT_EQ(g.width, 640);
  EXPECT_EQ(g.height, 480);
  EXPECT_GE(g.y, 0);
  EXPECT_LE(g.y + g.height, 600);
  end_window();
  EXPECT_NE(log().find("scale 16 does not fit on this screen (800 x 600): the window opens at "
                       "scale 2"),
            std::string::npos)
      << log();
}

TEST_F(Desktop, SizePlaceAndFullScreenAreRememberedInTheStateFile) {
  const fs::path state = work_ / "state/vorur/state.toml";
  std::string id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();
  Geometry first = geometry(id);
  EXPECT_EQ(first.width, 640);  // 1024 x 768: scale 2
  std::system(x("xdotool windowsize --sync " + id + " 800 600").c_str());
  std::system(x("xdotool windowmove --sync " + id + " 40 50").c_str());
  std::this_thread::sleep_for(300ms);
  end_window();
  ASSERT_TRUE(fs::exists(state)) << log();

  id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();
  Geometry again = geometry(id);
  EXPECT_EQ(again.width, 800);
  EXPECT_EQ(again.height, 600);
  EXPECT_EQ(again.x, 40);
  EXPECT_EQ(again.y, 50);
  keys("alt+Return");
  std::this_thread::sleep_for(500ms);
  end_window();
  std::ifstream saved(state);
  const std::string remembered((std::istreambuf_iterator<char>(saved)),
                               std::istreambuf_iterator<char>());
  EXPECT_NE(remembered.find("fullscreen = true"), std::string::npos) << remembered;

  // Opened in full screen again (which a virtual screen without a window
  // manager does not show), and out of it the window as it was.
  id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();
  keys("alt+Return");
  std::this_thread::sleep_for(500ms);
  Geometry back = geometry(id);
  EXPECT_EQ(back.width, 800);
  EXPECT_EQ(back.height, 600);
  end_window();
  std::ifstream last(state);
  const std::string after((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>());
  EXPECT_NE(after.find("fullscreen = false"), std::string::npos) << after;
  EXPECT_NE(after.find("width = 800"), std::string::npos) << after;
  // The state file is the only file written.
  EXPECT_FALSE(fs::exists(work_ / "config"));
  EXPECT_FALSE(fs::exists(work_ / "pictures"));
}

// --scale and --fullscreen hold for their run only, and a --no-remember run
// (vorur-make play's) reads the state file but writes nothing to it.
TEST_F(Desktop, TheCommandLinesWindowAndANoRememberRunAreNotRemembered) {
  const fs::path state = work_ / "state/vorur/state.toml";
  auto remembered = [&] {
    std::ifstream in(state);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();
  std::system(x("xdotool windowsize --sync " + id + " 800 600").c_str());
  std::this_thread::sleep_for(300ms);
  end_window();
  const std::string first = remembered();
  ASSERT_NE(first.find("width = 800"), std::string::npos) << first;
  ASSERT_NE(first.find("fullscreen = false"), std::string::npos) << first;

  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--fullscreen"}, {"--scale", "1"}}) {
    SCOPED_TRACE(options[0]);
    id = launch({"--dir", games_.string(), "--mute"}, options);
    ASSERT_FALSE(id.empty()) << log();
    std::this_thread::sleep_for(300ms);
    end_window();
    const std::string now = remembered();
    EXPECT_NE(now.find("width = 800"), std::string::npos) << now;
    EXPECT_NE(now.find("fullscreen = false"), std::string::npos) << now;
  }
  // What is changed in the window is remembered, in a --fullscreen run too.
  id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();
  keys("alt+Return");
  std::this_thread::sleep_for(300ms);
  end_window();
  ASSERT_NE(remembered().find("fullscreen = true"), std::string::npos) << remembered();
  id = launch({"--dir", games_.string(), "--mute", "--fullscreen"}, {});
  ASSERT_FALSE(id.empty()) << log();
  keys("alt+Return");
  std::this_thread::sleep_for(300ms);
  end_window();
  EXPECT_NE(remembered().find("fullscreen = false"), std::string::npos) << remembered();
  const std::string before = remembered();
  id = launch({"--no-remember", "--dir", games_named("elsewhere").string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();
  std::system(x("xdotool windowsize --sync " + id + " 700 500").c_str());
  keys("alt+Return");
  std::this_thread::sleep_for(300ms);
  end_window();
  EXPECT_EQ(remembered(), before);
}

TEST_F(Desktop, AFolderDroppedOnTheWindowIsPlayedAndAFileIsRefused) {
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  if (std::system((python + " -c 'import Xlib' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "python3-xlib is not installed: no drop can be sent";
  const std::string xclient = std::string(VORUR_SOURCE_DIR) + "/tests/x11/xclient.py";
  fs::path beta = games_named("beta");
  std::string id = launch({"--dir", games_.string(), "--mute"}, {});
  ASSERT_FALSE(id.empty()) << log();

  int status = -1;
  capture(x(python + " " + xclient + " drop " + id + " '" + (beta / "HBNAM.DAT").string() + "'"),
          &status);
  EXPECT_EQ(status, 0) << "the window did not take the drop";
  EXPECT_EQ(title_becomes(id, "Vorur (drop a folder of games)"), "Vorur (drop a folder of games)");

  capture(x(python + " " + xclient + " drop " + id + " '" + beta.string() + "'"), &status);
  EXPECT_EQ(status, 0) << "the window did not take the drop";
  std::this_thread::sleep_for(300ms);
  keys("Return Return Return Return");
  EXPECT_EQ(title_becomes(id, "Vorur - beta"), "Vorur - beta");
  end_window();
  EXPECT_NE(log().find("vorur: dropped: " + (beta / "HBNAM.DAT").string() + " is a file"),
            std::string::npos)
      << log();
}

TEST_F(Desktop, TheUsersSettingsOverTheSchoolsAndTheCommandLineOverBoth) {
  fs::path alpha = games_named("alpha"), beta = games_named("beta"), gamma = games_named("gamma");
  // Two system folders: the first listed wins.
  write_settings(work_ / "system/vorur/settings.toml",
                 "games = \"" + alpha.string() + "\"\nmute = true\n");
  auto play = [&](const std::vector<std::string>& options, const std::string& want) {
    std::string id = launch(options, {});
    ASSERT_FALSE(id.empty()) << log();
    keys("Return Return Return Return");
    EXPECT_EQ(title_becomes(id, "Vorur - " + want), "Vorur - " + want) << log();
    end_window();
  };
  play({}, "alpha");
  write_settings(work_ / "config/vorur/settings.toml", "games = \"" + beta.string() + "\"\n");
  play({}, "beta");
  play({"--dir", gamma.string()}, "gamma");
  // The last folder played comes after the settings' games: without them it
  // is played again.
  fs::remove(work_ / "config/vorur/settings.toml");
  write_settings(work_ / "system/vorur/settings.toml", "mute = true\n");
  play({}, "gamma");
  // A damaged file is named with its line and left out.
  write_settings(work_ / "config/vorur/settings.toml",
                 "games = \"" + beta.string() + "\"\nscale = \"big\"\n");
  play({}, "gamma");
  EXPECT_NE(log().find((work_ / "config/vorur/settings.toml").string() + ":2: scale"),
            std::string::npos)
      << log();
}

TEST_F(Desktop, NoSoundDeviceIsOneLineAndNothingOfTheSoundLibraries) {
  // ALSA without a sound card writes its own complaints to standard error.
  if (fs::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  std::string id = launch({"--dir", games_.string()}, {}, {"SDL_AUDIODRIVER=alsa"});
  ASSERT_FALSE(id.empty()) << log();
  // Through the title, the menu, the splash, the list and the settings into
  // the first game; there the fifth Enter in a row and every further one beeps.
  keys("Return Return Return Return Return Return Return Return Return Return Return Return");
  for (int tries = 0; tries < 50 && log().empty(); ++tries) std::this_thread::sleep_for(100ms);
  end_window();
  EXPECT_EQ(log(), "vorur: no sound device: playing silently\n");
}

}  // namespace
