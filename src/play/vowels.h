// SPDX-License-Identifier: GPL-3.0-or-later
// Vowel points drawn under, inside and above the letters on the graphics screen.
#pragma once

#include <cstdint>

#include "pc/text.h"

namespace play {

// The marks by the numbers the vowel codes give them: code '0' + n is mark n,
// code 'b' + n the dot inside the letter and mark n. 0, 13 and any other
// number draw nothing.
enum VowelMark : int {
  kPatah = 1,
  kKamats = 2,
  kHatafPatah = 3,
  kSegol = 4,
  kTsere = 5,
  kHatafSegol = 6,
  kSheva = 7,
  kHirik = 8,
  kHatafKamats = 9,
  kKubuts = 10,
  kHolam = 11,      // above the letter
  kDotInside = 12,  // dagesh, or the dot of shuruk
  kNoMark = 13,     // the last number a code gives: nothing
};
// The codes: '0' + n is mark n, 'b' + n the dot inside the letter and mark n.
inline constexpr std::uint8_t kMarkCodeBase = '0';
inline constexpr std::uint8_t kDottedCodeBase = 'b';
void draw_mark(int x, int y, int colour, int mark);
void draw_vowel_marks(int column, int row, const pc::Text& codes, int field_width,
                      const pc::Text& letters);

}  // namespace play
