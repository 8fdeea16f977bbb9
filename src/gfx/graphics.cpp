// The graphics layer on the CGA's 320 x 200 four-colour mode. Pixels go
// through the emulated PC's mode-4 pixel access; the layer itself only keeps
// the drawing window.
#include "gfx/graphics.h"

#include <algorithm>
#include <cstdlib>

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
  if (in_window(x, y)) pc::put_pixel(static_cast<int>(x), static_cast<int>(y), c);
}

// Sets every pixel of the rectangle (already ordered) that lies in the window.
void fill_clipped(int x1, int y1, int x2, int y2, std::uint8_t c) {
  int left = std::max(x1, g_window.left);
  int right = std::min(x2, g_window.right);
  int top = std::max(y1, g_window.top);
  int bottom = std::min(y2, g_window.bottom);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pc::put_pixel(x, y, c);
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
// Worked out here without overflow for any pair of int endpoints
// (major, minor < 2^32, so minor x i < 2^64).
long long minor_steps(long long major, long long minor, long long i) {
  if (major == 0) return 0;
  const auto m = static_cast<unsigned long long>(major);
  const unsigned long long a =
      static_cast<unsigned long long>(minor) * static_cast<unsigned long long>(i);
  const unsigned long long q = a / m;
  const unsigned long long r = a % m;
  return static_cast<long long>(q + (2 * r + m - 1) / (2 * m));
}

}  // namespace

void enter_graphics_mode() {
  pc::bios_set_mode(4);
  pc::bios_colour_select(0, 0);  // background 0, intensity off
  pc::bios_colour_select(1, 0);  // palette set 0
  g_window = Window{};
}

void set_background_colour(int c) {
  std::uint8_t intensity = pc::bios_data_byte(0x66) & 0x10;
  pc::bios_colour_select(0, static_cast<std::uint8_t>((c & 0x0F) | intensity));
}

void set_palette(int n) {
  std::uint8_t background = pc::bios_data_byte(0x66) & 0x0F;
  std::uint8_t intensity = (n & 2) != 0 ? 0x10 : 0x00;
  pc::bios_colour_select(0, static_cast<std::uint8_t>(background | intensity));
  pc::bios_colour_select(1, static_cast<std::uint8_t>(n & 1));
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
  for (long long i = first; i <= last; ++i) {
    const long long k = minor_steps(major, minor, i);
    if (x_major)
      plot(x1 + sx * i, y1 + sy * k, colour);
    else
      plot(x1 + sx * k, y1 + sy * i, colour);
  }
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
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(at), row_bytes, std::uint8_t{0});
    for (int i = 0; i < width; ++i) {
      std::uint8_t p = pc::get_pixel(left + i, y) & 3;
      block[at + static_cast<std::size_t>(i / 4)] |=
          static_cast<std::uint8_t>(p << (6 - 2 * (i % 4)));
    }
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
  for (int r = 0; r < rows; ++r) {
    const std::size_t at = 6 + static_cast<std::size_t>(r) * row_bytes;
    const long long py = static_cast<long long>(y) - r;
    for (int i = 0; i < width; ++i) {
      const long long px = static_cast<long long>(x) + i;
      if (!in_window(px, py)) continue;
      std::uint8_t b = block[at + static_cast<std::size_t>(i / 4)];
      plot(px, py, static_cast<std::uint8_t>((b >> (6 - 2 * (i % 4))) & 3));
    }
  }
}

}  // namespace gfx
