// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics layer on the CGA's 320 x 200 four-colour mode. Drawing goes
// to video memory a run of a line at a time (gfx/pixel_runs.h), clipped here
// to the drawing window; the layer itself only keeps that window.
#include "gfx/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/pixel_runs.h"
#include "pc/video.h"

namespace gfx {

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

Window g_window;

// Colours 0..3 are pixel values; anything else (game files can give 4..9)
// changes no pixel.
bool is_pixel_colour(int c) {
  return c >= 0 && c <= 3;
}

bool in_window(long long x, long long y) {
  return x >= g_window.left && x <= g_window.right && y >= g_window.top && y <= g_window.bottom;
}

void plot(long long x, long long y, std::uint8_t c) {
  if (in_window(x, y)) set_pixel(static_cast<int>(x), static_cast<int>(y), c);
}

// Sets every pixel of the rectangle (already ordered) that lies in the window.
void fill_clipped(int x1, int y1, int x2, int y2, std::uint8_t c) {
  int left = std::max(x1, g_window.left);
  int right = std::min(x2, g_window.right);
  int top = std::max(y1, g_window.top);
  int bottom = std::min(y2, g_window.bottom);
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) fill_run(y, left, right, c);
}

// A run of the line on row y from x_a to x_b (either order): the part of it
// in the window. Its columns are in the window already.
void line_run(long long y, long long x_a, long long x_b, std::uint8_t c) {
  if (y < g_window.top || y > g_window.bottom) return;
  fill_run(static_cast<int>(y), static_cast<int>(std::min(x_a, x_b)),
           static_cast<int>(std::max(x_a, x_b)), c);
}

void put_word(std::span<std::uint8_t> block, std::size_t at, int value) {
  block[at] = static_cast<std::uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int get_word(std::span<const std::uint8_t> block, std::size_t at) {
  return block[at] | (block[at + 1] << 8);
}

// Bresenham's line steps along the minor axis when its error term
// 2 minor (i + 1) - major - 2 major k goes above 0; the steps it has taken
// before pixel i are therefore k = floor((2 minor i + major - 1) / (2 major)).
// MinorSteps works that out for a first pixel without overflow for any pair
// of int endpoints (major, minor < 2^32, so minor x i < 2^64), then follows
// it pixel by pixel with the remainder, which stays below 2 major.
struct MinorSteps {
  unsigned long long k = 0, rem = 0, two_major = 1, two_minor = 0;
  MinorSteps(long long major, long long minor, long long i) {
    if (major == 0) return;
    const auto m = static_cast<unsigned long long>(major);
    const unsigned long long a =
        static_cast<unsigned long long>(minor) * static_cast<unsigned long long>(i);
    const unsigned long long t = 2 * (a % m) + m - 1;
    two_major = 2 * m;
    two_minor = 2 * static_cast<unsigned long long>(minor);
    k = a / m + t / two_major;
    rem = t % two_major;
  }
  void next() {
    rem += two_minor;
    if (rem >= two_major) {
      rem -= two_major;
      ++k;
    }
  }
};

}  // namespace

void enter_graphics_mode() {
  pc::bios_set_mode(pc::kVideoModeGraphics);
  pc::bios_colour_select(pc::kSetBackground, 0);  // background 0, intensity off
  pc::bios_colour_select(pc::kSetPaletteSet, 0);  // palette set 0
  g_window = Window{};
}

void set_background_colour(int c) {
  const std::uint8_t intensity =
      pc::bios_data_byte(pc::kBdaColourSelect) & pc::kColourSelectIntensity;
  pc::bios_colour_select(pc::kSetBackground,
                         static_cast<std::uint8_t>((c & pc::kColourSelectBackground) | intensity));
}

void set_palette(int n) {
  const std::uint8_t background =
      pc::bios_data_byte(pc::kBdaColourSelect) & pc::kColourSelectBackground;
  const std::uint8_t intensity = (n & 2) != 0 ? pc::kColourSelectIntensity : 0x00;
  pc::bios_colour_select(pc::kSetBackground, static_cast<std::uint8_t>(background | intensity));
  pc::bios_colour_select(pc::kSetPaletteSet, static_cast<std::uint8_t>(n & 1));
}

void set_window(int x1, int y1, int x2, int y2) {
  x1 = std::clamp(x1, 0, kScreenWidth - 1);
  x2 = std::clamp(x2, 0, kScreenWidth - 1);
  y1 = std::clamp(y1, 0, kScreenHeight - 1);
  y2 = std::clamp(y2, 0, kScreenHeight - 1);
  if (x1 >= x2 || y1 >= y2) return;
  g_window = Window{x1, y1, x2, y2};
}

void reset_graphics() {
  g_window = Window{};
}

Window current_window() {
  return g_window;
}

void fill_window(int c) {
  if (!is_pixel_colour(c)) return;
  fill_clipped(g_window.left, g_window.top, g_window.right, g_window.bottom,
               static_cast<std::uint8_t>(c));
}

void clear_window() {
  fill_window(0);
}

void draw_line(int x1, int y1, int x2, int y2, int c) {
  if (!is_pixel_colour(c)) return;
  const auto colour = static_cast<std::uint8_t>(c);
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  // x is the major axis when the x distance is at least the y distance: one
  // pixel per step along it, from the first point to the second.
  const bool x_major = dx >= dy;
  const long long major = x_major ? dx : dy;
  const long long minor = x_major ? dy : dx;
  const long long start = x_major ? x1 : y1;
  const int step = x_major ? sx : sy;
  const long long low = x_major ? g_window.left : g_window.top;
  const long long high = x_major ? g_window.right : g_window.bottom;
  // Only the steps whose major coordinate lies across the window can draw,
  // so a line reaching far beyond the screen costs no more than one on it.
  long long first = step > 0 ? low - start : start - high;
  long long last = step > 0 ? high - start : start - low;
  first = std::max(first, 0LL);
  last = std::min(last, major);
  if (first > last) return;
  MinorSteps steps(major, minor, first);
  if (!x_major && minor == 0) {
    // Straight down or up: one column.
    if (x1 < g_window.left || x1 > g_window.right) return;
    const long long ya = y1 + sy * first, yb = y1 + sy * last;
    fill_column(x1, static_cast<int>(std::min(ya, yb)), static_cast<int>(std::max(ya, yb)), colour);
    return;
  }
  if (!x_major) {
    // One pixel a row.
    for (long long i = first; i <= last; ++i, steps.next())
      plot(x1 + sx * static_cast<long long>(steps.k), y1 + sy * i, colour);
    return;
  }
  // The pixels of one row at a time: a run ends where the line steps.
  long long run_start = first;
  for (long long i = first; i <= last; ++i) {
    const unsigned long long k = steps.k;
    steps.next();
    if (i == last || steps.k != k) {
      line_run(y1 + sy * static_cast<long long>(k), x1 + sx * run_start, x1 + sx * i, colour);
      run_start = i + 1;
    }
  }
}

void draw_outline(int x1, int y1, int x2, int y2, int c) {
  draw_line(x1, y1, x2, y1, c);
  draw_line(x2, y1, x2, y2, c);
  draw_line(x2, y2, x1, y2, c);
  draw_line(x1, y2, x1, y1, c);
}

void fill_rectangle(int x1, int y1, int x2, int y2, int c) {
  if (!is_pixel_colour(c)) return;
  fill_clipped(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
               static_cast<std::uint8_t>(c));
}

void capture_block(std::span<std::uint8_t> block, int x1, int y1, int x2, int y2) {
  int left = std::max(std::min(x1, x2), g_window.left);
  int right = std::min(std::max(x1, x2), g_window.right);
  int top = std::max(std::min(y1, y2), g_window.top);
  int bottom = std::min(std::max(y1, y2), g_window.bottom);
  int width = right >= left ? right - left + 1 : 0;
  int height = bottom >= top ? bottom - top + 1 : 0;
  if (width == 0 || height == 0) width = height = 0;
  if (block.size() < block_bytes(width, height)) return;

  put_word(block, 0, 2);
  put_word(block, 2, width);
  put_word(block, 4, height);
  const std::size_t row_bytes = static_cast<std::size_t>((width + 3) / 4);
  std::size_t at = 6;
  for (int y = bottom; y >= bottom - height + 1; --y) {
    read_run(y, left, width, block.subspan(at, row_bytes));
    at += row_bytes;
  }
}

void draw_block(std::span<const std::uint8_t> block, int x, int y) {
  if (block.size() < 6) return;
  const int width = get_word(block, 2);
  const int height = get_word(block, 4);
  if (width == 0 || height == 0) return;
  const std::size_t row_bytes = static_cast<std::size_t>((width + 3) / 4);
  const std::size_t rows_held = (block.size() - 6) / row_bytes;
  const int rows =
      static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(height), rows_held));
  // The columns of the block that fall in the window, the same on every row.
  const long long first = std::max(0LL, static_cast<long long>(g_window.left) - x);
  const long long last =
      std::min(static_cast<long long>(width) - 1, static_cast<long long>(g_window.right) - x);
  if (first > last) return;
  for (int r = 0; r < rows; ++r) {
    const long long py = static_cast<long long>(y) - r;
    if (py < g_window.top || py > g_window.bottom) continue;
    const std::size_t at = 6 + static_cast<std::size_t>(r) * row_bytes;
    copy_run(static_cast<int>(py), static_cast<int>(x + first), static_cast<int>(last - first + 1),
             block.subspan(at, row_bytes), static_cast<int>(first));
  }
}

}  // namespace gfx
