// SPDX-License-Identifier: GPL-3.0-or-later
// The window's record of the rows it shows: exact at a byte a pixel, so
// that a changed pixel is always found, whatever the frame's colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/display/render.h"
#include "host/display/shown_rows.h"

namespace {

using host::Frame;

Frame frame_of(int w, int h, std::uint32_t colour) {
  return Frame{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, colour)};
}

void set(Frame& f, int x, int y, std::uint32_t colour) {
  f.rgb[static_cast<std::size_t>(y) * f.width + x] = colour;
}

TEST(ShownRows, AKeptRowIsTheSameUntilAnyPixelOfItChanges) {
  host::ShownRows shown;
  Frame f = frame_of(320, 200, 0x000000);
  EXPECT_FALSE(shown.same(f, 0)) << "nothing kept yet";
  for (int x = 0; x < 320; ++x) set(f, x, 7, x % 2 ? 0x55FFFF : 0xFF55FF);
  shown.keep(f, 0, 200);
  for (int y : {0, 7, 199}) EXPECT_TRUE(shown.same(f, y)) << y;

  struct Change {
    const char* what;
    int x, y;
    std::uint32_t colour;
  };
  const Change changes[] = {
      {"first pixel to a colour kept elsewhere", 0, 7, 0x55FFFF},
      {"last pixel to a colour never seen", 319, 199, 0xAA5500},
      {"one bit of blue", 160, 100, 0x000001},
  };
  for (const Change& c : changes) {
    Frame g = f;
    set(g, c.x, c.y, c.colour);
    EXPECT_FALSE(shown.same(g, c.y)) << c.what;
    EXPECT_TRUE(shown.same(g, c.y == 0 ? 1 : 0)) << c.what << ": another row";
  }
  // Only the rows kept are the rows shown.
  Frame g = f;
  set(g, 5, 50, 0xFFFFFF);
  set(g, 5, 51, 0xFFFFFF);
  shown.keep(g, 50, 51);
  EXPECT_TRUE(shown.same(g, 50));
  EXPECT_FALSE(shown.same(g, 51));
}

TEST(ShownRows, AnotherSizeStartsAfreshAndTooManyColoursCountAsChanged) {
  host::ShownRows shown;
  const Frame narrow = frame_of(320, 200, 0x0000AA);
  shown.keep(narrow, 0, 200);
  const Frame wide = frame_of(640, 200, 0x0000AA);
  EXPECT_FALSE(shown.same(wide, 0));
  shown.keep(wide, 0, 200);
  EXPECT_TRUE(shown.same(wide, 0));
  EXPECT_FALSE(shown.same(narrow, 0));

  // A row of 300 colours: the table holds 256, so the row is never "same"
  // (it is drawn again each time rather than missed).
  Frame many = frame_of(320, 200, 0);
  for (int x = 0; x < 300; ++x) set(many, x, 3, static_cast<std::uint32_t>(x) * 0x010101u);
  shown.keep(many, 0, 200);
  EXPECT_FALSE(shown.same(many, 3));
  EXPECT_TRUE(shown.same(many, 4));
}

}  // namespace
