#include "play/vowels.h"

#include "gfx/graphics.h"

namespace play {

namespace {

constexpr std::uint8_t kFinalKaf = 0x8A;

// The strokes every mark is made of; y grows downward.
void stroke(int x, int y, int c) {
  gfx::draw_line(x, y, x, y + 1, c);
}
void dot(int x, int y, int c) {
  stroke(x, y, c);
  stroke(x + 1, y, c);
}
void bar(int x, int y, int c) {
  dot(x, y, c);
  dot(x + 2, y, c);
  stroke(x + 4, y, c);
}
void double_stroke(int x, int y, int c) {
  stroke(x, y, c);
  stroke(x, y + 3, c);
}
void pair(int x, int y, int c) {
  dot(x, y, c);
  dot(x + 3, y, c);
}

}  // namespace

void draw_mark(int x, int y, int colour, int mark) {
  const int X = x;
  const int T = y - 7;
  const int c = colour;
  switch (mark) {
    case 1:  // patah
      bar(X + 1, T + 8, c);
      break;
    case 2:  // kamats
      bar(X + 1, T + 8, c);
      dot(X + 3, T + 10, c);
      break;
    case 3:  // hataf patah
      bar(X, T + 8, c);
      double_stroke(X + 6, T + 8, c);
      break;
    case 4:  // segol
      pair(X + 2, T + 8, c);
      stroke(X + 4, T + 11, c);
      break;
    case 5:  // tsere
      pair(X + 2, T + 8, c);
      break;
    case 6:  // hataf segol
      pair(X, T + 8, c);
      stroke(X + 2, T + 11, c);
      double_stroke(X + 6, T + 8, c);
      break;
    case 7:  // sheva
      double_stroke(X + 3, T + 8, c);
      break;
    case 8:  // hirik
      dot(X + 3, T + 8, c);
      break;
    case 9:  // hataf kamats
      bar(X, T + 8, c);
      dot(X + 2, T + 10, c);
      double_stroke(X + 6, T + 8, c);
      break;
    case 10:  // kubuts
      dot(X + 1, T + 8, c);
      dot(X + 3, T + 11, c);
      dot(X + 5, T + 14, c);
      break;
    case 11:  // holam, above the letter
      dot(X + 2, T - 3, c);
      break;
    case 12:  // the dot inside the letter
      dot(X + 1, T + 2, c);
      break;
    default:  // 0, 13 and anything else: nothing
      break;
  }
}

void draw_vowel_marks(int column, int row, const pc::Text& codes, int field_width,
                      const pc::Text& letters) {
  if (codes.empty()) return;
  const int start_column = column;
  for (int i = 1; i <= codes.length(); ++i) {
    const int X = (column - 1) * 8;
    const int y = row * 8 - 1;
    const std::uint8_t code = codes[i - 1];
    if (code >= '1' && code <= '=') {
      draw_mark(X, y, 3, code - 0x30);
    } else if (code >= 'b' && code <= 'o') {
      const int k = code - 0x62;
      draw_mark(X, y, 2, 12);
      // A final kaf holds its sheva inside the letter's open side, one pixel
      // further left. Positions past the end of the letters read as blanks.
      if (letters[i - 1] == kFinalKaf && k == 7) {
        draw_mark(X - 1, y, 3, 7);
      } else {
        draw_mark(X, y, 3, k);
      }
    }
    column -= 1;
    if (i == 6 && field_width == 12) {
      row += 2;
      column = start_column;
    }
  }
}

}  // namespace play
