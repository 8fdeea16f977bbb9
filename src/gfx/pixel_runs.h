// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of mode-4 pixels along one line of the screen, drawn and read a byte
// (four pixels) at a time through the PC's bulk video-memory calls: whole
// bytes in the middle of a run, masks at its ends. The callers clip: every
// pixel of a run lies on the screen (x 0..319, y 0..199).
#pragma once

#include <cstdint>
#include <span>

namespace gfx {

// Pixels x1..x2 (x1 <= x2) of line y take colour c (0..3).
void fill_run(int y, int x1, int x2, std::uint8_t c);
// Pixel x of lines y1..y2 (y1 <= y2) take colour c.
void fill_column(int x, int y1, int y2, std::uint8_t c);
// One pixel.
void set_pixel(int x, int y, std::uint8_t c);

// Pixels x..x + count - 1 of line y take the values of pixels from..from +
// count - 1 of a packed row (four pixels a byte, the leftmost in the two high
// bits); pixels past the end of the row are 0.
void copy_run(int y, int x, int count, std::span<const std::uint8_t> packed, int from);

// Pixels x..x + count - 1 of line y packed into (count + 3) / 4 bytes of out,
// the bits after the last pixel 0.
void read_run(int y, int x, int count, std::span<std::uint8_t> out);

}  // namespace gfx
