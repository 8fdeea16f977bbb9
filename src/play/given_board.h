// SPDX-License-Identifier: GPL-3.0-or-later
// A board drawn as the game draws it, from what is given rather than from the
// open game: class play's pupils hold only their own board's answers (or
// picture tiles) in board order and the question called, never the game.
// Drawing it needs no game loop, no file and no clock.
#pragma once

#include <array>
#include <cstdint>

#include "pc/text.h"
#include "play/board.h"
#include "play/board_geometry.h"

namespace play {

struct GivenBoard {
  int size = 0;                    // 3, 4 or 5 squares a side; 0: no board, the question line alone
  bool slide = false;              // picture squares (tiles) instead of answer texts
  bool vowel_codes = false;        // the answers and the question carry vowel codes
  std::uint8_t colour_select = 0;  // a picture board: the slide's colour-select value
  std::int16_t cursor_colour = 1, line_colour = 3, fill_colour = 2;
  // Square k (1..size x size) at index k - 1.
  std::array<pc::Text, kSquares> answers{}, answer_vowels{};
  std::array<std::array<std::uint8_t, kAnswerImageBytes>, kSquares> tiles{};
  std::array<bool, kSquares> covered{};
  int cursor = 0;  // the square the cursor is on, 0: none
  int flash = 0;   // a square showing a step of its flash, 0: none
  int flash_colour = 0;
  pc::Text question, question_vowels;  // empty question: none shown
};

// Draws the board (squares, covered squares, cursor, flash) and the question
// line on the PC's screen as the game does, square k getting answer k.
// Sets the program's board records as a game of that board would.
void draw_given_board(const GivenBoard& g);

}  // namespace play
