// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering the emulated screen to pixels: mode 4 palettes, text colours,
// blink, cursor and the display-enable bit.
#include <gtest/gtest.h>

#include "host/display/render.h"
#include "pc/font.h"
#include "pc/machine.h"

namespace {

using host::kCgaPalette;

// Packed as 0xRRGGBB, the form Frame::at and Frame::rgb are compared in. A dark gun is 0xAA, and
// the bright colours add 0x55 to all three.
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGreen = 0x00AA00, kCyan = 0x00AAAA,
                        kRed = 0xAA0000, kMagenta = 0xAA00AA, kBrown = 0xAA5500,
                        kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555, kLightGreen = 0x55FF55,
                        kLightCyan = 0x55FFFF, kLightRed = 0xFF5555, kLightMagenta = 0xFF55FF,
                        kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

pc::Machine mode4_machine(std::uint8_t colour_select) {
  pc::Machine m;
  m.video_mode = 4;
  m.mode_control = 0x0A;
  m.colour_select = colour_select;
  // Pixels 0..3 at x 0..3 of line 0, pixel value 3 at x 4 of line 1 (odd bank).
  m.video[0] = 0x1B;
  m.video[0x2000] = 0xC0;
  return m;
}

// A plain dark red plus green would be 0xAAAA00; entry 6 has its green halved, while its bright
// partner, entry 14, is an ordinary yellow.
TEST(Render, CgaPaletteHasTheMonitorsBrown) {
  EXPECT_EQ(kCgaPalette[6], kBrown);
  EXPECT_EQ(kCgaPalette[14], kYellow);
  EXPECT_EQ(kCgaPalette[8], kDarkGrey);
}

TEST(Render, Mode4PaletteSetsIntensityAndBackground) {
  struct Case {
    std::uint8_t colour_select;
    std::uint32_t rgb[4];
  };
  // Bits 0-3 of the colour select give the background, bit 4 the intensity of the other three
  // colours, bit 5 their palette. 0x2F is thus background 15 (white) with cyan, magenta and light
  // grey left dark; 0x18 is background 8 with the bright green set.
  const Case cases[] = {
      {0x00, {kBlack, kGreen, kRed, kBrown}},
      {0x10, {kBlack, kLightGreen, kLightRed, kYellow}},
      {0x20, {kBlack, kCyan, kMagenta, kLightGrey}},
      {0x30, {kBlack, kLightCyan, kLightMagenta, kWhite}},
      {0x01, {kBlue, kGreen, kRed, kBrown}},
      {0x2F, {kWhite, kCyan, kMagenta, kLightGrey}},
      {0x18, {kDarkGrey, kLightGreen, kLightRed, kYellow}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.colour_select));
    pc::Machine m = mode4_machine(c.colour_select);
    host::Frame f;
    host::render_frame(m, f);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(f.at(x, 0), c.rgb[x]) << "pixel value " << x;
    EXPECT_EQ(f.at(0, 1), c.rgb[3]);  // odd lines come from the second bank
    EXPECT_EQ(f.at(1, 1), c.rgb[0]);
    EXPECT_EQ(f.at(319, 199), c.rgb[0]);
  }
}

TEST(Render, ColourBurstOffGivesTheThirdPalette) {
  pc::Machine m = mode4_machine(0x00);
  // 0x0E is 0x0A with bit 2 added. That bit overrides the palette bit: colour select 0x00 alone
  // would give green, red and brown.
  m.mode_control = 0x0E;
  host::Frame f;
  host::render_frame(m, f);
  EXPECT_EQ(f.at(1, 0), kCyan);
  EXPECT_EQ(f.at(2, 0), kRed);
  EXPECT_EQ(f.at(3, 0), kLightGrey);
}

TEST(Render, DisplayDisabledIsBlack) {
  // 0x3F asks for a white background, so a renderer that ignored the cleared enable bit (bit 3 of
  // the mode control) could not pass by accident.
  pc::Machine m = mode4_machine(0x3F);
  m.mode_control = 0x02;
  host::Frame f;
  host::render_frame(m, f);
  // ASSERT stops at the first wrong pixel instead of reporting thousands.
  for (std::uint32_t p : f.rgb) ASSERT_EQ(p, kBlack);

  pc::Machine t;  // text mode 3, a visible character, display off
  t.video[0] = 'A';
  t.video[1] = 0x1F;
  // 0x21 is text mode 3's 0x29 without bit 3. The frame is reused, so its width must also change
  // from 320 to 640.
  t.mode_control = 0x21;
  host::render_frame(t, f);
  EXPECT_EQ(f.width, 640);
  for (std::uint32_t p : f.rgb) ASSERT_EQ(p, kBlack);
}

// Pixel (x, y) of cell (col, row) of a text screen is the glyph's bit.
bool glyph_bit(std::uint8_t ch, int x, int y) {
  return (pc::kRomFont[ch][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
}

// A failing ASSERT here returns from this helper only; the calling test goes on with its next
// cell.
void expect_cell(const host::Frame& f, int col, int row, std::uint8_t ch, std::uint32_t fg,
                 std::uint32_t bg) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(f.at(col * 8 + x, row * 8 + y), glyph_bit(ch, x, y) ? fg : bg)
          << "cell " << col << "," << row << " pixel " << x << "," << y;
}

TEST(Render, TextCellsTakeColoursFromTheAttribute) {
  pc::Machine m;
  m.video_mode = 1;  // 40 x 25
  // 0x28 keeps display enable and blink (bits 3 and 5) and leaves out bit 0, the 80-column clock.
  m.mode_control = 0x28;
  m.cursor_start = 0x20;  // hidden
  auto cell = [&](int col, int row, std::uint8_t ch, std::uint8_t attr) {
    // A cell is a character byte followed by its attribute. Cell (39, 24) is number 999, so its
    // bytes are 1998 and 1999.
    std::size_t o = static_cast<std::size_t>((row * 40 + col) * 2);
    m.video[o] = ch;
    m.video[o + 1] = attr;
  };
  cell(0, 0, 'A', 0x1E);     // yellow on blue
  cell(39, 24, 0x80, 0x4F);  // alef, white on red, last cell
  cell(5, 3, 'x', 0x70);     // black on light grey
  host::Frame f;
  host::render_frame(m, f);
  ASSERT_EQ(f.width, 320);
  expect_cell(f, 0, 0, 'A', kYellow, kBlue);
  expect_cell(f, 39, 24, 0x80, kWhite, kRed);
  expect_cell(f, 5, 3, 'x', kBlack, kLightGrey);
  expect_cell(f, 1, 0, 0, kBlack, kBlack);
}

TEST(Render, BlinkHidesCharactersOrGivesBrightBackgrounds) {
  pc::Machine m;  // mode 3, blink enabled (0x29)
  m.cursor_start = 0x20;
  m.video[0] = 'B';
  // 0x9E splits into bit 7 (blink), background 1 and foreground 14.
  m.video[1] = 0x9E;  // blinking yellow on blue
  m.video[2] = 'C';
  m.video[3] = 0x1E;  // steady
  host::Frame f;
  host::render_frame(m, f, {.blink_on = true, .cursor_on = false});
  expect_cell(f, 0, 0, 'B', kYellow, kBlue);
  host::render_frame(m, f, {.blink_on = false, .cursor_on = false});
  expect_cell(f, 0, 0, 0, kYellow, kBlue);  // hidden: all background
  expect_cell(f, 1, 0, 'C', kYellow, kBlue);

  // 0x29 without bit 5. The same attribute now has background 8 + 1 = 9, and the blink phase no
  // longer hides the character.
  m.mode_control = 0x09;  // blink off: bit 7 is background intensity
  host::render_frame(m, f, {.blink_on = false, .cursor_on = false});
  expect_cell(f, 0, 0, 'B', kYellow, kCgaPalette[9]);
}

TEST(Render, CursorIsDrawnOnItsScanLinesWhenVisible) {
  pc::Machine m;
  m.video_mode = 3;
  // The cursor's column and row count from 1, memory from 0: the cell's bytes start at 164 and its
  // pixels at (16, 8).
  std::size_t o = static_cast<std::size_t>((1 * 80 + 2) * 2);  // column 3, row 2
  m.video[o] = ' ';
  m.video[o + 1] = 0x4E;  // yellow on red
  m.cursor_column = 3;
  m.cursor_row = 2;
  m.cursor_start = 6;
  m.cursor_end = 7;
  host::Frame f;
  host::render_frame(m, f, {.blink_on = true, .cursor_on = true});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(f.at(16 + x, 8 + y), y >= 6 ? kYellow : kRed) << x << "," << y;

  host::render_frame(m, f, {.blink_on = true, .cursor_on = false});
  EXPECT_EQ(f.at(16, 15), kRed);

  m.cursor_start = 0x26;  // shape hidden
  host::render_frame(m, f, {.blink_on = true, .cursor_on = true});
  EXPECT_EQ(f.at(16, 15), kRed);

  m.cursor_start = 0;  // full block
  host::render_frame(m, f, {.blink_on = true, .cursor_on = true});
  EXPECT_EQ(f.at(16, 8), kYellow);
  EXPECT_EQ(f.at(23, 15), kYellow);
  EXPECT_EQ(f.at(24, 15), kBlack);  // the next cell is untouched
}

TEST(Render, ScaleToTheDisplayShape) {
  host::Frame f;
  f.width = 2;
  f.height = 1;
  // The values are labels rather than colours; each source pixel must fill a block 2 wide and 3
  // high, unmixed.
  f.rgb = {1, 2};
  host::Frame s = host::scale_frame(f, 4, 3);
  ASSERT_EQ(s.rgb.size(), 12u);
  EXPECT_EQ(s.at(0, 0), 1u);
  EXPECT_EQ(s.at(1, 2), 1u);
  EXPECT_EQ(s.at(2, 0), 2u);
  EXPECT_EQ(s.at(3, 2), 2u);
}

}  // namespace
