// SPDX-License-Identifier: GPL-3.0-or-later
// Physical keys by their USB HID usage (keyboard page 0x07): key positions,
// whatever the layout prints on them. SDL's scan codes are these numbers, and
// a browser's KeyboardEvent.code names the same positions.
#pragma once

namespace host::usb {

enum Key : int {
  kA = 4,
  kZ = 29,
  k1 = 30,
  k0 = 39,
  kReturn = 40,
  kEscape = 41,
  kBackspace = 42,
  kTab = 43,
  kSpace = 44,
  kMinus = 45,
  kEquals = 46,
  kLeftBracket = 47,
  kRightBracket = 48,
  kBackslash = 49,
  kNonUsHash = 50,
  kSemicolon = 51,
  kApostrophe = 52,
  kGrave = 53,
  kComma = 54,
  kPeriod = 55,
  kSlash = 56,
  kF1 = 58,
  kF10 = 67,
  kF11 = 68,  // no key of the PC's BIOS: the table gives nothing
  kF12 = 69,
  kInsert = 73,
  kHome = 74,
  kPageUp = 75,
  kDelete = 76,
  kEnd = 77,
  kPageDown = 78,
  kRight = 79,
  kLeft = 80,
  kDown = 81,
  kUp = 82,
  kKpDivide = 84,
  kKpMultiply = 85,
  kKpMinus = 86,
  kKpPlus = 87,
  kKpEnter = 88,
  kKp1 = 89,
  kKp0 = 98,
  kKpPeriod = 99,
  kNonUsBackslash = 100,
  kLeftShift = 225,  // a modifier: alone it gives no key
};

}  // namespace host::usb
