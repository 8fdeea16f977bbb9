// Vowel points drawn under, inside and above the letters on the graphics screen.
#pragma once

#include "pc/text.h"

namespace play {

void draw_mark(int x, int y, int colour, int mark);
void draw_vowel_marks(int column, int row, const pc::Text& codes, int field_width,
                      const pc::Text& letters);

}  // namespace play
