// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing that works on whole bytes and runs of a line (fills, lines,
// image blocks, the console's glyphs) and the renderer's conversion of a frame,
// each against a plain pixel-by-pixel model of what it must do, over random
// rectangles, lines, blocks and drawing windows: windows partly or wholly off
// the screen, corners in either order, coordinates far outside it. The model
// is a 320 x 200 array of pixel values; the bytes of video memory that hold no
// pixel must stay as they were. In-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gfx/graphics.h"
#include "host/display/render.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "pc/font.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/in_process.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

// The model: pixel values and the drawing window, drawn one pixel at a time.
struct Model {
  std::array<std::uint8_t, kWidth * kHeight> px{};
  gfx::Window window;

  std::uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y * kWidth + x)]; }
  std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y * kWidth + x)]; }
  bool in_window(long long x, long long y) const {
    return x >= window.left && x <= window.right && y >= window.top && y <= window.bottom;
  }
  void plot(long long x, long long y, int c) {
    if (in_window(x, y))
      at(static_cast<int>(x), static_cast<int>(y)) = static_cast<std::uint8_t>(c);
  }

  void fill_rectangle(int x1, int y1, int x2, int y2, int c) {
    if (c < 0 || c > 3) return;
    for (long long y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      for (long long x = std::min(x1, x2); x <= std::max(x1, x2); ++x) plot(x, y, c);
  }

  // The textbook Bresenham loop from the first point to the second: one
  // pixel per step of the major axis, a step of the minor axis when the
  // error term goes above 0.
  void draw_line(int x1, int y1, int x2, int y2, int c) {
    if (c < 0 || c > 3) return;
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const bool x_major = dx >= dy;
    const long long major = x_major ? dx : dy, minor = x_major ? dy : dx;
    long long x = x1, y = y1;
    long long err = 2 * minor - major;
    for (long long i = 0; i <= major; ++i) {
      plot(x, y, c);
      if (err > 0) {
        (x_major ? y : x) += x_major ? sy : sx;
        err -= 2 * major;
      }
      err += 2 * minor;
      (x_major ? x : y) += x_major ? sx : sy;
    }
  }

  void draw_block(const std::vector<std::uint8_t>& block, int x, int y) {
    const int width = block[2] | (block[3] << 8), height = block[4] | (block[5] << 8);
    const std::size_t row_bytes = static_cast<std::size_t>((width + 3) / 4);
    if (width == 0 || height == 0) return;
    const auto rows =
        std::min<std::size_t>(static_cast<std::size_t>(height), (block.size() - 6) / row_bytes);
    for (std::size_t r = 0; r < rows; ++r)
      for (int i = 0; i < width; ++i) {
        const std::uint8_t b = block[6 + r * row_bytes + static_cast<std::size_t>(i / 4)];
        plot(static_cast<long long>(x) + i, static_cast<long long>(y) - static_cast<long long>(r),
             (b >> (6 - 2 * (i % 4))) & 3);
      }
  }

  std::vector<std::uint8_t> capture_block(int x1, int y1, int x2, int y2) const {
    const int left = std::max(std::min(x1, x2), window.left);
    const int right = std::min(std::max(x1, x2), window.right);
    const int top = std::max(std::min(y1, y2), window.top);
    const int bottom = std::min(std::max(y1, y2), window.bottom);
    int width = std::max(right - left + 1, 0), height = std::max(bottom - top + 1, 0);
    if (width == 0 || height == 0) width = height = 0;
    std::vector<std::uint8_t> out(gfx::block_bytes(width, height), 0);
    out[0] = 2;
    out[2] = static_cast<std::uint8_t>(width);
    out[3] = static_cast<std::uint8_t>(width >> 8);
    out[4] = static_cast<std::uint8_t>(height);
    out[5] = static_cast<std::uint8_t>(height >> 8);
    const std::size_t row_bytes = static_cast<std::size_t>((width + 3) / 4);
    for (int r = 0; r < height; ++r)
      for (int i = 0; i < width; ++i)
        out[6 + static_cast<std::size_t>(r) * row_bytes + static_cast<std::size_t>(i / 4)] |=
            static_cast<std::uint8_t>(at(left + i, bottom - r) << (6 - 2 * (i % 4)));
    return out;
  }
};

class FastPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::enter_graphics_mode();
    // Noise in every byte, including the two gaps after each bank.
    for (auto& b : pc.machine().video) b = static_cast<std::uint8_t>(rng());
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) model.at(x, y) = pc::get_pixel(x, y);
    gaps = gap_bytes();
  }

  // The bytes after each bank's 8,000 that hold no pixel.
  std::vector<std::uint8_t> gap_bytes() const {
    std::vector<std::uint8_t> g;
    for (std::size_t bank : {std::size_t{0}, std::size_t{0x2000}})
      for (std::size_t i = bank + 8000; i < bank + 0x2000; ++i) g.push_back(pc.machine().video[i]);
    return g;
  }

  // Every pixel as the model has it, and the gaps untouched.
  ::testing::AssertionResult matches() const {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pc::get_pixel(x, y) != model.at(x, y))
          return ::testing::AssertionFailure()
                 << "pixel " << x << "," << y << " is " << int{pc::get_pixel(x, y)}
                 << ", the model has " << int{model.at(x, y)};
    if (gap_bytes() != gaps) return ::testing::AssertionFailure() << "a byte outside the pixels";
    return ::testing::AssertionSuccess();
  }

  // A coordinate: mostly on the screen or near it, sometimes far off it.
  int coordinate(int size) {
    switch (rng() % 8) {
      case 0:
        return static_cast<int>(rng() % 4000) - 2000;
      case 1:
        return rng() % 2 ? std::numeric_limits<int>::max() - static_cast<int>(rng() % 3)
                         : std::numeric_limits<int>::min() + static_cast<int>(rng() % 3);
      default:
        return static_cast<int>(rng() % static_cast<unsigned>(size + 40)) - 20;
    }
  }

  // A new drawing window, set the same way in the model; a refused one
  // leaves both as they were.
  void random_window() {
    int x1 = coordinate(kWidth), y1 = coordinate(kHeight);
    int x2 = coordinate(kWidth), y2 = coordinate(kHeight);
    if (rng() % 4 == 0) x1 = 0, y1 = 0, x2 = kWidth, y2 = kHeight;
    gfx::set_window(x1, y1, x2, y2);
    model.window = gfx::current_window();
  }

  int colour() {
    return rng() % 10 == 0 ? 4 + static_cast<int>(rng() % 6) : static_cast<int>(rng() % 4);
  }

  std::mt19937 rng{20240517};
  vt::InProcess pc;
  Model model;
  std::vector<std::uint8_t> gaps;
};

TEST_F(FastPaths, RectanglesAndWindowFillsDrawWhatThePixelModelDraws) {
  for (int round = 0; round < 600; ++round) {
    if (round % 5 == 0) random_window();
    const int x1 = coordinate(kWidth), y1 = coordinate(kHeight);
    const int x2 = coordinate(kWidth), y2 = coordinate(kHeight);
    const int c = colour();
    if (round % 11 == 0) {
      gfx::fill_window(c);
      model.fill_rectangle(model.window.left, model.window.top, model.window.right,
                           model.window.bottom, c);
    } else {
      gfx::fill_rectangle(x1, y1, x2, y2, c);
      model.fill_rectangle(std::clamp(x1, -5, kWidth + 5), std::clamp(y1, -5, kHeight + 5),
                           std::clamp(x2, -5, kWidth + 5), std::clamp(y2, -5, kHeight + 5), c);
    }
    ASSERT_TRUE(matches()) << "round " << round << ": (" << x1 << "," << y1 << ")-(" << x2 << ","
                           << y2 << ") colour " << c;
  }
}

TEST_F(FastPaths, LinesDrawWhatThePixelModelDraws) {
  for (int round = 0; round < 1500; ++round) {
    if (round % 7 == 0) random_window();
    int x1 = coordinate(kWidth), y1 = coordinate(kHeight);
    int x2 = coordinate(kWidth), y2 = coordinate(kHeight);
    // The model walks every step: keep its lines to a few thousand pixels.
    auto near = [&](int v, int size) { return std::clamp(v, -3000, size + 3000); };
    x1 = near(x1, kWidth), x2 = near(x2, kWidth), y1 = near(y1, kHeight), y2 = near(y2, kHeight);
    switch (round % 4) {
      case 0:
        y2 = y1;  // horizontal
        break;
      case 1:
        x2 = x1;  // vertical
        break;
      default:
        break;
    }
    const int c = colour();
    gfx::draw_line(x1, y1, x2, y2, c);
    model.draw_line(x1, y1, x2, y2, c);
    ASSERT_TRUE(matches()) << "round " << round << ": (" << x1 << "," << y1 << ")-(" << x2 << ","
                           << y2 << ") colour " << c;
  }
}

TEST_F(FastPaths, BlocksCapturedAndDrawnAsThePixelModelDoes) {
  for (int round = 0; round < 800; ++round) {
    if (round % 3 == 0) random_window();
    const int x1 = static_cast<int>(rng() % 360) - 20, y1 = static_cast<int>(rng() % 240) - 20;
    const int x2 = x1 + static_cast<int>(rng() % 90) - 20,
              y2 = y1 + static_cast<int>(rng() % 60) - 20;
    std::vector<std::uint8_t> block(gfx::block_bytes(kWidth, kHeight), 0xEE);
    gfx::capture_block(block, x1, y1, x2, y2);
    const std::vector<std::uint8_t> expected = model.capture_block(x1, y1, x2, y2);
    block.resize(expected.size());
    ASSERT_EQ(block, expected) << "capture (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";

    // Drawn somewhere else, sometimes cut short of the rows it promises.
    if (rng() % 4 == 0 && block.size() > 6) block.resize(block.size() - rng() % (block.size() - 6));
    const int x = static_cast<int>(rng() % 400) - 40, y = static_cast<int>(rng() % 280) - 40;
    gfx::draw_block(block, x, y);
    if (block.size() >= 6) model.draw_block(block, x, y);
    ASSERT_TRUE(matches()) << "round " << round << ": block " << x1 << "," << y1 << " drawn at "
                           << x << "," << y;
  }
}

// The console's characters on the graphics screen: the glyph in colour
// (attribute AND 3), every other pixel of the cell 0.
TEST_F(FastPaths, GlyphsDrawTheirCellPixelByPixel) {
  pc::console_init();
  for (int round = 0; round < 400; ++round) {
    const int column = 1 + static_cast<int>(rng() % 40), row = 1 + static_cast<int>(rng() % 25);
    if (column == 40 && row == 25) continue;  // the screen would scroll
    const auto ch = static_cast<std::uint8_t>(32 + rng() % 224);
    const auto attr = static_cast<std::uint8_t>(rng());
    pc::goto_xy(column, row);
    pc::set_text_attr(attr);
    pc::write_char(ch);
    const pc::Glyph& g = pc::kRomFont[ch];
    for (int line = 0; line < 8; ++line)
      for (int i = 0; i < 8; ++i)
        model.at((column - 1) * 8 + i, (row - 1) * 8 + line) =
            (g[static_cast<std::size_t>(line)] & (0x80 >> i)) ? (attr & 3) : 0;
    ASSERT_TRUE(matches()) << "round " << round << ": " << int{ch} << " at " << column << ","
                           << row;
  }
}

// The frame of a graphics screen pixel by pixel: the palette's colour of each
// mode-4 pixel value; in mode 6 the foreground for each set bit.
TEST_F(FastPaths, FramesOfTheGraphicsModesShowEveryPixelsColour) {
  for (std::uint8_t colour_select : {std::uint8_t{0x00}, std::uint8_t{0x1B}, std::uint8_t{0x35}}) {
    pc::machine().colour_select = colour_select;
    host::Frame f;
    host::render_frame(pc::display(), f);
    const auto colours = host::mode4_colours(colour_select, pc::machine().mode_control);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(f.at(x, y), pc::kColourRgb[colours[pc::get_pixel(x, y)]]) << x << "," << y;
  }
  pc::machine().video_mode = 6;
  pc::machine().colour_select = 0x0D;
  host::Frame f;
  host::render_frame(pc::display(), f);
  ASSERT_EQ(f.width, 640);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool on = (pc::machine().video[pc::line_offset(y) + static_cast<std::size_t>(x / 8)] &
                       (0x80 >> (x % 8))) != 0;
      ASSERT_EQ(f.at(x, y), on ? pc::kColourRgb[0x0D] : pc::kColourRgb[0]) << x << "," << y;
    }
}

}  // namespace
