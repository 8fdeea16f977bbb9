// SPDX-License-Identifier: GPL-3.0-or-later
// One turn: the question, the cursor wait, the judging, the bingo test.
#pragma once

#include <cstdint>
#include <span>

#include "pc/text.h"

namespace play {

enum class ChoiceOutcome { chosen, escape, help, timed_out };

int pick_question();
void show_question(int q);
ChoiceOutcome choose_square();
void judge_choice(int q);
// Returns whether a line is complete; line_code is set only then.
bool find_complete_line(std::int16_t& line_code);
// The line test on any n x n board's covered squares (index 1..25, 1 for a
// covered square): the first complete row, then column, then diagonal, as
// find_complete_line tests the game's own board. line_code is set only when
// one is complete (1..n rows, n+1..2n columns, 2n+1 and 2n+2 the diagonals).
bool complete_line(std::span<const std::int16_t, 26> covered, int n, std::int16_t& line_code);
bool has_hebrew_letter(const pc::Text& text);
// First square and step of a line code on an n x n board.
void line_squares(int line_code, int n, int& first, int& step);

}  // namespace play
