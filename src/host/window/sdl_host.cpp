// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "host/display/report.h"
#include "host/display/restart.h"
#include "host/display/wake.h"
#include "host/files/screenshot_files.h"
#include "host/window/input.h"
#include "host/window/picture.h"
#include "host/window/sdl_sound.h"
#include "host/window/window_icon.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace host {

namespace {

constexpr int kWaitForever = -1;

// Video drivers that show no window. SDL falls back to them when no display
// can be reached, which would leave the program running with nothing to see;
// they are used only when SDL's own SDL_VIDEODRIVER asks for one.
bool shows_no_window(const char* driver) {
  for (const char* hidden : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, hidden) == 0) return true;
  return false;
}

bool non_empty_env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// The video subsystem on the first driver that shows a window.
bool init_video() {
  if (non_empty_env("SDL_VIDEODRIVER")) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || shows_no_window(driver)) continue;
    // Wayland without its folder cannot connect, and says so on its own.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (SDL_strcasecmp(driver, "wayland") == 0 && !non_empty_env("XDG_RUNTIME_DIR") &&
        (wayland == nullptr || wayland[0] != '/'))
      continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

// The icon of the window (and of its task-bar entry), drawn for Vorur.
void set_window_icon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(window_icon_rgba), window_icon_width, window_icon_height, 32,
      window_icon_width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The window and SDL itself, closed last: after the picture and the input
// have let go of what they made in them.
struct SdlWindow {
  SDL_Window* window = nullptr;
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// The host: it owns the window and the waits, and hands events to the input
// and frames to the picture.
class SdlHost final : public pc::Host {
 public:
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override { sound_close(sound_); }

  explicit SdlHost(WindowMemory& memory) : memory_(memory) {}
  bool open(const WindowSettings& settings);

  std::uint32_t time_of_day_ms() override;
  void delay(std::uint32_t ms) override;
  void poll_keys(pc::KeyPoll poll) override;
  void beep() override;
  void set_activity(std::string_view utf8) override;
  void set_pointer_targets(const std::vector<pc::PointerTarget>& targets) override;

 private:
  bool pump(int timeout_ms);
  void handle(const SDL_Event& e);
  int ms_to_next_poll() const;
  int idle_timeout(int limit_ms) const;
  void present_if_changed();
  void toggle_fullscreen();
  void screenshot();
  void dropped(const std::string& path);
  void remember_place();
  void show_title();
  void note(const std::string& text);
  int ms_to_note_end() const;

  SdlWindow sdl_;
  SDL_Window* window_ = nullptr;  // sdl_'s
  WindowPicture picture_;
  WindowInput input_;
  SdlSound sound_;
  WindowMemory& memory_;
  std::string activity_;          // the game played, for the title
  std::string note_;              // a passing note after it in the title
  std::uint64_t note_until_ = 0;  // SDL ticks when the note goes
  std::uint64_t start_ticks_ = 0;
};

bool SdlHost::open(const WindowSettings& settings) {
  // A pupil who leaves the game alone for a long while gets the screen saver.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's class (what desktops match to vorur.desktop) is vorur, not
  // the name of the program file that opens it (vorur-window).
  ::setenv("SDL_VIDEO_X11_WMCLASS", "vorur", 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "vorur", 0);
  if (!init_video()) {
    report("cannot open a window: no display; use --headless to run without one");
    return false;
  }
  // The screens' usable areas; the window opens where it was last time when
  // that is still on a screen, else centred on the first screen.
  std::vector<ScreenArea> screens;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    screens.push_back({r.x, r.y, r.w, r.h});
  }
  if (screens.empty()) screens.push_back({0, 0, window_width(3), window_height(3)});
  const int remembered = settings.scale > 0 ? -1 : screen_for_place(settings.place, screens);
  int x = SDL_WINDOWPOS_CENTERED_DISPLAY(0), y = SDL_WINDOWPOS_CENTERED_DISPLAY(0);
  int width = 0, height = 0;
  if (remembered >= 0) {
    x = settings.place.x;
    y = settings.place.y;
    width = settings.place.width;
    height = settings.place.height;
  } else {
    bool cut = false;
    const int scale = opening_scale(settings.scale, screens[0], cut);
    if (cut) {
      report("scale " + std::to_string(settings.scale) + " does not fit on this screen (" +
             std::to_string(screens[0].w) + " x " + std::to_string(screens[0].h) +
             "): the window opens at scale " + std::to_string(scale));
    }
    width = window_width(scale);
    height = window_height(scale);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen || (remembered >= 0 && settings.place.fullscreen))
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = sdl_.window = SDL_CreateWindow("Vorur", x, y, width, height, flags);
  if (!window_) {
    report(std::string("cannot open a window (") + SDL_GetError() +
           "); use --headless to run without one");
    return false;
  }
  set_window_icon(window_);
  remember_place();
  SDL_SetWindowMinimumSize(window_, window_width(1), window_height(1));
  auto env_on = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
  };
  const bool report_frames = env_on("VORUR_REPORT_FRAMES");
  if (!picture_.open(window_, settings.renderer, env_on("VORUR_REPORT_FIRST_FRAME"),
                     report_frames)) {
    report(std::string("cannot draw in the window (") + SDL_GetError() + ")");
    return false;
  }
  input_.open(settings.system_keyboard, settings.mouse, report_frames,
              [this](int px, int py) { return picture_.screen_point(px, py); });
  sound_.volume = settings.volume;
  sound_.muted = settings.mute;
  start_ticks_ = SDL_GetTicks64();
  return true;
}

std::uint32_t SdlHost::time_of_day_ms() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  long long total =
      ((local.tm_hour * 60LL + local.tm_min) * 60LL + std::min(local.tm_sec, 59)) * 1000LL + ms;
  return static_cast<std::uint32_t>(total);
}

void SdlHost::beep() {
  sound_bell(sound_);
}

void SdlHost::set_activity(std::string_view utf8) {
  activity_ = std::string(utf8);
  // The folder of a game being played is the one to come back to.
  if (!activity_.empty()) {
    const auto& drives = pc::machine().drives;
    if (auto c = drives.find('C'); c != drives.end()) memory_.last_folder = c->second.string();
  }
  show_title();
}

// "Vorur", the game played, and a passing note.
void SdlHost::show_title() {
  std::string title = "Vorur";
  if (!activity_.empty()) title += " - " + activity_;
  if (!note_.empty()) title += " (" + note_ + ")";
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::set_pointer_targets(const std::vector<pc::PointerTarget>& targets) {
  input_.set_pointer_targets(targets);
}

// A few seconds in the title bar: the window's own news, off the emulated screen.
constexpr std::uint64_t kNoteMs = 4000;

void SdlHost::note(const std::string& text) {
  note_ = text;
  note_until_ = SDL_GetTicks64() + kNoteMs;
  show_title();
}

int SdlHost::ms_to_note_end() const {
  if (note_.empty()) return kWaitForever;
  const std::uint64_t now = SDL_GetTicks64();
  return now >= note_until_ ? 0 : static_cast<int>(note_until_ - now);
}

void SdlHost::remember_place() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  memory_.place.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  // Full screen, maximised or hidden, the place to come back to is the one before.
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED |
                SDL_WINDOW_HIDDEN)) != 0 &&
      memory_.place.known)
    return;
  WindowPlace& p = memory_.place;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  p.known = p.width > 0 && p.height > 0;
}

// A folder dropped on the window is played from the title, as --dir plays it;
// anything else is refused with a word in the title bar.
void SdlHost::dropped(const std::string& path) {
  const std::string fault = start_again_on(path);  // returns only when it cannot be played
  report("dropped: " + fault);
  note("drop a folder of games");
}

// --- waiting and events -----------------------------------------------------

void SdlHost::poll_keys(pc::KeyPoll poll) {
  present_if_changed();
  if (poll == pc::KeyPoll::kTest) {
    // The program polls in a loop: each empty test sleeps until an event
    // comes, or until the moment the program said its picture next changes
    // (the time bar's next column); a wait that says nothing is looked at
    // twenty times a second. Blink phases still wake the window as due.
    sound_idle(sound_);
    pump(idle_timeout(
        key_test_sleep_ms(pc::key_test_deadline(), time_of_day_ms(), ms_to_next_poll())));
    return;
  }
  while (pc::keyboard_count() == 0) {
    sound_idle(sound_);
    pump(idle_timeout(kWaitForever));
    present_if_changed();
  }
}

void SdlHost::delay(std::uint32_t ms) {
  std::uint64_t deadline = SDL_GetTicks64() + ms;
  for (;;) {
    present_if_changed();
    std::uint64_t now = SDL_GetTicks64();
    if (now >= deadline) break;
    sound_idle(sound_);
    pump(idle_timeout(static_cast<int>(std::min<std::uint64_t>(deadline - now, 1u << 30))));
  }
}

// How long to sleep at most: until limit_ms (kWaitForever for no limit), the
// next change of the blink or cursor phase, or a check on the sound device.
int SdlHost::idle_timeout(int limit_ms) const {
  int t = limit_ms;
  auto cap = [&t](int v) {
    if (v >= 0 && (t < 0 || v < t)) t = v;
  };
  cap(picture_.ms_to_next_phase());
  cap(input_.ms_to_pointer_hide());
  cap(ms_to_note_end());
  if (sound_.device != 0) cap(500);
  return t;
}

bool SdlHost::pump(int timeout_ms) {
  SDL_Event e;
  int got = timeout_ms == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms);
  if (!note_.empty() && SDL_GetTicks64() >= note_until_) {
    note_.clear();
    show_title();
  }
  if (!got) return false;
  handle(e);
  // The rest of what has come, without asking the display server again.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
  return true;
}

void SdlHost::handle(const SDL_Event& e) {
  WindowKey window_key = WindowKey::kNone;
  if (input_.handle(e, window_key)) {
    if (window_key == WindowKey::kFullScreen) toggle_fullscreen();
    if (window_key == WindowKey::kScreenshot) screenshot();
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      pc::halt(0);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) pc::halt(0);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) input_.pointer_left();
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        remember_place();
      picture_.mark_dirty();
      break;
    case SDL_DROPFILE: {
      const std::string path = e.drop.file != nullptr ? e.drop.file : "";
      SDL_free(e.drop.file);
      dropped(path);
      break;
    }
    case SDL_DROPTEXT:  // text is no folder; SDL leaves its copy to be freed
      SDL_free(e.drop.file);
      note("drop a folder of games");
      break;
    case SDL_RENDER_DEVICE_RESET:
      picture_.lose_texture();
      break;
    case SDL_RENDER_TARGETS_RESET:
      picture_.mark_dirty();
      break;
    default:
      break;
  }
}

int SdlHost::ms_to_next_poll() const {
  constexpr std::uint64_t kPollMs = 50;
  std::uint64_t elapsed = SDL_GetTicks64() - start_ticks_;
  return static_cast<int>(kPollMs - elapsed % kPollMs);
}

void SdlHost::present_if_changed() {
  input_.hide_still_pointer();
  picture_.present_if_changed();
}

void SdlHost::toggle_fullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Out of full screen, the window as it was before (a window opened in full
  // screen has not been shown at that size yet).
  const WindowPlace& p = memory_.place;
  if (full && p.known) {
    SDL_SetWindowSize(window_, p.width, p.height);
    SDL_SetWindowPosition(window_, p.x, p.y);
  }
  remember_place();
  picture_.mark_dirty();
}

// F12: the picture as shown (4:3, as large as in the window) and the screen
// at its own resolution, into the user's pictures folder (see
// screenshot_files.h); the full paths go to standard error and a note to the
// title bar.
void SdlHost::screenshot() {
  namespace fs = std::filesystem;
  const fs::path folder = screenshot_folder();
  std::error_code ec;
  if (folder.empty() || (fs::create_directories(folder, ec), !fs::is_directory(folder, ec))) {
    report(std::string("screenshot: no pictures folder to write into (") +
           (folder.empty() ? std::string("HOME is not set") : folder.string()) + ")");
    note("screenshot failed");
    return;
  }
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  fs::path shown_file, native_file;
  free_screenshot_names(folder, static_cast<std::int64_t>(now), shown_file, native_file);

  std::string error;
  if (picture_.screenshot(shown_file, native_file, error)) {
    report("screenshot " + shown_file.string() + " and " + native_file.string());
    note("screenshot " + shown_file.filename().string());
  } else {
    report("screenshot: " + error);
    note("screenshot failed");
  }
}

}  // namespace

std::unique_ptr<pc::Host> make_sdl_host(const WindowSettings& settings, WindowMemory& memory) {
  auto host = std::make_unique<SdlHost>(memory);
  if (!host->open(settings)) return nullptr;
  return host;
}

}  // namespace host
