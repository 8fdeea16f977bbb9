// SPDX-License-Identifier: GPL-3.0-or-later
// The bingo board and its answer squares.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/graphics.h"

namespace play {

inline constexpr std::size_t kAnswerImageBytes = gfx::block_bytes(65, 37);  // 635

struct BoardState {
  std::array<std::int16_t, 26> square_question{};  // index 1..25
  std::array<std::int16_t, 26> covered{};          // index 1..25 (squares)
  std::array<std::int16_t, 26> answered{};         // index 1..25 (questions)
  std::array<std::array<std::uint8_t, kAnswerImageBytes>, 26>
      answer_images{};  // index 1..25 (questions)
};

BoardState& board_state();

// A deal given from outside (the command line's --deal): the question of
// each square, left to right and top to bottom. reset_board deals it in
// place of the random deal whenever it fills the board (its length is the
// board's squares); an empty deal, or one of another size, leaves the
// random deal. It stays over restarts of the program.
void set_given_deal(const std::vector<std::int16_t>& questions);
// Deals the given questions on the squares (left to right, top to bottom);
// nothing covered, nothing answered.
void deal_board(std::span<const std::int16_t> questions);

void reset_board();
void draw_text_board();
bool draw_slide_board();
// The slide board in two steps: the 25 tiles cut from the slide on the
// screen into answer_images (question k from the k-th place of the slide,
// five to a row), then the dealt squares drawn from them.
void cut_slide_tiles();
void draw_slide_squares();
// One step of a square's flash: its inner outline in colour.
void draw_flash_outline(int left, int top, int colour);
void draw_square_outline(int x1, int y1, int x2, int y2, int colour);
void draw_cursor(int cx, int cy, int colour);
void restore_square(int cursor_x, int cursor_y);
void cover_square(int cx, int cy);
void flash_square(int left, int top);
void redraw_right_edge();

// Square geometry: number under a cursor position, and a square's corner.
int square_at(int cursor_x, int cursor_y);
int square_left(int k);
int square_top(int k);

}  // namespace play
