// SPDX-License-Identifier: GPL-3.0-or-later
// The bingo board and its answer squares.
#pragma once

#include <array>
#include <cstdint>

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

void reset_board();
void draw_text_board();
bool draw_slide_board();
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
