// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/input.h"

#include <string_view>
#include <utility>

#include "host/display/host_input.h"
#include "host/display/key_table.h"
#include "host/window/moments.h"
#include "pc/cp862.h"
#include "pc/keyboard.h"
#include "pc/text.h"

namespace host {

namespace {

constexpr int kWaitForever = -1;
// The pointer hides after this long without moving.
constexpr std::uint64_t kPointerStillMs = 3000;
// SDL's modifier bits; the right Alt alone is KMOD_RALT.
constexpr ModifierBits kSdlModifiers{KMOD_SHIFT, KMOD_CTRL, KMOD_ALT, KMOD_CAPS, KMOD_NUM};

// Decodes UTF-8 into code points; malformed bytes are skipped.
std::vector<char32_t> code_points(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();)
    if (auto cp = pc::decode_utf8(utf8, i)) out.push_back(*cp);
  return out;
}

}  // namespace

WindowInput::~WindowInput() {
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
}

void WindowInput::open(bool system_keyboard, bool mouse, bool report_keys,
                       ScreenPointOf screen_point) {
  system_keys_ = system_keyboard;
  if (system_keys_) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  mouse_ = mouse;
  report_keys_ = report_keys;
  screen_point_ = std::move(screen_point);
  pointer_moved_at_ = SDL_GetTicks64();
}

bool WindowInput::handle(const SDL_Event& e, WindowKey& window_key) {
  // The text input of a key press follows its key event at once; only that
  // one is dropped when the press has already given its key.
  if (e.type != SDL_TEXTINPUT) text_blocked_ = false;
  window_key = WindowKey::kNone;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      mouse_motion(e.motion);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      mouse_button(e.button);
      return true;
    case SDL_MOUSEWHEEL:
      mouse_wheel(e.wheel);
      return true;
    case SDL_KEYDOWN:
      window_key = key_down(e.key);
      return true;
    case SDL_TEXTINPUT:
      text_input(e.text.text);
      return true;
    default:
      return false;
  }
}

WindowKey WindowInput::key_down(const SDL_KeyboardEvent& k) {
  if (report_keys_) report_moment("key");
  SDL_Scancode sc = k.keysym.scancode;
  const Uint16 mod = k.keysym.mod;
  KeyMods m = key_mods(mod, kSdlModifiers);
  text_scan_ = 0;
  text_blocked_ = true;
  // Typing hides the pointer until it moves again.
  show_pointer(Pointer::kHidden);
  // The host's own keys never reach the program.
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && m.alt)
    return k.repeat ? WindowKey::kNone : WindowKey::kFullScreen;
  if (sc == SDL_SCANCODE_F12) return k.repeat ? WindowKey::kNone : WindowKey::kScreenshot;
  if (system_keys_) {
    // The right Alt of many layouts (AltGr) types characters: only the left
    // one makes Alt combinations.
    m.alt = (mod & KMOD_LALT) != 0;
    // A typing key, or a key the US keyboard lacks: the character comes with
    // the text input that follows.
    if (!m.ctrl && !m.alt && (is_typing_key(sc, m) || !us_keystroke(sc, m))) {
      text_blocked_ = false;
      text_scan_ = pc_scan_code(sc);
      return WindowKey::kNone;
    }
  }
  if (auto key = us_keystroke(sc, m)) pc::keyboard_push(key->ch, key->scan);
  return WindowKey::kNone;
}

void WindowInput::text_input(const char* utf8) {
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

void WindowInput::pointer_left() {
  if (!mouse_) return;
  pointer_in_window_ = false;
  pc::pointer_moved(std::nullopt);
}

void WindowInput::set_pointer_targets(const std::vector<pc::PointerTarget>& targets) {
  targets_ = targets;
  // The screen may have changed its mode (and with it its coordinates) since
  // the pointer last moved.
  if (mouse_ && pointer_in_window_) pc::pointer_moved(screen_point_(pointer_wx_, pointer_wy_));
  // The shape matters only under the pointer: not yet in the window, it is
  // set when the pointer comes in (loading the desktop's cursor theme would
  // delay the first picture).
  if (pointer_in_window_) update_pointer_shape();
}

void WindowInput::mouse_motion(const SDL_MouseMotionEvent& e) {
  // A finger needs no arrow under it; a mouse or pen shows the pointer.
  if (e.which != SDL_TOUCH_MOUSEID) {
    pointer_moved_at_ = SDL_GetTicks64();
    show_pointer(Pointer::kShown);
  }
  pointer_in_window_ = true;
  pointer_wx_ = e.x;
  pointer_wy_ = e.y;
  if (mouse_) pc::pointer_moved(screen_point_(e.x, e.y));
  update_pointer_shape();
}

// A press is the click (a touch is a press): on the picture it joins the
// key buffer's queue; on the bars it is nothing.
void WindowInput::mouse_button(const SDL_MouseButtonEvent& e) {
  if (!mouse_) return;
  if (e.button == SDL_BUTTON_LEFT) {
    push_click(pc::InputKind::click, screen_point_(e.x, e.y));
  } else if (e.button == SDL_BUTTON_RIGHT) {
    push_click(pc::InputKind::secondary_click, screen_point_(e.x, e.y));
  }
}

void WindowInput::mouse_wheel(const SDL_MouseWheelEvent& e) {
  if (!mouse_) return;
  push_wheel(e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y);
}

void WindowInput::show_pointer(Pointer shown) {
  const bool on = shown == Pointer::kShown;
  if (on == pointer_shown_) return;
  pointer_shown_ = on;
  SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

// A hand over the places where a click does something, the arrow elsewhere.
void WindowInput::update_pointer_shape() {
  const bool over_target = mouse_ && pointer_over_target(targets_);
  // Made when first shown, not at the start: loading the desktop's cursor
  // theme would delay the first picture.
  SDL_Cursor*& want = over_target ? hand_ : arrow_;
  if (want == nullptr)
    want = SDL_CreateSystemCursor(over_target ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  if (want != nullptr && want != cursor_now_) {
    SDL_SetCursor(want);
    cursor_now_ = want;
  }
}

int WindowInput::ms_to_pointer_hide() const {
  if (!pointer_shown_) return kWaitForever;
  std::uint64_t still = SDL_GetTicks64() - pointer_moved_at_;
  return still >= kPointerStillMs ? 0 : static_cast<int>(kPointerStillMs - still);
}

void WindowInput::hide_still_pointer() {
  if (pointer_shown_ && ms_to_pointer_hide() == 0) show_pointer(Pointer::kHidden);
}

}  // namespace host
