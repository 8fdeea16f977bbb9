// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics layer on the emulated CGA: mode entry and colours, the drawing
// window, Bresenham lines, rectangles and image blocks. In-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "gfx/graphics.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/in_process.h"

namespace {

using Point = std::pair<int, int>;
using Points = std::set<Point>;

// A machine in mode 4 with a clear screen and the whole screen as window.
struct Screen {
  // The machine is built before the constructor body runs, so mode entry already has one to work
  // on.
  vt::InProcess pc;
  Screen() { gfx::enter_graphics_mode(); }

  // Reads back the whole screen and keeps the pixels that are not colour 0. Drawing in colour 0
  // does not show up here, and the set does not tell colours 1 to 3 apart, so tests that care
  // about the colour read pixel() as well.
  Points set_pixels() const {
    Points p;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (pc.pixel(x, y) != 0) p.insert({x, y});
    return p;
  }
  // Returns a copy of the video memory, so a snapshot keeps its bytes while drawing goes on.
  std::array<std::uint8_t, pc::kVideoBytes> video() const { return pc.machine().video; }
};

// Every pixel a distinct-looking pattern value, so that copies are checked bit for bit.
void draw_pattern() {
  // The product term matters. Without it a step one right and one up adds 7 - 3 = 4, which the
  // mask drops, so a copy displaced that way would still match.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      pc::put_pixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3 + (x * y) / 5) & 3));
}

TEST(GraphicsMode, EnterClearsMemoryAndResetsColoursAndWindow) {
  vt::InProcess pc;
  // Memory, colour select and window all get values unlike those of a fresh mode entry, so the
  // checks below depend on mode entry resetting them.
  for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i) pc::video_write(i, 0xA5);
  pc::bios_colour_select(0, 0x1F);
  pc::bios_colour_select(1, 1);
  gfx::set_window(10, 10, 20, 20);

  gfx::enter_graphics_mode();

  EXPECT_EQ(pc.machine().video_mode, 4);
  EXPECT_TRUE(std::all_of(pc.machine().video.begin(), pc.machine().video.end(),
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(pc.machine().colour_select, 0);
  // Window edges are inclusive, so the whole 320 x 200 screen ends at 319 and 199.
  gfx::Window w = gfx::current_window();
  EXPECT_EQ(w.left, 0);
  EXPECT_EQ(w.top, 0);
  EXPECT_EQ(w.right, 319);
  EXPECT_EQ(w.bottom, 199);
}

TEST(GraphicsMode, PaletteAndBackgroundShareTheColourSelectValue) {
  Screen s;
  struct Case {
    int palette;
    int background;
    std::uint8_t colour_select;
  };
  // bits 0-3 background, bit 4 intensity, bit 5 palette set
  for (Case c : {Case{0, 0, 0x00}, Case{1, 0, 0x20}, Case{2, 0, 0x10}, Case{3, 0, 0x30},
                 Case{2, 5, 0x15}, Case{3, 15, 0x3F}, Case{1, 9, 0x29}}) {
    // Mode entry puts the colour select back to 0, so one case cannot leak into the next. Bit 0 of
    // the palette number goes to bit 5 and bit 1 to bit 4: palette 2 gives 0x10, and background 5
    // makes it 0x15.
    gfx::enter_graphics_mode();
    gfx::set_palette(c.palette);
    gfx::set_background_colour(c.background);
    EXPECT_EQ(s.pc.machine().colour_select, c.colour_select)
        << "palette " << c.palette << " background " << c.background;
    // The palette set after the background keeps the background.
    gfx::enter_graphics_mode();
    // Both orders must give the same value, so each setter has to change its own bits and leave
    // the other's alone.
    gfx::set_background_colour(c.background);
    gfx::set_palette(c.palette);
    EXPECT_EQ(s.pc.machine().colour_select, c.colour_select)
        << "background first, palette " << c.palette;
  }
}

TEST(GraphicsWindow, ClampedToTheScreenAndRefusedWhenEmpty) {
  Screen s;
  struct Case {
    std::array<int, 4> asked;
    std::array<int, 4> result;  // the window afterwards; starts as (5, 6, 100, 120)
  };
  // Equal edges are refused although edges are inclusive, so a window has at least two columns and
  // two rows. In the last case no screen column lies at 330 or beyond, so nothing is left after
  // clamping.
  const Case cases[] = {
      {{0, 0, 320, 200}, {0, 0, 319, 199}},      // the program's "whole screen"
      {{-5, -7, 50, 60}, {0, 0, 50, 60}},        // clamped on the left and top
      {{1, 181, 320, 200}, {1, 181, 319, 199}},  // the question band
      {{10, 10, 10, 20}, {5, 6, 100, 120}},      // left = right: refused
      {{10, 10, 20, 10}, {5, 6, 100, 120}},      // top = bottom: refused
      {{20, 10, 10, 20}, {5, 6, 100, 120}},      // reversed: refused
      {{330, 0, 400, 50}, {5, 6, 100, 120}},     // both beyond the right edge
  };
  for (const Case& c : cases) {
    // A refused request keeps the window that was there, so a known one is set before each case.
    gfx::set_window(5, 6, 100, 120);
    gfx::set_window(c.asked[0], c.asked[1], c.asked[2], c.asked[3]);
    gfx::Window w = gfx::current_window();
    EXPECT_EQ((std::array<int, 4>{w.left, w.top, w.right, w.bottom}), c.result)
        << c.asked[0] << "," << c.asked[1] << "," << c.asked[2] << "," << c.asked[3];
  }
}

TEST(GraphicsWindow, FillAndClearTouchOnlyTheWindow) {
  Screen s;
  // Inclusive edges make this 4 columns by 3 rows, 12 pixels.
  gfx::set_window(10, 20, 13, 22);
  gfx::fill_window(2);
  Points expected;
  for (int y = 20; y <= 22; ++y)
    for (int x = 10; x <= 13; ++x) expected.insert({x, y});
  EXPECT_EQ(s.set_pixels(), expected);
  // The pixel set only says that something other than 0 was drawn; this checks that it was colour
  // 2.
  EXPECT_EQ(s.pc.pixel(12, 21), 2);

  gfx::set_window(0, 0, 320, 200);
  gfx::fill_window(3);
  // A 2 x 2 window inside a screen full of 3s: clearing it must leave exactly four zero pixels,
  // counted below over the whole screen.
  gfx::set_window(11, 21, 12, 22);
  gfx::clear_window();
  gfx::set_window(0, 0, 320, 200);
  std::size_t zeros = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) zeros += s.pc.pixel(x, y) == 0;
  EXPECT_EQ(zeros, 4u);
  EXPECT_EQ(s.pc.pixel(11, 21), 0);
  EXPECT_EQ(s.pc.pixel(12, 22), 0);
}

TEST(GraphicsLine, BresenhamPixelsFromTheFirstPointBothEndsDrawn) {
  struct Case {
    const char* name;
    std::array<int, 4> ends;
    Points pixels;
  };
  // Each case lists the full pixel set, so a missing pixel and an extra one both fail. The sloping
  // cases meet no exact tie between two rows or columns, which is why the reversed lines can
  // expect the same pixels.
  const Case cases[] = {
      {"single point", {5, 5, 5, 5}, {{5, 5}}},
      {"horizontal", {3, 9, 6, 9}, {{3, 9}, {4, 9}, {5, 9}, {6, 9}}},
      {"vertical upward", {7, 4, 7, 1}, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}},
      {"shallow", {0, 0, 5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"shallow reversed", {5, 2, 0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"steep", {10, 10, 12, 15}, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}, {12, 15}}},
      {"steep reversed",
       {12, 15, 10, 10},
       {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}, {12, 15}}},
      {"rising to the right", {0, 5, 5, 3}, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}}},
      {"diagonal", {2, 2, 5, 5}, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {"anti-diagonal", {5, 0, 0, 5}, {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}}},
      {"clipped at the screen edge", {317, 199, 322, 199}, {{317, 199}, {318, 199}, {319, 199}}},
  };
  for (const Case& c : cases) {
    // A new screen for each case keeps the pixels of earlier lines out of the comparison.
    Screen s;
    gfx::draw_line(c.ends[0], c.ends[1], c.ends[2], c.ends[3], 3);
    EXPECT_EQ(s.set_pixels(), c.pixels) << c.name;
  }
}

TEST(GraphicsLine, LongLinesHaveOnePixelPerStepOfTheMajorAxis) {
  struct Case {
    std::array<int, 4> ends;
    bool x_major;
  };
  // At exactly 45 degrees both axes have one pixel per step, so the flag could be either value for
  // the fourth case.
  for (Case c :
       {Case{{0, 0, 319, 199}, true}, Case{{319, 0, 0, 199}, true}, Case{{10, 190, 60, 5}, false},
        Case{{0, 0, 100, 100}, true}, Case{{248, 10, 248, 1}, false}}) {
    Screen s;
    gfx::draw_line(c.ends[0], c.ends[1], c.ends[2], c.ends[3], 1);
    Points p = s.set_pixels();
    const int dx = std::abs(c.ends[2] - c.ends[0]);
    const int dy = std::abs(c.ends[3] - c.ends[1]);
    // Both ends are drawn, hence the + 1: from (10, 190) to (60, 5) the longer distance is 185,
    // which makes 186 pixels.
    EXPECT_EQ(p.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    EXPECT_TRUE(p.count({c.ends[0], c.ends[1]}));
    EXPECT_TRUE(p.count({c.ends[2], c.ends[3]}));
    // The set drops repeated coordinates, so it is as large as the pixel set only when no step
    // along the major axis holds two pixels.
    std::set<int> steps;
    for (const Point& q : p) steps.insert(c.x_major ? q.first : q.second);
    EXPECT_EQ(steps.size(), p.size()) << "two pixels on one step of the major axis";
  }
}

TEST(GraphicsLine, ClippedToTheWindow) {
  Screen s;
  gfx::set_window(10, 10, 20, 20);
  // Starts left of the window and ends right of it; the 11 pixels from x = 10 to x = 20 remain.
  gfx::draw_line(0, 15, 30, 15, 2);
  gfx::draw_line(15, 0, 15, 9, 2);  // wholly above the window
  Points expected;
  for (int x = 10; x <= 20; ++x) expected.insert({x, 15});
  EXPECT_EQ(s.set_pixels(), expected);
}

// Bresenham step by step over every pixel of the line, each kept when it
// lies in the window: what draw_line must draw, however it gets there.
Points reference_line(int x1, int y1, int x2, int y2, const gfx::Window& w) {
  Points p;
  long long x = x1, y = y1;
  // The ends are widened before subtracting, because the distance between two ints may not fit in
  // an int.
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  // On a tie x is the major axis; both coordinates then move on each step, so the choice does not
  // change the pixels.
  const bool x_major = dx >= dy;
  const long long major = x_major ? dx : dy;
  const long long minor = x_major ? dy : dx;
  // Decision value for the minor step, kept in whole numbers. For (0,0)-(5,2) it starts at 4 - 5 =
  // -1 and becomes 3 after the first pixel, so y moves after (1,0) and the next pixel is (2,1).
  long long d = 2 * minor - major;
  for (long long i = 0; i <= major; ++i) {
    // The walk goes on through points outside the window, so the decision value inside it is that
    // of the whole line. Testing before the casts means only coordinates within the window are
    // narrowed to int.
    if (x >= w.left && x <= w.right && y >= w.top && y <= w.bottom)
      p.insert({static_cast<int>(x), static_cast<int>(y)});
    // The comparison is strict: at d = 0 the line stays on its row or column. This makes direction
    // count, since (0,0)-(2,1) passes through (1,0) but (2,1)-(0,0) passes through (1,1).
    if (d > 0) {
      (x_major ? y : x) += x_major ? sy : sx;
      d -= 2 * major;
    }
    d += 2 * minor;
    (x_major ? x : y) += x_major ? sx : sy;
  }
  return p;
}

TEST(GraphicsLine, LinesReachingOffTheScreenDrawTheirPixelsInsideIt) {
  // Lines starting, ending or passing outside the screen and the window,
  // against the pixel-by-pixel walk.
  const std::array<gfx::Window, 3> windows = {
      gfx::Window{0, 0, 319, 199}, gfx::Window{1, 181, 319, 199}, gfx::Window{40, 30, 90, 150}};
  // A fixed seed gives the same lines on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken. The result lies in lo..hi, both included.
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  for (const gfx::Window& w : windows) {
    for (int n = 0; n < 150; ++n) {
      // Declarators are initialised from left to right, so the order of the draws is fixed. As
      // arguments of one function call the order would be unspecified and the lines could differ
      // between compilers.
      const int x1 = next(-700, 1000), y1 = next(-500, 700);
      const int x2 = next(-700, 1000), y2 = next(-500, 700);
      Screen s;
      gfx::set_window(w.left, w.top, w.right, w.bottom);
      gfx::draw_line(x1, y1, x2, y2, 2);
      // ASSERT ends the test at the first wrong line instead of reporting large pixel sets for the
      // rest.
      ASSERT_EQ(s.set_pixels(), reference_line(x1, y1, x2, y2, w))
          << x1 << "," << y1 << " - " << x2 << "," << y2 << " in " << w.left << "," << w.top << ","
          << w.right << "," << w.bottom;
    }
  }
}

TEST(GraphicsLine, EndsAtTheLimitsOfIntStillDrawTheScreenPart) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    std::array<int, 4> ends;
    Points pixels;
  };
  // The set anti stays empty on purpose. The distance from kMin to kMax is 2^32 - 1, too large for
  // an int and far too many steps for a pixel-by-pixel walk, so reference_line is not used here.
  Points row5, column7, diagonal, anti;
  for (int x = 0; x < 320; ++x) row5.insert({x, 5});
  for (int y = 0; y < 200; ++y) column7.insert({7, y});
  // x equals y along the whole line, so it leaves the screen at the bottom after 200 pixels, long
  // before column 319.
  for (int t = 0; t < 200; ++t) diagonal.insert({t, t});
  // The anti-diagonal from (kMax, kMin) has x + y = -1 all along: it passes
  // beside the screen without a pixel on it.
  const Case cases[] = {
      {"horizontal", {kMin, 5, kMax, 5}, row5},
      {"horizontal backwards", {kMax, 5, kMin, 5}, row5},
      {"vertical", {7, kMax, 7, kMin}, column7},
      {"diagonal through the corner", {kMin, kMin, kMax, kMax}, diagonal},
      {"diagonal backwards", {kMax, kMax, kMin, kMin}, diagonal},
      {"anti-diagonal beside the screen", {kMax, kMin, kMin, kMax}, anti},
  };
  for (const Case& c : cases) {
    Screen s;
    gfx::draw_line(c.ends[0], c.ends[1], c.ends[2], c.ends[3], 1);
    EXPECT_EQ(s.set_pixels(), c.pixels) << c.name;
  }
}

TEST(GraphicsRectangle, CornersInAnyOrderFillTheSameSolidRectangle) {
  Points expected;
  for (int y = 30; y <= 34; ++y)
    for (int x = 100; x <= 107; ++x) expected.insert({x, y});
  // The four ways to name two opposite corners. Both corners belong to the rectangle, which makes
  // it 8 x 5 pixels.
  for (std::array<int, 4> r : {std::array<int, 4>{100, 30, 107, 34},
                               {107, 34, 100, 30},
                               {100, 34, 107, 30},
                               {107, 30, 100, 34}}) {
    Screen s;
    gfx::fill_rectangle(r[0], r[1], r[2], r[3], 1);
    EXPECT_EQ(s.set_pixels(), expected) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
    EXPECT_EQ(s.pc.pixel(103, 32), 1);
  }
}

TEST(GraphicsRectangle, ClippedToTheWindowAndOverwrites) {
  Screen s;
  gfx::fill_window(3);
  gfx::set_window(0, 0, 50, 50);
  // The window cuts this to columns 40..50 and rows 45..50. The checks below look at both
  // remaining corners and at the pixels just beyond them.
  gfx::fill_rectangle(40, 45, 60, 70, 2);
  gfx::set_window(0, 0, 320, 200);
  EXPECT_EQ(s.pc.pixel(40, 45), 2);
  EXPECT_EQ(s.pc.pixel(50, 50), 2);
  EXPECT_EQ(s.pc.pixel(51, 50), 3);
  EXPECT_EQ(s.pc.pixel(50, 51), 3);
  EXPECT_EQ(s.pc.pixel(39, 45), 3);
  // Colour 0 is drawn like any other colour, so it wipes the screen that was filled with 3.
  gfx::fill_rectangle(0, 0, 319, 199, 0);
  EXPECT_TRUE(s.set_pixels().empty());
}

TEST(GraphicsColours, ColoursOutsideZeroToThreeChangeNoPixel) {
  for (int c : {4, 5, 6, 7, 8, 9, -1, 255}) {
    Screen s;
    // The pattern holds all four colours, so a write in any of them would change some pixels. On a
    // one-colour screen, a write in that same colour would go unnoticed.
    draw_pattern();
    const auto before = s.video();
    gfx::fill_window(c);
    gfx::fill_rectangle(0, 0, 319, 199, c);
    gfx::draw_line(0, 0, 319, 199, c);
    gfx::draw_line(5, 100, 300, 101, c);
    EXPECT_EQ(s.video(), before) << "colour " << c;
  }
}

TEST(GraphicsBlock, SizesAsTheCallersAllocateThem) {
  // Six header bytes, then four pixels to a byte with each row rounded up: 65 pixels need 17
  // bytes, and 6 + 37 * 17 = 635. For 211 pixels it is 53 bytes, and 6 + 43 * 53 = 2285.
  EXPECT_EQ(gfx::block_bytes(65, 37), 635u);
  EXPECT_EQ(gfx::block_bytes(211, 43), 2285u);

  Screen s;
  struct Case {
    std::array<int, 4> rect;
    int width, height;
  };
  for (Case c : {Case{{30, 40, 94, 76}, 65, 37}, Case{{55, 70, 265, 112}, 211, 43},
                 Case{{256, 0, 320, 36}, 64, 37},  // reaches x = 320: 64 wide
                 Case{{0, 190, 10, 200}, 11, 10}}) {
    // The fill byte marks what capture_block leaves alone, so bytes written past the block's end
    // can be seen.
    std::vector<std::uint8_t> block(4000, 0xEE);
    gfx::capture_block(block, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    // The header is three little-endian words: the value 2, the width and the height.
    EXPECT_EQ(block[0] | (block[1] << 8), 2);
    EXPECT_EQ(block[2] | (block[3] << 8), c.width);
    EXPECT_EQ(block[4] | (block[5] << 8), c.height);
    // The size follows from the clipped width and height, not from the rectangle asked for: rows
    // 190 to 200 give a height of 10.
    const std::size_t used = gfx::block_bytes(c.width, c.height);
    EXPECT_NE(block[used - 1], 0xEE);  // the last row byte is written (pixels 0, padding 0)
    EXPECT_TRUE(std::all_of(block.begin() + static_cast<std::ptrdiff_t>(used), block.end(),
                            [](std::uint8_t b) { return b == 0xEE; }))
        << "bytes written after the block";
  }
}

TEST(GraphicsBlock, ByteLayoutBottomRowFirstLeftmostPixelHigh) {
  Screen s;
  // A 6 x 2 block at (10, 20)-(15, 21).
  const std::uint8_t top[] = {1, 2, 3, 0, 1, 3};
  const std::uint8_t bottom[] = {3, 0, 0, 2, 2, 1};
  for (int i = 0; i < 6; ++i) {
    // The pixels are put directly instead of through the gfx drawing calls, so the byte layout is
    // tested on its own.
    pc::put_pixel(10 + i, 20, top[i]);
    pc::put_pixel(10 + i, 21, bottom[i]);
  }
  pc::put_pixel(16, 21, 3);  // just outside: must not appear in the padding
  std::vector<std::uint8_t> block(gfx::block_bytes(6, 2));
  gfx::capture_block(block, 10, 20, 15, 21);
  // Two bits per pixel, leftmost in the top bits: 3, 0, 0, 2 is 11 00 00 10 = 0xC2. The remaining
  // 2, 1 gives 10 01 and four zero padding bits, 0x90.
  const std::vector<std::uint8_t> expected = {2,    0,    6, 0, 2, 0,  // header
                                              0xC2, 0x90,              // bottom row: 3002 21..
                                              0x6C, 0x70};             // top row: 1230 13..
  EXPECT_EQ(block, expected);
}

TEST(GraphicsBlock, CaptureAndDrawAtLeftBottomRestoresTheRectangle) {
  Screen s;
  draw_pattern();
  const auto original = s.video();
  for (std::array<int, 4> r : {std::array<int, 4>{30, 40, 94, 76},
                               {55, 70, 265, 112},
                               {0, 0, 3, 0},
                               {255, 163, 319, 199}}) {
    // Inclusive corners: columns 30 to 94 are 65 pixels. The last rectangle starts at column 255,
    // which is not a multiple of 4, so its pixels are not aligned with the video bytes.
    std::vector<std::uint8_t> block(gfx::block_bytes(r[2] - r[0] + 1, r[3] - r[1] + 1));
    gfx::capture_block(block, r[0], r[1], r[2], r[3]);
    // Wiping the rectangle first makes draw_block do the work; otherwise the comparison would pass
    // even if it drew nothing.
    gfx::fill_rectangle(r[0], r[1], r[2], r[3], 0);
    // A block is placed by its lower-left corner, hence the left and bottom edges.
    gfx::draw_block(block, r[0], r[3]);
    EXPECT_EQ(s.video(), original) << r[0] << "," << r[1];
  }
}

TEST(GraphicsBlock, DrawMovesTheBlockAndClipsToTheWindow) {
  Screen s;
  gfx::fill_rectangle(0, 0, 4, 2, 2);
  // One differing corner pixel shows whether the block is drawn the right way up and the right way
  // round.
  pc::put_pixel(0, 2, 1);  // lower-left pixel
  std::vector<std::uint8_t> block(gfx::block_bytes(5, 3));
  gfx::capture_block(block, 0, 0, 4, 2);
  gfx::clear_window();

  gfx::set_window(100, 0, 102, 199);
  gfx::draw_block(block, 99, 50);  // lower-left at (99, 50): columns 99..103, rows 48..50
  gfx::set_window(0, 0, 320, 200);
  Points expected;
  for (int y = 48; y <= 50; ++y)
    for (int x = 100; x <= 102; ++x) expected.insert({x, y});
  EXPECT_EQ(s.set_pixels(), expected);
  // The colour 1 pixel falls on column 99 and is clipped, so column 100 shows the block's second
  // pixel, not its first.
  EXPECT_EQ(s.pc.pixel(100, 50), 2);

  gfx::clear_window();
  // The block covers columns 317..321 and rows -1..1, of which three columns and two rows are on
  // the screen: six pixels.
  gfx::draw_block(block, 317, 1);  // runs past the right and top edges
  EXPECT_EQ(s.pc.pixel(317, 1), 1);
  EXPECT_EQ(s.pc.pixel(319, 0), 2);
  EXPECT_EQ(s.set_pixels().size(), 6u);
}

TEST(GraphicsBlock, CaptureIntoATooSmallBlockWritesNothing) {
  Screen s;
  draw_pattern();
  // One byte less than the 635 that 65 x 37 needs. The call is refused as a whole, header
  // included.
  std::vector<std::uint8_t> block(634, 0x5A);
  gfx::capture_block(block, 30, 40, 94, 76);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0x5A; }));
  // Too small even for the six header bytes.
  std::vector<std::uint8_t> tiny(3, 0x5A);
  gfx::capture_block(tiny, 0, 0, 0, 0);
  EXPECT_EQ(tiny, std::vector<std::uint8_t>(3, 0x5A));
}

TEST(GraphicsBlock, CaptureStoresOnlyThePartInsideTheWindow) {
  Screen s;
  draw_pattern();
  gfx::set_window(50, 50, 60, 55);
  std::vector<std::uint8_t> block(gfx::block_bytes(65, 37), 0);
  // The window leaves columns 50..60 and rows 50..55, so the header must say 11 x 6 although 65 x
  // 37 was asked for.
  gfx::capture_block(block, 40, 40, 104, 76);
  EXPECT_EQ(block[2] | (block[3] << 8), 11);
  EXPECT_EQ(block[4] | (block[5] << 8), 6);
  // Its bottom-left pixel is (50, 55).
  EXPECT_EQ(block[6] >> 6, s.pc.pixel(50, 55));
}

TEST(GraphicsBlock, DrawNeverReadsPastTheBlockItIsGiven) {
  Screen s;
  gfx::fill_window(3);
  std::vector<std::uint8_t> full(gfx::block_bytes(65, 37));
  gfx::capture_block(full, 0, 0, 64, 36);
  gfx::clear_window();

  // Header promises 37 rows of 17 bytes; the block holds 10 rows and a half.
  std::vector<std::uint8_t> short_block(full.begin(), full.begin() + 6 + 10 * 17 + 8);
  gfx::draw_block(short_block, 0, 36);
  // Rows are stored from the bottom up, so the ten whole rows land on y = 36 down to 27. The
  // incomplete eleventh row is not drawn at all.
  Points expected;
  for (int y = 27; y <= 36; ++y)
    for (int x = 0; x <= 64; ++x) expected.insert({x, y});
  EXPECT_EQ(s.set_pixels(), expected);

  // Blocks without a header or without rows draw nothing.
  gfx::clear_window();
  for (std::size_t n : {0u, 1u, 5u, 6u}) {
    std::vector<std::uint8_t> b(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    gfx::draw_block(b, 10, 10);
  }
  // Width 0 and height 9 with two data bytes behind the header: a block without columns draws
  // nothing either.
  const std::vector<std::uint8_t> zero_width = {2, 0, 0, 0, 9, 0, 0xFF, 0xFF};
  gfx::draw_block(zero_width, 10, 10);
  EXPECT_TRUE(s.set_pixels().empty());
}

}  // namespace
