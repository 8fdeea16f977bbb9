// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics layer: drawing on the 320 x 200 four-colour screen of mode 4.
// Colours are pixel values 0..3; 4..9 (from game files) change no pixel.
// Coordinates are screen pixels, both corners of a rectangle included;
// nothing is drawn outside the drawing window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace gfx {

void enter_graphics_mode();  // mode 4, memory 0, palette 0, background 0, whole-screen window
void set_background_colour(int c);  // 0..15, intensity kept
void set_palette(int n);            // n = 2 x intensity + palette set
// Clamped to the screen, so (0, 0, 320, 200) is the whole screen; refused
// unless left < right and top < bottom.
void set_window(int x1, int y1, int x2, int y2);
void fill_window(int c);
void clear_window();
void draw_line(int x1, int y1, int x2, int y2, int c);       // Bresenham, both ends
void fill_rectangle(int x1, int y1, int x2, int y2, int c);  // corners in any order
// The four sides of a rectangle, corners in any order, both included.
void draw_outline(int x1, int y1, int x2, int y2, int c);

// Image block: three 16-bit words (bits per pixel 2, width, height), then the
// rows, bottom row first, (width + 3) div 4 bytes each, leftmost pixel in the
// two high bits. Only the part inside the window is stored.
constexpr std::size_t block_bytes(int width, int height) {
  return 6 + static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 3) / 4);
}
// Copies the rectangle into block; a block too small for it is left untouched.
void capture_block(std::span<std::uint8_t> block, int x1, int y1, int x2, int y2);
// Draws a block with its lower-left pixel at (x, y); a block whose header
// promises more rows than it holds draws only what it holds.
void draw_block(std::span<const std::uint8_t> block, int x, int y);

// The drawing window as it stands (for the play's band clearing and tests).
struct Window {
  int left = 0, top = 0, right = 319, bottom = 199;
};
Window current_window();
// The whole-screen window, as a fresh start of the program finds it.
void reset_graphics();

}  // namespace gfx
