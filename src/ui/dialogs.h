// SPDX-License-Identifier: GPL-3.0-or-later
// Menus and message boxes shared by the text screens.
#pragma once

#include <cstdint>

#include "pc/text.h"

namespace ui {

// One line in a red band at the bottom of the screen; waits for any key.
void message_box(const pc::Text& text);
// A highlight bar over items already written; choice is 1..count or 0 (Esc).
void choose_item(int column, int top_row, int width, int count, std::uint8_t normal_attr,
                 std::uint8_t bar_attr, std::int16_t& choice, int step);
// The answers of ask_yes_no, and its default button.
enum YesNoAnswer : int { kAnswerNo = 1, kAnswerYes = 2 };
// Returns kAnswerNo or kAnswerYes; default_button kAnswerNo selects No first.
int ask_yes_no(const pc::Text& line1, const pc::Text& line2, int x1, int y1, int x2,
               int default_button);

}  // namespace ui
