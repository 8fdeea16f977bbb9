// SPDX-License-Identifier: GPL-3.0-or-later
// The board's geometry on the 320 x 200 screen: squares of 64 x 36 pixels, a
// board of n x n squares centred where the 5 x 5 board lies, the cursor at a
// square's centre. Cursor positions are counted on the 5 x 5 grid.
#pragma once

#include <cstddef>
#include <cstdint>

namespace play {

inline constexpr int kSquareWidth = 64;
inline constexpr int kSquareHeight = 36;
inline constexpr int kLargestBoard = 5;
inline constexpr int kSquares = kLargestBoard * kLargestBoard;
// The right edge of the 5 x 5 board: the last column of the screen, and the
// bottom edge above the question line.
inline constexpr int kBoardRightEdge = kLargestBoard * kSquareWidth - 1;  // 319
inline constexpr int kBoardBottomEdge = kLargestBoard * kSquareHeight;    // 180
// The cursor's place in the first square of the 5 x 5 grid: its centre.
inline constexpr int kCursorOriginX = kSquareWidth / 2;   // 32
inline constexpr int kCursorOriginY = kSquareHeight / 2;  // 18

// The top-left corner of an n x n board (3, 4 or 5).
constexpr int board_origin_x(int n) {
  return (kLargestBoard - n) * kSquareWidth / 2;
}
constexpr int board_origin_y(int n) {
  return (kLargestBoard - n) * kSquareHeight / 2;
}

// A 1..25 table with its unused element 0: index k kept inside 0..25.
constexpr std::size_t slot(int k) {
  return k < 0 ? 0 : (k > kSquares ? kSquares : static_cast<std::size_t>(k));
}
// Question or answer q (1..25) in the game's 0-based tables, kept inside.
constexpr std::size_t entry(int q) {
  return q < 1 ? 0 : (q > kSquares ? kSquares - 1 : static_cast<std::size_t>(q - 1));
}

}  // namespace play
