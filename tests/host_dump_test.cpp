// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON screen dump: text read back from the screen in text and graphics
// modes, attributes, cursor, clock, video bytes.
#include <gtest/gtest.h>

#include "host/files/dump.h"
#include "pc/console.h"
#include "pc/font.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

// Draws code `ch` into graphics cell (column, row) (0-based) in pixel value v.
void draw_glyph(int column, int row, std::uint8_t ch, std::uint8_t v) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = pc::kRomFont[ch][static_cast<std::size_t>(y)] & (0x80 >> x);
      pc::put_pixel(column * 8 + x, row * 8 + y, on ? v : 0);
    }
}

TEST(Dump, GraphicsCellsReadBackAsTheirCharacters) {
  vt::InProcess pc("");
  pc::bios_set_mode(4);
  // Through the console: Latin, Hebrew, digits, in colours 3 and 1.
  pc::text_colour(15);
  pc::goto_xy(1, 1);
  pc::write_text(pc::cp862("Az 9"));
  pc::goto_xy(10, 3);
  pc::write_text(pc::cp862("םולש"));
  pc::text_colour(5);
  // The last cell of the screen would scroll it, so the arrow goes just before it.
  pc::goto_xy(39, 25);
  pc::write_char(24);
  EXPECT_EQ(pc.row(1).substr(0, 6), "Az 9  ");
  EXPECT_EQ(pc.row(3).substr(9, 8), "םולש");
  EXPECT_EQ(pc.row(25).substr(38), "↑ ");
  EXPECT_EQ(pc.row(25).size(), 39u + std::string("↑").size());
  EXPECT_EQ(pc.row(2), std::string(40, ' '));

  // Drawn straight into memory, the colour does not matter, only the shape.
  draw_glyph(5, 10, 'Q', 2);
  draw_glyph(6, 10, 0x9A, 1);  // tav
  EXPECT_EQ(pc.row(11).substr(5, 1), "Q");
  EXPECT_EQ(pc.row(11).substr(6, 2), "ת");
}

TEST(Dump, GraphicsNoiseReadsAsQuestionMark) {
  vt::InProcess pc("");
  pc::bios_set_mode(4);
  draw_glyph(0, 0, 'A', 3);
  pc::put_pixel(7, 7, 1);                                   // 'A' with one stray pixel
  pc::put_pixel(8 + 3, 4, 2);                               // a single dot
  for (int y = 0; y < 5; ++y) pc::put_pixel(16 + 2, y, 1);  // part of a line
  draw_glyph(3, 0, 'B', 3);
  draw_glyph(4, 0, 'B', 3);
  for (int y = 0; y < 8; ++y)  // 'B' in inverse video is no glyph
    for (int x = 32; x < 40; ++x) pc::put_pixel(x, y, pc::get_pixel(x, y) ? 0 : 3);
  int line_row = 0;  // the row of the font's single horizontal line
  while (line_row < 7 && pc::kRomFont[196][static_cast<std::size_t>(line_row)] != 0xFF) ++line_row;
  for (int x = 40; x < 48; ++x) pc::put_pixel(x, line_row, 1);  // a whole line is the box glyph
  for (int y = 0; y < 8; ++y)                                   // a filled cell is the full block
    for (int x = 48; x < 56; ++x) pc::put_pixel(x, y, 2);
  EXPECT_EQ(pc.row(1), "???B?─█" + std::string(33, ' '));
  EXPECT_EQ(pc.dump()["attrs"].size(), 0u);
}

TEST(Dump, TextModeRowsAttributesAndCursor) {
  vt::InProcess pc("", "09:08:07");
  pc::text_mode(1);
  pc::set_text_attr(0x1E);
  pc::goto_xy(1, 1);
  pc::write_text(pc::cp862("Hi אב"));
  pc::machine().video[2 * 10] = 0;     // code 0 is a blank
  pc::machine().video[2 * 11] = 25;    // down arrow
  pc::machine().video[2 * 12] = 0xB3;  // box drawing
  pc::goto_xy(7, 4);
  pc::delay_ms(1234);
  nlohmann::json d = pc.dump();
  EXPECT_EQ(d["mode"], 1);
  ASSERT_EQ(d["text"].size(), 25u);
  EXPECT_EQ(d["text"][0].get<std::string>().substr(0, 19), "Hi אב      ↓│");
  ASSERT_EQ(d["attrs"].size(), 25u);
  std::string attrs = d["attrs"][0].get<std::string>();
  EXPECT_EQ(attrs.size(), 80u);
  EXPECT_EQ(attrs.substr(0, 10), "1e1e1e1e1e");
  EXPECT_EQ(d["cursor"]["column"], 7);
  EXPECT_EQ(d["cursor"]["row"], 4);
  EXPECT_EQ(d["cursor"]["visible"], true);  // the standard cursor of a mode set
  EXPECT_EQ(d["clock"], "09:08:08.234");
  EXPECT_EQ(d["colour_select"], pc::machine().colour_select);
  EXPECT_EQ(d["mode_control"], pc::machine().mode_control);
  pc::bios_set_cursor_shape(0x20, 0);  // bit 5 switches it off
  EXPECT_EQ(pc.dump()["cursor"]["visible"], false);
  pc::bios_set_cursor_shape(6, 7);
  pc::bios_set_mode(4);  // the graphics screen shows no cursor
  EXPECT_EQ(pc.dump()["cursor"]["visible"], false);
}

TEST(Dump, VideoRoundTripsThroughBase64) {
  vt::InProcess pc("");
  pc::bios_set_mode(4);
  for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i)
    pc::video_write(i, static_cast<std::uint8_t>(i * 7 + (i >> 8)));
  nlohmann::json d = pc.dump();
  std::vector<std::uint8_t> video = vt::dump_video(d);
  ASSERT_EQ(video.size(), pc::kVideoBytes);
  for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i)
    ASSERT_EQ(video[i], pc::machine().video[i]) << i;
  for (int y : {0, 1, 99, 199})
    for (int x : {0, 1, 2, 3, 157, 319})
      EXPECT_EQ(vt::dump_pixel(d, x, y), pc::get_pixel(x, y)) << x << "," << y;
}

TEST(Dump, ClockAndBase64Formats) {
  EXPECT_EQ(host::format_clock(0), "00:00:00.000");
  EXPECT_EQ(host::format_clock(86'399'999), "23:59:59.999");
  EXPECT_EQ(host::format_clock(86'400'000 + 61'001), "00:01:01.001");
  const std::uint8_t bytes[] = {'M', 'a', 'n'};
  EXPECT_EQ(host::base64_encode(bytes, 3), "TWFu");
  EXPECT_EQ(host::base64_encode(bytes, 2), "TWE=");
  EXPECT_EQ(host::base64_encode(bytes, 1), "TQ==");
}

}  // namespace
