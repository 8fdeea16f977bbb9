// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/browser_keys.h"

#include <array>
#include <cstdint>

#include "pc/cp862.h"
#include "pc/text.h"

namespace host {

namespace {

// Turns a browser's key press into the keystroke the BIOS would report. The code name is first
// looked up in a table that gives its USB position. From there the press takes one of two paths:
// the US key table shared with the window, or the character the desktop's layout typed, checked
// against code page 862 and paired with a scan code. Nothing is kept between calls.
struct CodeName {
  std::string_view code;
  int usb;
};

// KeyboardEvent.code names of the keys the window's table knows, with their
// USB positions (the order of the USB keyboard page).
constexpr std::array<CodeName, 94> kCodes = {{
    {"KeyA", 4},
    {"KeyB", 5},
    {"KeyC", 6},
    {"KeyD", 7},
    {"KeyE", 8},
    {"KeyF", 9},
    {"KeyG", 10},
    {"KeyH", 11},
    {"KeyI", 12},
    {"KeyJ", 13},
    {"KeyK", 14},
    {"KeyL", 15},
    {"KeyM", 16},
    {"KeyN", 17},
    {"KeyO", 18},
    {"KeyP", 19},
    {"KeyQ", 20},
    {"KeyR", 21},
    {"KeyS", 22},
    {"KeyT", 23},
    {"KeyU", 24},
    {"KeyV", 25},
    {"KeyW", 26},
    {"KeyX", 27},
    {"KeyY", 28},
    {"KeyZ", 29},
    {"Digit1", 30},
    {"Digit2", 31},
    {"Digit3", 32},
    {"Digit4", 33},
    {"Digit5", 34},
    {"Digit6", 35},
    {"Digit7", 36},
    {"Digit8", 37},
    {"Digit9", 38},
    {"Digit0", 39},
    {"Enter", 40},
    {"Escape", 41},
    {"Backspace", 42},
    {"Tab", 43},
    {"Space", 44},
    {"Minus", 45},
    {"Equal", 46},
    {"BracketLeft", 47},
    {"BracketRight", 48},
    {"Backslash", 49},
    {"IntlHash", 50},
    {"Semicolon", 51},
    {"Quote", 52},
    {"Backquote", 53},
    {"Comma", 54},
    {"Period", 55},
    {"Slash", 56},
    {"CapsLock", 57},
    {"F1", 58},
    {"F2", 59},
    {"F3", 60},
    {"F4", 61},
    {"F5", 62},
    {"F6", 63},
    {"F7", 64},
    {"F8", 65},
    {"F9", 66},
    {"F10", 67},
    {"F11", 68},
    {"F12", 69},
    {"Insert", 73},
    {"Home", 74},
    {"PageUp", 75},
    {"Delete", 76},
    {"End", 77},
    {"PageDown", 78},
    {"ArrowRight", 79},
    {"ArrowLeft", 80},
    {"ArrowDown", 81},
    {"ArrowUp", 82},
    {"NumLock", 83},
    {"NumpadDivide", 84},
    {"NumpadMultiply", 85},
    {"NumpadSubtract", 86},
    {"NumpadAdd", 87},
    {"NumpadEnter", 88},
    {"Numpad1", 89},
    {"Numpad2", 90},
    {"Numpad3", 91},
    {"Numpad4", 92},
    {"Numpad5", 93},
    {"Numpad6", 94},
    {"Numpad7", 95},
    {"Numpad8", 96},
    {"Numpad9", 97},
    {"Numpad0", 98},
    {"NumpadDecimal", 99},
    {"IntlBackslash", 100},
}};

// The one character of key_text in code page 862, if it is one printable
// character the code page holds.
std::optional<std::uint8_t> typed_character(std::string_view key_text) {
  // decode_utf8 moves i past the code point it reads, so i short of the end means more text
  // follows. That turns away key names such as "Enter" or "Shift", which are not typed characters.
  std::size_t i = 0;
  auto cp = pc::decode_utf8(key_text, i);
  if (!cp || i != key_text.size()) return std::nullopt;
  auto code = pc::cp862_from_unicode(*cp);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return code;
}

}  // namespace

// A linear search; 0 can stand for an unknown name because the table's positions start at 4.
int usb_key_of_code(std::string_view code) {
  for (const auto& c : kCodes)
    if (c.code == code) return c.usb;
  return 0;
}

std::optional<pc::KeyStroke> browser_keystroke(std::string_view code, std::string_view key_text,
                                               const KeyMods& mods, bool system_layout) {
  const int usb = usb_key_of_code(code);
  // Ctrl and Alt combinations skip this branch and follow the US table. So do keys such as Enter
  // or F1, for which that table has a keystroke that is not a printable character.
  if (system_layout && !mods.ctrl && !mods.alt &&
      (usb == 0 || is_typing_key(usb, mods) || !us_keystroke(usb, mods))) {
    auto ch = typed_character(key_text);
    if (!ch) return std::nullopt;
    // The position's make code comes first: "KeyQ" typing "a" gives 'a' with scan code 0x10, not
    // the 0x1E of the US A key. A key without a make code takes the one found for its character.
    std::uint8_t scan = usb != 0 ? pc_scan_code(usb) : 0;
    return pc::KeyStroke{*ch, scan != 0 ? scan : scan_code_of(*ch)};
  }
  if (usb == 0) return std::nullopt;
  return us_keystroke(usb, mods);
}

}  // namespace host
