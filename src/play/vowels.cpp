// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/vowels.h"

#include "gfx/graphics.h"

namespace play {

namespace {

constexpr std::uint8_t kFinalKaf = 0x8A;

// The strokes every mark is made of; y grows downward.
void stroke(int x, int y, int c) {
  gfx::draw_line(x, y, x, y + 1, c);
}
// Two strokes side by side fill columns x and x + 1.
void dot(int x, int y, int c) {
  stroke(x, y, c);
  stroke(x + 1, y, c);
}
void bar(int x, int y, int c) {
  dot(x, y, c);
  dot(x + 2, y, c);
  stroke(x + 4, y, c);
}
// The second stroke starts three rows down, which leaves row y + 2 blank between the two.
void double_stroke(int x, int y, int c) {
  stroke(x, y, c);
  stroke(x, y + 3, c);
}
void pair(int x, int y, int c) {
  dot(x, y, c);
  dot(x + 3, y, c);
}

}  // namespace

// y is the bottom pixel row of the letter's cell and T its top, so T + 8 is the first row below
// the letter. For text row 3, y is 23, T is 16 and the marks under the letter start at 24.
void draw_mark(int x, int y, int colour, int mark) {
  const int X = x;
  const int T = y - 7;
  const int c = colour;
  switch (mark) {
    case kPatah:
      bar(X + 1, T + 8, c);
      break;
    case kKamats:
      bar(X + 1, T + 8, c);
      dot(X + 3, T + 10, c);
      break;
    case kHatafPatah:
      bar(X, T + 8, c);
      double_stroke(X + 6, T + 8, c);
      break;
    case kSegol:
      pair(X + 2, T + 8, c);
      stroke(X + 4, T + 11, c);
      break;
    case kTsere:
      pair(X + 2, T + 8, c);
      break;
    case kHatafSegol:
      pair(X, T + 8, c);
      stroke(X + 2, T + 11, c);
      double_stroke(X + 6, T + 8, c);
      break;
    case kSheva:
      double_stroke(X + 3, T + 8, c);
      break;
    case kHirik:
      dot(X + 3, T + 8, c);
      break;
    case kHatafKamats:
      bar(X, T + 8, c);
      dot(X + 2, T + 10, c);
      double_stroke(X + 6, T + 8, c);
      break;
    case kKubuts:
      dot(X + 1, T + 8, c);
      dot(X + 3, T + 11, c);
      dot(X + 5, T + 14, c);
      break;
    case kHolam:
      dot(X + 2, T - 3, c);
      break;
    case kDotInside:
      dot(X + 1, T + 2, c);
      break;
    default:  // 0, 13 and anything else: nothing
      break;
  }
}

// Walks the codes from right to left, one 8-pixel cell each, pairing codes[i - 1] with letters[i -
// 1]. A code in neither range draws nothing but still takes its cell, so later marks stay with
// their letters.
void draw_vowel_marks(int column, int row, const pc::Text& codes, int field_width,
                      const pc::Text& letters) {
  if (codes.empty()) return;
  const int start_column = column;
  for (int i = 1; i <= codes.length(); ++i) {
    const int X = (column - 1) * 8;
    const int y = row * 8 - 1;
    const std::uint8_t code = codes[i - 1];
    // '0' itself is left out as it draws nothing, while 'b' belongs to its range because it still
    // gives the dot alone. So '7' is a sheva, and 'i' ('b' + 7) is the dot with a sheva.
    if (code > kMarkCodeBase && code <= kMarkCodeBase + kNoMark) {
      draw_mark(X, y, 3, code - kMarkCodeBase);
    } else if (code >= kDottedCodeBase && code <= kDottedCodeBase + kNoMark) {
      const int k = code - kDottedCodeBase;
      draw_mark(X, y, 2, kDotInside);
      // A final kaf holds its sheva inside the letter's open side, one pixel
      // further left. Positions past the end of the letters read as blanks.
      if (letters[i - 1] == kFinalKaf && k == kSheva) {
        draw_mark(X - 1, y, 3, kSheva);
      } else {
        draw_mark(X, y, 3, k);
      }
    }
    column -= 1;
    // A field 12 wide is two lines of six: the seventh code goes two text rows down, back at the
    // start column.
    if (i == 6 && field_width == 12) {
      row += 2;
      column = start_column;
    }
  }
}

}  // namespace play
