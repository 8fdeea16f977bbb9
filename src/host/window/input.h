// SPDX-License-Identifier: GPL-3.0-or-later
// The window's input: SDL's key, text and pointer events into the PC's
// queues, as a PC's BIOS reads its keyboard; the host's own cursor (a hand
// over the program's targets, hidden while typing or after the pointer has
// stood still a while). The window's own keys (full screen, screenshot) go
// back to the host that owns the window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "pc/pointer.h"
#include "pc/pointer_target.h"

namespace host {

// A key of the window itself, never the program's.
enum class WindowKey { kNone, kFullScreen, kScreenshot };

class WindowInput {
 public:
  // Where a window point falls on the emulated screen, through the picture
  // as the window shows it now.
  using ScreenPointOf = std::function<std::optional<pc::ScreenPoint>(int x, int y)>;

  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;
  WindowInput() = default;
  ~WindowInput();

  // system_keyboard: the desktop's layout types characters; mouse: the
  // pointer reaches the program; report_keys: every key press's moment on
  // standard error (VORUR_REPORT_FRAMES).
  void open(bool system_keyboard, bool mouse, bool report_keys, ScreenPointOf screen_point);

  // Whether the event is input; if so it has been handled.
  bool handle(const SDL_Event& e, WindowKey& window_key);
  void pointer_left();
  void set_pointer_targets(const std::vector<pc::PointerTarget>& targets);

  // Milliseconds until the still pointer hides (-1: it is hidden), and the
  // hiding when due.
  int ms_to_pointer_hide() const;
  void hide_still_pointer();

 private:
  WindowKey key_down(const SDL_KeyboardEvent& k);
  void text_input(const char* utf8);
  void mouse_motion(const SDL_MouseMotionEvent& e);
  void mouse_button(const SDL_MouseButtonEvent& e);
  void mouse_wheel(const SDL_MouseWheelEvent& e);
  enum class Pointer { kHidden, kShown };
  void show_pointer(Pointer shown);
  void update_pointer_shape();

  ScreenPointOf screen_point_;
  bool report_keys_ = false;
  bool system_keys_ = false;
  bool text_blocked_ = false;  // the key press just before gave its key already
  std::uint8_t text_scan_ = 0;

  bool mouse_ = true;
  bool pointer_shown_ = true;
  std::uint64_t pointer_moved_at_ = 0;
  bool pointer_in_window_ = false;
  int pointer_wx_ = 0, pointer_wy_ = 0;  // where it last was, in window units
  std::vector<pc::PointerTarget> targets_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  SDL_Cursor* cursor_now_ = nullptr;
};

}  // namespace host
