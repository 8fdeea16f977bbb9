// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/display/frame_change.h"
#include "host/display/key_table.h"
#include "host/display/phases.h"
#include "host/display/pointer_map.h"
#include "host/display/render.h"
#include "host/display/report.h"
#include "host/display/restart.h"
#include "host/display/view_scaling.h"
#include "host/files/png.h"
#include "host/files/screenshot_files.h"
#include "host/window/sdl_sound.h"
#include "host/window/window_icon.h"
#include "pc/cga.h"
#include "pc/cp862.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pointer.h"
#include "pc/text.h"
#include "pc/video.h"

namespace host {

namespace {

constexpr int kWaitForever = -1;
// The pointer hides after this long without moving.
constexpr std::uint64_t kPointerStillMs = 3000;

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

std::uint64_t epoch_us() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

// Decodes UTF-8 into code points; malformed bytes are skipped.
std::vector<char32_t> code_points(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();)
    if (auto cp = pc::decode_utf8(utf8, i)) out.push_back(*cp);
  return out;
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

class SdlHost final : public pc::Host {
 public:
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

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
  void key_down(const SDL_KeyboardEvent& k);
  void text_input(const char* utf8);
  std::optional<pc::ScreenPoint> screen_point(int x, int y);
  void mouse_motion(const SDL_MouseMotionEvent& e);
  void mouse_button(const SDL_MouseButtonEvent& e);
  void mouse_wheel(const SDL_MouseWheelEvent& e);
  enum class Pointer { kHidden, kShown };
  void show_pointer(Pointer shown);
  void update_pointer_shape();
  int ms_to_pointer_hide() const;
  void hide_still_pointer();

  std::uint64_t elapsed_ms() const;
  PhaseState current_phase() const;
  void create_renderer(RendererChoice choice);
  int ms_to_next_poll() const;
  int ms_to_next_phase() const;
  int idle_timeout(int limit_ms) const;
  void present_if_changed();
  void compose(const PhaseState& phase);
  void upload_changed_rows(const ViewScaling& sc, bool all);
  void report_frame();
  void toggle_fullscreen();
  void screenshot();
  void dropped(const std::string& path);
  void remember_place();
  void show_title();
  void note(const std::string& text);
  int ms_to_note_end() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int tex_w_ = 0, tex_h_ = 0;
  bool tex_smooth_ = false;
  ViewRect view_;
  Frame frame_;
  Frame uploaded_;  // what the texture holds, before its enlargement
  ShownPicture shown_;
  bool dirty_ = true;  // a window event: draw again whatever the state
  int out_w_ = 0, out_h_ = 0;

  bool system_keys_ = false;
  bool text_blocked_ = false;  // the key press just before gave its key already
  std::uint8_t text_scan_ = 0;

  // The pointer: the host's own cursor, a hand over the program's targets.
  bool mouse_ = true;
  bool pointer_shown_ = true;
  std::uint64_t pointer_moved_at_ = 0;
  bool pointer_in_window_ = false;
  int pointer_wx_ = 0, pointer_wy_ = 0;  // where it last was, in window units
  std::vector<pc::PointerTarget> targets_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  SDL_Cursor* cursor_now_ = nullptr;

  SdlSound sound_;
  WindowMemory& memory_;
  std::string activity_;          // the game played, for the title
  std::string note_;              // a passing note after it in the title
  std::uint64_t note_until_ = 0;  // SDL ticks when the note goes
  std::uint64_t start_ticks_ = 0;
  bool report_frames_ = false;  // VORUR_REPORT_FRAMES: every frame and key, for bench/window.py
  bool report_ = false, reported_frame_ = false, reported_picture_ = false;
};

SdlHost::~SdlHost() {
  sound_close(sound_);
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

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
  window_ = SDL_CreateWindow("Vorur", x, y, width, height, flags);
  if (!window_) {
    report(std::string("cannot open a window (") + SDL_GetError() +
           "); use --headless to run without one");
    return false;
  }
  set_window_icon(window_);
  remember_place();
  SDL_SetWindowMinimumSize(window_, window_width(1), window_height(1));
  create_renderer(settings.renderer);
  if (!renderer_) {
    report(std::string("cannot draw in the window (") + SDL_GetError() + ")");
    return false;
  }
  system_keys_ = settings.system_keyboard;
  if (system_keys_) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  sound_.volume = settings.volume;
  sound_.muted = settings.mute;
  mouse_ = settings.mouse;
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  pointer_moved_at_ = SDL_GetTicks64();
  start_ticks_ = SDL_GetTicks64();
  auto env_on = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
  };
  report_frames_ = env_on("VORUR_REPORT_FRAMES");
  report_ = report_frames_ || env_on("VORUR_REPORT_FIRST_FRAME");
  SDL_RendererInfo info{};
  if (report_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    report(std::string("renderer ") + info.name);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

namespace {

// The GL_RENDERER of the current GL context, empty when there is none.
std::string gl_renderer_name() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* software_renderer(SDL_Window* window) {
  // The software renderer draws on the window's own framebuffer, not on one
  // SDL would make of a GL context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

void SdlHost::create_renderer(RendererChoice choice) {
  const RenderRequest request = render_request(choice, probe_render_environment());
  switch (request) {
    case RenderRequest::kSoftware:
      renderer_ = software_renderer(window_);
      break;
    case RenderRequest::kAccelerated:
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      break;
    case RenderRequest::kSdlChooses:
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      break;
  }
  SDL_RendererInfo info{};
  if (renderer_ != nullptr && choice == RendererChoice::kAuto &&
      request == RenderRequest::kAccelerated && SDL_GetRendererInfo(renderer_, &info) == 0 &&
      std::strncmp(info.name, "opengl", 6) == 0 && is_software_gl(gl_renderer_name())) {
    // A GPU device, but GL draws in software here (a virtual X server, say).
    SDL_DestroyRenderer(renderer_);
    renderer_ = software_renderer(window_);
  }
  // What was asked for cannot be had: the other way.
  if (renderer_ == nullptr)
    renderer_ = request == RenderRequest::kSoftware ? SDL_CreateRenderer(window_, -1, 0)
                                                    : software_renderer(window_);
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
  targets_ = targets;
  // The screen may have changed its mode (and with it its coordinates) since
  // the pointer last moved.
  if (mouse_ && pointer_in_window_) pc::pointer_moved(screen_point(pointer_wx_, pointer_wy_));
  update_pointer_shape();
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
    // comes, or at most to the next poll tick. What the program redraws while
    // it polls (the time bar) changes once a second at most, so twenty ticks
    // a second show it in time; blink phases still wake the window as due.
    sound_idle(sound_);
    pump(idle_timeout(ms_to_next_poll()));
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
  cap(ms_to_next_phase());
  cap(ms_to_pointer_hide());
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
  // The text input of a key press follows its key event at once; only that
  // one is dropped when the press has already given its key.
  if (e.type != SDL_TEXTINPUT) text_blocked_ = false;
  switch (e.type) {
    case SDL_QUIT:
      pc::halt(0);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) pc::halt(0);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && mouse_) {
        pointer_in_window_ = false;
        pc::pointer_moved(std::nullopt);
      }
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        remember_place();
      dirty_ = true;
      break;
    case SDL_MOUSEMOTION:
      mouse_motion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouse_button(e.button);
      break;
    case SDL_MOUSEWHEEL:
      mouse_wheel(e.wheel);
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
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      dirty_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      dirty_ = true;
      break;
    case SDL_KEYDOWN:
      key_down(e.key);
      break;
    case SDL_TEXTINPUT:
      text_input(e.text.text);
      break;
    default:
      break;
  }
}

void SdlHost::key_down(const SDL_KeyboardEvent& k) {
  if (report_frames_) report("key at " + std::to_string(epoch_us()));
  SDL_Scancode sc = k.keysym.scancode;
  Uint16 mod = k.keysym.mod;
  KeyMods m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = (mod & KMOD_ALT) != 0;
  m.caps_lock = (mod & KMOD_CAPS) != 0;
  m.num_lock = (mod & KMOD_NUM) != 0;
  text_scan_ = 0;
  text_blocked_ = true;
  // Typing hides the pointer until it moves again.
  show_pointer(Pointer::kHidden);
  // The host's own keys never reach the program.
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && m.alt) {
    if (!k.repeat) toggle_fullscreen();
    return;
  }
  if (sc == SDL_SCANCODE_F12) {
    if (!k.repeat) screenshot();
    return;
  }
  if (system_keys_) {
    // The right Alt of many layouts (AltGr) types characters: only the left
    // one makes Alt combinations.
    m.alt = (mod & KMOD_LALT) != 0;
    // A typing key, or a key the US keyboard lacks: the character comes with
    // the text input that follows.
    if (!m.ctrl && !m.alt && (is_typing_key(sc, m) || !us_keystroke(sc, m))) {
      text_blocked_ = false;
      text_scan_ = pc_scan_code(sc);
      return;
    }
  }
  if (auto key = us_keystroke(sc, m)) pc::keyboard_push(key->ch, key->scan);
}

void SdlHost::text_input(const char* utf8) {
  if (!system_keys_ || text_blocked_) return;
  bool first = true;
  for (char32_t cp : code_points(utf8)) {
    auto code = pc::cp862_from_unicode(cp);
    if (!code || *code < 0x20 || *code == 0x7F) continue;
    std::uint8_t scan = first && text_scan_ != 0 ? text_scan_ : scan_code_of(*code);
    pc::keyboard_push(*code, scan);
    first = false;
  }
  text_scan_ = 0;
}

// --- the pointer -------------------------------------------------------------

// A window point on the screen of the current mode, through the bars and the
// scaling of the picture as the window shows it now.
std::optional<pc::ScreenPoint> SdlHost::screen_point(int x, int y) {
  // The window may have changed size since the last picture.
  if (dirty_ || out_w_ <= 0) SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
  int window_w = 0, window_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  return window_to_screen(pointer_geometry(window_w, window_h, out_w_, out_h_), x, y);
}

void SdlHost::mouse_motion(const SDL_MouseMotionEvent& e) {
  // A finger needs no arrow under it; a mouse or pen shows the pointer.
  if (e.which != SDL_TOUCH_MOUSEID) {
    pointer_moved_at_ = SDL_GetTicks64();
    show_pointer(Pointer::kShown);
  }
  pointer_in_window_ = true;
  pointer_wx_ = e.x;
  pointer_wy_ = e.y;
  if (mouse_) pc::pointer_moved(screen_point(e.x, e.y));
  update_pointer_shape();
}

// A press is the click (a touch is a press): on the picture it joins the
// key buffer's queue; on the bars it is nothing.
void SdlHost::mouse_button(const SDL_MouseButtonEvent& e) {
  if (!mouse_) return;
  pc::InputKind kind;
  if (e.button == SDL_BUTTON_LEFT) {
    kind = pc::InputKind::click;
  } else if (e.button == SDL_BUTTON_RIGHT) {
    kind = pc::InputKind::secondary_click;
  } else {
    return;
  }
  const auto at = screen_point(e.x, e.y);
  pc::pointer_moved(at);
  if (!at) return;
  pc::InputEvent click;
  click.kind = kind;
  click.x = static_cast<std::int16_t>(at->x);
  click.y = static_cast<std::int16_t>(at->y);
  pc::pointer_push(click);
}

void SdlHost::mouse_wheel(const SDL_MouseWheelEvent& e) {
  if (!mouse_) return;
  int notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  if (notches == 0) return;
  pc::InputEvent turn;
  turn.kind = pc::InputKind::wheel;
  turn.wheel = static_cast<std::int16_t>(std::clamp(notches, -100, 100));
  pc::pointer_push(turn);
}

void SdlHost::show_pointer(Pointer shown) {
  const bool on = shown == Pointer::kShown;
  if (on == pointer_shown_) return;
  pointer_shown_ = on;
  SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

// A hand over the places where a click does something, the arrow elsewhere.
void SdlHost::update_pointer_shape() {
  bool over_target = false;
  if (mouse_) {
    if (auto at = pc::pointer_position()) {
      for (const pc::PointerTarget& t : targets_)
        over_target = over_target || t.contains(at->x, at->y);
    }
  }
  SDL_Cursor* want = over_target ? hand_ : arrow_;
  if (want != nullptr && want != cursor_now_) {
    SDL_SetCursor(want);
    cursor_now_ = want;
  }
}

int SdlHost::ms_to_pointer_hide() const {
  if (!pointer_shown_) return kWaitForever;
  std::uint64_t still = SDL_GetTicks64() - pointer_moved_at_;
  return still >= kPointerStillMs ? 0 : static_cast<int>(kPointerStillMs - still);
}

void SdlHost::hide_still_pointer() {
  if (pointer_shown_ && ms_to_pointer_hide() == 0) show_pointer(Pointer::kHidden);
}

// --- the picture -------------------------------------------------------------

std::uint64_t SdlHost::elapsed_ms() const {
  return SDL_GetTicks64() - start_ticks_;
}

int SdlHost::ms_to_next_poll() const {
  constexpr std::uint64_t kPollMs = 50;
  std::uint64_t elapsed = SDL_GetTicks64() - start_ticks_;
  return static_cast<int>(kPollMs - elapsed % kPollMs);
}

PhaseState SdlHost::current_phase() const {
  return phase_state(phases_shown(pc::display()), frame_number(elapsed_ms()));
}

// Milliseconds to the next change of the cursor or blink phase, or
// kWaitForever when neither shows.
int SdlHost::ms_to_next_phase() const {
  return host::ms_to_next_phase(phases_shown(pc::display()), elapsed_ms());
}

void SdlHost::present_if_changed() {
  hide_still_pointer();
  // The size of the window's drawing area can cost a round trip to the
  // display server: it is asked again only after a window event.
  if (dirty_ || out_w_ <= 0) SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
  const PhaseState phase = current_phase();
  if (!picture_changed(shown_, pc::display(), phase) && !dirty_) return;
  compose(phase);
  SDL_RenderPresent(renderer_);
  report_frame();
}

// Draws the screen into the window's back buffer and remembers what it showed.
void SdlHost::compose(const PhaseState& phase) {
  render_frame(pc::display(), frame_, phase);
  view_ = fit_picture(out_w_, out_h_);
  ViewScaling sc = picture_scaling(frame_.width, frame_.height, view_.w, view_.h);
  int tw = frame_.width * sc.fx, th = frame_.height * sc.fy;
  bool all = dirty_;
  if (!texture_ || tw != tex_w_ || th != tex_h_ || sc.smooth != tex_smooth_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    tex_w_ = tw;
    tex_h_ = th;
    tex_smooth_ = sc.smooth;
    if (texture_)
      SDL_SetTextureScaleMode(texture_, sc.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    all = true;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) {
    upload_changed_rows(sc, all);
    SDL_Rect dst{view_.x, view_.y, view_.w, view_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  dirty_ = false;
}

// Writes into the texture the rows of the frame that differ from what it
// holds (all of them when `all`), enlarged by whole pixels: each source row
// once, then copied sc.fy times. The clock's tick on the board changes a few
// rows, not the whole picture of a window as large as the screen.
void SdlHost::upload_changed_rows(const ViewScaling& sc, bool all) {
  const auto width = static_cast<std::size_t>(frame_.width);
  if (uploaded_.width != frame_.width || uploaded_.height != frame_.height) {
    uploaded_ = Frame{frame_.width, frame_.height, std::vector<std::uint32_t>(frame_.rgb.size())};
    all = true;
  }
  auto row_of = [width](const Frame& f, int y) {
    return f.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width);
  };
  auto changed = [&](int y) {
    return all || !std::equal(row_of(frame_, y), row_of(frame_, y + 1), row_of(uploaded_, y));
  };
  for (int y = 0; y < frame_.height;) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < frame_.height && changed(end)) ++end;
    SDL_Rect rows{0, y * sc.fy, tex_w_, (end - y) * sc.fy};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
    for (int r = y; r < end; ++r) {
      auto* line = static_cast<std::uint8_t*>(pixels) +
                   static_cast<std::size_t>((r - y) * sc.fy) * static_cast<std::size_t>(pitch);
      auto* out = reinterpret_cast<std::uint32_t*>(line);
      const std::uint32_t* src = &*row_of(frame_, r);
      for (int x = 0; x < frame_.width; ++x)
        for (int i = 0; i < sc.fx; ++i) out[x * sc.fx + i] = src[x];
      const auto bytes = static_cast<std::size_t>(tex_w_) * sizeof(std::uint32_t);
      for (int k = 1; k < sc.fy; ++k)
        std::memcpy(line + static_cast<std::size_t>(k) * static_cast<std::size_t>(pitch), line,
                    bytes);
    }
    SDL_UnlockTexture(texture_);
    std::copy(
        row_of(frame_, y), row_of(frame_, end),
        uploaded_.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width));
    y = end;
  }
}

// With VORUR_REPORT_FIRST_FRAME set, standard error gets the wall-clock time
// (microseconds since 1970) of the first frame shown and of the first one
// that is not all black, for the start-up benchmark; with VORUR_REPORT_FRAMES
// also the time of every frame presented and of every key press.
void SdlHost::report_frame() {
  if (report_frames_) report("frame at " + std::to_string(epoch_us()));
  if (!report_ || reported_picture_) return;
  if (!reported_frame_) {
    reported_frame_ = true;
    report("first frame at " + std::to_string(epoch_us()));
  }
  for (std::uint32_t px : frame_.rgb) {
    if (px != 0) {
      reported_picture_ = true;
      report("first picture at " + std::to_string(epoch_us()));
      break;
    }
  }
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
  dirty_ = true;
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

  const PhaseState phase = current_phase();
  picture_changed(shown_, pc::display(), phase);
  compose(phase);
  Frame shown;
  shown.width = view_.w;
  shown.height = view_.h;
  shown.rgb.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height));
  SDL_Rect rect{view_.x, view_.y, view_.w, view_.h};
  bool read = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGB888, shown.rgb.data(),
                                   shown.width * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_RenderPresent(renderer_);
  for (auto& px : shown.rgb) px &= 0x00FFFFFF;

  std::string error;
  bool ok = read ? write_png(shown_file, shown, error)
                 : write_png(shown_file, frame_, error, PngShape::kDisplay);
  ok = ok && write_png(native_file, frame_, error);
  if (ok) {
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
