// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make preview and play: the board a pupil first sees, drawn by the
// player's own code inside the tool, and the player started on a temporary
// build of the source.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_tool.h"
#include "support/run_vorur.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A pointed game of nine pairs (game 4, listed second) and a dormant one.
const char* kSource = R"toml(
[[game]]
number = 2
name = "ראשון"
position = 1
pairs = [["א", "1"], ["ב", "2"], ["ג", "3"], ["ד", "4"], ["ה", "5"], ["ו", "6"], ["ז", "7"],
         ["ח", "8"], ["ט", "9"]]

[[game]]
number = 4
name = "חגים"
position = 2
pairs = [
  ["מָתַי אוֹכְלִים תַּפּוּחַ בִּדְבַשׁ?", "רֹאשׁ הַשָּׁנָה"],
  ["מָתַי צָמִים?", "יוֹם כִּפּוּר"],
  ["מָתַי בּוֹנִים סֻכָּה?", "סֻכּוֹת"],
  ["מָתַי מַדְלִיקִים נֵרוֹת?", "חֲנֻכָּה"],
  ["מָתַי שׁוֹתִים 4 כּוֹסוֹת?", "פֶּסַח"],
  ["מָתַי מִתְחַפְּשִׂים?", "פּוּרִים"],
  ["מָתַי קוֹרְאִים מְגִלַּת רוּת?", "שָׁבוּעוֹת"],
  ["מָתַי נוֹטְעִים עֵצִים?", "ט״וּ בִּשְׁבָט"],
  ["מָתַי מַדְלִיקִים מְדוּרוֹת?", "ל״ג בָּעוֹמֶר"],
]

[[game]]
number = 9
name = "ישן"
pairs = [["ש", "ת"]]
)toml";

fs::path source(const std::string& name) {
  const fs::path dir = vt::temp_dir(name);
  vt::write_text(dir / "games.toml", kSource);
  return dir / "games.toml";
}

TEST(ToolsPreview, TheBoardIsThePlayersOwnAtTheMonitorsShape) {
  const fs::path src = source("preview");
  const fs::path dir = src.parent_path();
  fs::create_directories(dir / "questions");
  const vt::ToolRun r =
      vt::run_make({"preview", src.string(), "חגים", "-o", (dir / "board.png").string(),
                    "--questions", (dir / "questions").string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("game 4 \"חגים\" on its 3 x 3 board: wrote 10 pictures"), std::string::npos)
      << r.out;
  const vt::Picture board = vt::read_picture(dir / "board.png");
  ASSERT_EQ(board.width, 640);
  ASSERT_EQ(board.height, 480);

  // The same game built and played by vorur, at the same time of day and keys.
  const fs::path lib = dir / "lib";
  ASSERT_EQ(vt::run_make({"build", src.string(), "-o", lib.string(), "-q"}).status, 0);
  const vt::Run run = vt::run_vorur({"--dir", lib.string(), "--clock", "10:00:00", "--snap",
                                     (dir / "played.png").string(), "2", "6", "n", "1"},
                                    "Space Space");
  const vt::Picture played = vt::read_picture(dir / "played.png");
  ASSERT_EQ(played.width, 320);
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (board.at(x, y) != played.at(x * 320 / 640, y * 200 / 480)) ++differ;
  EXPECT_EQ(differ, 0) << "the preview is not the player's board";

  // One picture a question line, with its points: all different, and the
  // first question shown on the board is one of them.
  std::vector<vt::Picture> lines;
  for (int q = 1; q <= 9; ++q) {
    char name[32];
    std::snprintf(name, sizeof name, "question-%02d.png", q);
    lines.push_back(vt::read_picture(dir / "questions" / name));
    ASSERT_EQ(lines.back().width, 640);
    ASSERT_EQ(lines.back().height, 46);
  }
  EXPECT_FALSE(fs::exists(dir / "questions" / "question-10.png"));
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) EXPECT_NE(lines[a].rgb, lines[b].rgb) << a << " " << b;
  int shown = -1;
  for (int q = 0; q < 9; ++q) {
    bool same = true;
    for (int y = 0; y < 46 && same; ++y)
      for (int x = 0; x < 640 && same; ++x)
        same = lines[q].at(x, y) == played.at(x / 2, 181 + y * 19 / 46);
    if (same) shown = q;
  }
  EXPECT_GE(shown, 0) << "the board's question line is none of the pictures";
}

TEST(ToolsPreview, GamesOutOfTheListSlidesAndMistakes) {
  const fs::path src = source("preview-more");
  const fs::path dir = src.parent_path();
  // A dormant game by its number.
  vt::ToolRun r = vt::run_make({"preview", src.string(), "9", "-o", (dir / "nine.png").string()});
  EXPECT_EQ(r.status, 0) << r.all();
  EXPECT_TRUE(fs::exists(dir / "nine.png"));
  // The list's second row.
  r = vt::run_make({"preview", src.string(), "@2", "-o", (dir / "two.png").string()});
  EXPECT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("game 4"), std::string::npos) << r.out;
  // A slide game of the sample library.
  r = vt::run_make({"preview", VORUR_SAMPLE_SOURCE, "5", "-o", (dir / "slide.png").string()});
  EXPECT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("5 x 5 board"), std::string::npos) << r.out;
  // Mistakes.
  r = vt::run_make({"preview", src.string(), "שלישי", "-o", (dir / "x.png").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no game is named \"שלישי\""), std::string::npos) << r.err;
  r = vt::run_make({"preview", src.string(), "2", "-o", (dir / "none" / "x.png").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(fs::exists(dir / "none"));
  r = vt::run_make({"preview", src.string(), "2", "-o", (dir / "x.png").string(), "--questions",
                    (dir / "none").string()});
  EXPECT_EQ(r.status, 2);
}

// A stand-in player on the path: it writes its arguments and the files of
// the folder it was given, one a line.
fs::path fake_player(const fs::path& dir) {
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  vt::write_text(
      bin / "vorur",
      "#!/bin/sh\n"
      "out=\"" +
          (dir / "seen.txt").string() +
          "\"\n"
          "echo \"$@\" > \"$out\"\n"
          "while [ \"$#\" -gt 0 ]; do\n"
          "  if [ \"$1\" = --dir ]; then ls \"$2\" >> \"$out\"; echo \"$2\" >> \"$out\"; fi\n"
          "  shift\n"
          "done\n"
          "exit 7\n");
  fs::permissions(bin / "vorur", fs::perms::owner_all);
  return bin;
}

std::vector<std::string> lines_of(const fs::path& file) {
  const auto bytes = vt::read_bytes(file);
  std::vector<std::string> out(1);
  for (char c : std::string(bytes.begin(), bytes.end())) {
    if (c == '\n')
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

TEST(ToolsPlay, ThePlayerOnThePathPlaysATemporaryBuild) {
  const fs::path src = source("play");
  const fs::path dir = src.parent_path();
  const fs::path bin = fake_player(dir);
  const std::string path = "PATH=" + bin.string() + ":/usr/bin:/bin";
  struct Case {
    std::vector<std::string> args;
    std::string arguments_end;  // what the player's arguments end with
    const char* game_file;
  };
  const Case cases[] = {
      // The second listed game at once: no time limit, flashing on, its 3 x 3 board.
      {{"חגים"}, " 2 6 y 1", "ZUdud4.dat"},
      // A game out of the list is played alone, from the list's first place.
      {{"9"}, " 1 6 y 1", "ZUdud9.dat"},
      // No game: the game list, and the player's own options first.
      {{"--", "--fullscreen"}, "", "ZUdud2.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game_file);
    std::vector<std::string> argv = {"env", path, VORUR_MAKE_BIN, "play", src.string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const vt::ToolRun r = vt::run_program(argv);
    EXPECT_EQ(r.status, 7) << "the player's status: " << r.all();
    const auto seen = lines_of(dir / "seen.txt");
    ASSERT_GE(seen.size(), 3u);
    const std::string& arguments = seen.front();
    // The temporary folder is not the player's to remember.
    EXPECT_EQ(arguments.find("--no-remember --dir "),
              c.args.size() > 1 ? std::string("--fullscreen ").size() : 0)
        << arguments;
    EXPECT_EQ(arguments.substr(arguments.size() - c.arguments_end.size()), c.arguments_end)
        << arguments;
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.game_file), seen.end()) << arguments;
    EXPECT_NE(std::find(seen.begin(), seen.end(), "HBINDX.DAT"), seen.end());
    EXPECT_FALSE(fs::exists(seen.back())) << "the temporary library is removed: " << seen.back();
  }
}

// A player on the path for a run of the tool in dir that writes where it plays
// and its process into seen.txt, sends the signal to the tool and goes on
// with then.
fs::path signalling_player(const fs::path& dir, const std::string& signal,
                           const std::string& then) {
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  const std::string seen = "\"" + (dir / "seen.txt").string() + "\"";
  vt::write_text(bin / "vorur",
                 "#!/bin/sh\n"
                 "while [ \"$1\" != --dir ]; do shift; done\n"
                 "echo \"$2\" > " +
                     seen + "\n" + "echo $$ >> " + seen + "\n" + "kill -" + signal + " $PPID\n" +
                     then + "\n");
  fs::permissions(bin / "vorur", fs::perms::owner_all);
  return bin;
}

TEST(ToolsPlay, ACtrlCEndsThePlayerAndTheToolStillRemovesItsTemporaryLibrary) {
  const fs::path src = source("play-interrupted");
  const fs::path dir = src.parent_path();
  // The terminal's Ctrl-C reaches the tool and the player alike: the player
  // sends it to the tool and ends as a player stopped by it does.
  const fs::path bin = signalling_player(dir, "INT", "exit 130");
  const vt::ToolRun r = vt::run_program(
      {"env", "PATH=" + bin.string() + ":/usr/bin:/bin", VORUR_MAKE_BIN, "play", src.string()});
  EXPECT_EQ(r.status, 130) << "the player's status: " << r.all();
  const auto seen = lines_of(dir / "seen.txt");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(fs::exists(seen.front())) << "the temporary library is left: " << seen.front();
}

// A SIGTERM or SIGHUP sent to the tool alone (a session's end, a kill) ends
// the player as well, and the tool still removes its temporary library
// before it ends as the signal ends it.
TEST(ToolsPlay, ASigtermOrSighupEndsThePlayerAndTheToolStillRemovesItsTemporaryLibrary) {
  for (const auto& [name, signal] :
       {std::pair<const char*, int>{"TERM", SIGTERM}, {"HUP", SIGHUP}}) {
    SCOPED_TRACE(name);
    const fs::path src = source(std::string("play-") + name);
    const fs::path dir = src.parent_path();
    // The player goes on playing (a sleep that holds no output of the run).
    const fs::path bin = signalling_player(dir, name, "exec sleep 20 </dev/null >/dev/null 2>&1");
    const vt::ToolRun r = vt::run_program(
        {"env", "PATH=" + bin.string() + ":/usr/bin:/bin", VORUR_MAKE_BIN, "play", src.string()});
    EXPECT_EQ(r.status, 128 + signal) << r.all();
    const auto seen = lines_of(dir / "seen.txt");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(fs::exists(seen.front())) << "the temporary library is left: " << seen.front();
    const pid_t player = std::stoi(seen.back());
    const bool running = ::kill(player, 0) == 0;
    EXPECT_FALSE(running) << "the player goes on";
    if (running) ::kill(player, SIGKILL);
  }
}

// A signal that comes once the temporary library is made and before the
// player starts still has the library removed; the player is not started and
// the tool ends as the signal ends a program. The tool is held there by its
// standard output, a pipe already full (a pager that reads nothing yet).
TEST(ToolsPlay, ASignalBeforeThePlayerStartsStillRemovesTheTemporaryLibrary) {
  for (const auto& [name, signal] :
       {std::pair<const char*, int>{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}}) {
    SCOPED_TRACE(name);
    const fs::path src = source(std::string("play-early-") + name);
    const fs::path dir = src.parent_path();
    const fs::path bin = fake_player(dir);
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(out[1], F_SETFL, O_NONBLOCK), 0);
    const char byte = 'x';
    while (::write(out[1], &byte, 1) == 1) {
    }
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(out[1], F_SETFL, 0), 0);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"env",
                                     "PATH=" + bin.string() + ":/usr/bin:/bin",
                                     "TMPDIR=" + tmp.string(),
                                     VORUR_MAKE_BIN,
                                     "play",
                                     src.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ASSERT_EQ(spawned, 0);
    // The library is whole once its index file is in place.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool built = false;
    while (!built && std::chrono::steady_clock::now() < deadline) {
      for (const auto& e : fs::directory_iterator(tmp))
        built = built || fs::exists(e.path() / "HBINDX.DAT");
      if (!built) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(built) << "no temporary library under " << tmp;
    ::kill(pid, signal);
    char drained[4096];
    while (::read(out[0], drained, sizeof drained) > 0) {
    }
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary library is left under " << tmp;
    EXPECT_FALSE(fs::exists(dir / "seen.txt")) << "the player was started";
  }
}

TEST(ToolsPlay, TheBuiltPlayerPlaysTheGameHeadless) {
  const fs::path src = source("play-real");
  // No vorur on the path: the one of this build.
  const fs::path dump = src.parent_path() / "dump.json";
  const vt::ToolRun r =
      vt::run_program({"env", "PATH=/usr/bin:/bin", VORUR_MAKE_BIN, "play", src.string(), "4", "--",
                       "--headless", "--keys", "Space Space", "--dump", dump.string()});
  EXPECT_EQ(r.status, 3) << "the script is used up on the board: " << r.all();
  const auto d = vt::read_dump(dump);
  const std::string question = d.at("text").at(23).get<std::string>();
  EXPECT_NE(question.find("?"), std::string::npos) << question;
  EXPECT_NE(question.find("יתמ"), std::string::npos) << question;
}

}  // namespace
