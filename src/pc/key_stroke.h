// SPDX-License-Identifier: GPL-3.0-or-later
// One key as the BIOS keyboard buffer holds it, and the names of the codes
// the program tells keys apart by.
#pragma once

#include <cstdint>

namespace pc {

struct KeyStroke {
  std::uint8_t ch = 0;    // character code; 0 for an extended key
  std::uint8_t scan = 0;  // BIOS scan code
};

// BIOS scan codes: the make codes of the keys, and the codes the BIOS gives
// the cursor keys with Ctrl.
enum ScanCode : std::uint8_t {
  kScanEsc = 0x01,
  kScanBackspace = 0x0E,
  kScanTab = 0x0F,
  kScanEnter = 0x1C,
  kScanF1 = 0x3B,
  kScanHome = 0x47,
  kScanUp = 0x48,
  kScanPgUp = 0x49,
  kScanLeft = 0x4B,
  kScanRight = 0x4D,
  kScanEnd = 0x4F,
  kScanDown = 0x50,
  kScanPgDn = 0x51,
  kScanIns = 0x52,
  kScanDel = 0x53,
  kScanCtrlLeft = 0x73,
  kScanCtrlRight = 0x74,
  kScanCtrlEnd = 0x75,
  kScanCtrlPgDn = 0x76,
  kScanCtrlHome = 0x77,
  kScanCtrlPgUp = 0x84,
};

// The control characters the keyboard gives and the console acts on.
enum ControlChar : std::uint8_t {
  kCharBell = 0x07,
  kCharBackspace = 0x08,
  kCharTab = 0x09,
  kCharLineFeed = 0x0A,
  kCharReturn = 0x0D,
  kCharEscape = 0x1B,
};

}  // namespace pc
