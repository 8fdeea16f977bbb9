// SPDX-License-Identifier: GPL-3.0-or-later
// Key codes, the Hebrew key map and the text cursor.
#pragma once

#include <cstdint>

#include "pc/key_stroke.h"

namespace ui {

// Key codes: 1..255 a CP862 character, negative an extended key's scan code.
enum : std::int16_t {
  kKeyEnter = pc::kCharReturn,
  kKeyEsc = pc::kCharEscape,
  kKeyBackspace = pc::kCharBackspace,
  kKeyCtrlT = 20,
  kKeyCtrlY = 25,
  kKeyUp = -pc::kScanUp,
  kKeyDown = -pc::kScanDown,
  kKeyLeft = -pc::kScanLeft,
  kKeyRight = -pc::kScanRight,
  kKeyHome = -pc::kScanHome,
  kKeyEnd = -pc::kScanEnd,
  kKeyPgUp = -pc::kScanPgUp,
  kKeyPgDn = -pc::kScanPgDn,
  kKeyIns = -pc::kScanIns,
  kKeyDel = -pc::kScanDel,
  kKeyF1 = -pc::kScanF1,
  kKeyAltL = -0x26,  // the scan code of L
  kKeyAltR = -0x13,  // the scan code of R
};

std::int16_t read_key_code();
std::int16_t hebrew_key(std::int16_t code);

bool is_mono_adapter();
void hide_cursor();
void set_cursor_size(int n);

}  // namespace ui
