// Key codes, the Hebrew key map and the text cursor.
#pragma once

#include <cstdint>

namespace ui {

// Key codes: 1..255 a CP862 character, negative an extended key's scan code.
enum : std::int16_t {
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyBackspace = 8,
  kKeyCtrlT = 20,
  kKeyCtrlY = 25,
  kKeyUp = -72,
  kKeyDown = -80,
  kKeyLeft = -75,
  kKeyRight = -77,
  kKeyHome = -71,
  kKeyEnd = -79,
  kKeyPgUp = -73,
  kKeyPgDn = -81,
  kKeyIns = -82,
  kKeyDel = -83,
  kKeyF1 = -59,
  kKeyAltL = -38,
  kKeyAltR = -19,
};

std::int16_t read_key_code();
std::int16_t hebrew_key(std::int16_t code);

bool is_mono_adapter();
void hide_cursor();
void set_cursor_size(int n);

}  // namespace ui
