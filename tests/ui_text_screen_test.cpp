// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen layer: texts, attribute runs, frames, filled areas and saved
// areas written straight into text video memory. In-process.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "pc/console.h"
#include "pc/font.h"
#include "pc/machine.h"
#include "pc/text.h"
#include "pc/video.h"
#include "support/in_process.h"
#include "ui/text_screen.h"

namespace {

using Video = std::array<std::uint8_t, pc::kVideoBytes>;

// A machine in a colour text mode, the layer started on it.
struct TextScreen {
  vt::InProcess pc;
  explicit TextScreen(std::uint8_t mode = 3) {
    pc::text_mode(mode);
    ui::init_text_screen();
  }
  const Video& video() const { return pc.machine().video; }
  int columns() const { return pc::text_columns(pc.machine().video_mode); }
  std::uint8_t ch(int column, int row) const {
    return video()[static_cast<std::size_t>(((row - 1) * columns() + column - 1) * 2)];
  }
  std::uint8_t attr(int column, int row) const { return pc.attr(column, row); }
  // Every cell a different character and attribute.
  void scribble(int seed = 0) {
    for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i)
      pc::video_write(
          i, static_cast<std::uint8_t>((i * 37 + static_cast<std::uint32_t>(seed)) & 0xFF));
  }
};

pc::Text text(const char* s) {
  return pc::Text(s);
}

TEST(TextScreenSegment, ChosenFromTheStartMode) {
  TextScreen s;
  EXPECT_FALSE(ui::mono_screen());
  EXPECT_EQ(ui::video_segment(), 0xB800);

  s.pc.machine().console_start_mode = 7;
  ui::init_text_screen();
  EXPECT_TRUE(ui::mono_screen());
  EXPECT_EQ(ui::video_segment(), 0xB000);
  // The colour adapter has no memory at the monochrome segment.
  const Video before = s.video();
  ui::put_text(text("abc"), 1, 1, 0x0F);
  ui::fill_area(1, 1, 80, 25, 4);
  EXPECT_EQ(s.video(), before);

  s.pc.machine().console_start_mode = 3;
  ui::init_text_screen();
  EXPECT_FALSE(ui::mono_screen());
}

TEST(TextScreenPutText, StrideFollowsTheConsoleMode) {
  struct Case {
    std::uint8_t mode;
    std::size_t row2_offset;
  };
  for (Case c : {Case{1, 80}, Case{3, 160}}) {
    TextScreen s(c.mode);
    ui::put_text(text("Hi"), 1, 2, 0x4E);
    EXPECT_EQ(s.video()[c.row2_offset], 'H');
    EXPECT_EQ(s.video()[c.row2_offset + 1], 0x4E);
    EXPECT_EQ(s.video()[c.row2_offset + 2], 'i');
    EXPECT_EQ(s.video()[c.row2_offset + 3], 0x4E);
    ui::put_text(text("x"), 7, 3, 0x70);
    EXPECT_EQ(s.video()[2 * c.row2_offset + 12], 'x');
  }
}

TEST(TextScreenPutText, RunsOnIntoTheNextRowAndLeavesTheConsoleAlone) {
  struct Case {
    std::uint8_t mode;
    int column;
  };
  for (Case c : {Case{3, 79}, Case{1, 39}}) {
    TextScreen s(c.mode);
    pc::set_text_attr(0x17);
    pc::goto_xy(5, 6);
    ui::put_text(text("abc"), c.column, 4, 0x1F);
    EXPECT_EQ(s.ch(c.column, 4), 'a');
    EXPECT_EQ(s.ch(c.column + 1, 4), 'b');
    EXPECT_EQ(s.ch(1, 5), 'c');
    EXPECT_EQ(s.attr(1, 5), 0x1F);
    EXPECT_EQ(s.ch(2, 5), 0x20);
    EXPECT_EQ(pc::text_attr(), 0x17);
    EXPECT_EQ(pc::where_x(), 5);
    EXPECT_EQ(pc::where_y(), 6);
  }
}

TEST(TextScreenPutText, EmptyTextAndWritesOffTheScreenChangeNothingOutsideVideoMemory) {
  TextScreen s;
  s.scribble();
  const Video before = s.video();
  ui::put_text(pc::Text(), 10, 10, 0x0F);
  ui::put_text(text("abc"), 1, 0, 0x0F);  // the row before the screen
  ui::put_text(text("abc"), -5, -3, 0x0F);
  ui::put_text(text("abc"), 1, 200, 0x0F);  // past video memory
  ui::paint_attr(1, -1, 5, 0x0F);
  EXPECT_EQ(s.video(), before);

  // A long text at the last cell reaches the end of video memory and stops there.
  ui::put_text(pc::Text(std::string(255, 'z')), 80, 102, 0x0F);  // offset 16,318
  EXPECT_EQ(s.video()[16318], 'z');
  EXPECT_EQ(s.video()[16382], 'z');
  EXPECT_EQ(s.video()[0], before[0]);
}

TEST(TextScreenPaintAttr, ChangesOnlyAttributes) {
  TextScreen s;
  ui::put_text(text("menu item"), 10, 8, 0x0F);
  const Video before = s.video();
  ui::paint_attr(10, 8, 0, 0x30);
  ui::paint_attr(10, 8, -3, 0x30);
  EXPECT_EQ(s.video(), before);

  ui::paint_attr(10, 8, 4, 0x30);
  for (int c = 10; c <= 13; ++c) {
    EXPECT_EQ(s.attr(c, 8), 0x30);
    EXPECT_EQ(s.ch(c, 8), before[static_cast<std::size_t>((7 * 80 + c - 1) * 2)]);
  }
  EXPECT_EQ(s.attr(14, 8), 0x0F);
  EXPECT_EQ(s.attr(9, 8), 0x07);
}

TEST(TextScreenSnow, WritesWaitForTheRetraceAndStillEnd) {
  TextScreen s;
  pc::set_check_snow(true);
  const std::uint32_t reads = s.pc.machine().status_reads;
  ui::put_text(text("snow"), 1, 1, 0x0F);
  ui::paint_attr(1, 1, 4, 0x30);
  EXPECT_GT(s.pc.machine().status_reads, reads);
  EXPECT_EQ(s.ch(4, 1), 'w');
  EXPECT_EQ(s.attr(4, 1), 0x30);

  pc::set_check_snow(false);
  const std::uint32_t quiet = s.pc.machine().status_reads;
  ui::put_text(text("snow"), 1, 2, 0x0F);
  EXPECT_EQ(s.pc.machine().status_reads, quiet);
}

// The status port alternates bit 0 on every read and bit 3 every second
// read (reads 0, 1, 2, 3 give 0x00, 0x01, 0x08, 0x09), so the reads one
// snow-free cell costs tell the steps of the wait apart: a vertical retrace
// writes at once; otherwise a horizontal retrace in progress is let end and
// the write waits for the next retrace of either kind.
TEST(TextScreenSnow, OneCellWaitsAsTheRetraceBitsSay) {
  struct Case {
    std::uint32_t phase, reads;
  };
  for (Case c : {Case{0, 4}, Case{1, 3}, Case{2, 1}, Case{3, 1}}) {
    for (bool attribute_only : {false, true}) {
      TextScreen s;
      pc::set_check_snow(true);
      s.pc.machine().status_reads = c.phase;
      if (attribute_only)
        ui::paint_attr(5, 5, 1, 0x30);
      else
        ui::put_text(text("x"), 5, 5, 0x0F);
      EXPECT_EQ(s.pc.machine().status_reads - c.phase, c.reads)
          << "phase " << c.phase << (attribute_only ? " paint_attr" : " put_text");
    }
  }
}

// The frame as rows of characters (0 for cells not written).
std::vector<std::string> frame_rows(const TextScreen& s, int x1, int y1, int x2, int y2) {
  std::vector<std::string> rows;
  for (int r = y1; r <= y2; ++r) {
    std::string line;
    for (int c = x1; c <= x2; ++c) {
      switch (s.ch(c, r)) {
        case 201:
        case 218:
          line += 'A';
          break;  // top-left
        case 200:
        case 192:
          line += 'B';
          break;  // bottom-left
        case 187:
        case 191:
          line += 'C';
          break;  // top-right
        case 188:
        case 217:
          line += 'D';
          break;  // bottom-right
        case 205:
        case 196:
          line += '-';
          break;
        case 186:
        case 179:
          line += '|';
          break;
        case 0:
          line += '.';
          break;
        default:
          line += '?';
      }
    }
    rows.push_back(line);
  }
  return rows;
}

TEST(TextScreenFrame, PiecesOfBothStyles) {
  struct Case {
    std::array<int, 4> rect;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{3, 2, 7, 5}, {"A---C", "|...|", "|...|", "B---D"}},
      {{3, 2, 4, 4}, {"AC", "||", "BD"}},    // x2 = x1 + 1: corners and verticals
      {{3, 2, 8, 3}, {"A----C", "B----D"}},  // y2 = y1 + 1: no verticals
  };
  for (bool double_line : {true, false}) {
    for (const Case& c : cases) {
      TextScreen s;
      for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i) pc::video_write(i, 0);
      ui::draw_frame(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 0x0E,
                     double_line ? ui::FrameLine::kDouble : ui::FrameLine::kSingle);
      EXPECT_EQ(frame_rows(s, c.rect[0], c.rect[1], c.rect[2], c.rect[3]), c.rows);
      EXPECT_EQ(s.ch(c.rect[0], c.rect[1]), double_line ? 201 : 218);
      EXPECT_EQ(s.ch(c.rect[2], c.rect[3]), double_line ? 188 : 217);
      EXPECT_EQ(s.attr(c.rect[0], c.rect[1]), 0x0E);
      EXPECT_EQ(s.attr(c.rect[0] + 1, c.rect[3]), 0x0E);
      // Nothing outside the rectangle.
      EXPECT_EQ(s.ch(c.rect[2] + 1, c.rect[1]), 0);
      EXPECT_EQ(s.ch(c.rect[0], c.rect[3] + 1), 0);
    }
  }
}

TEST(TextScreenFrame, AppliesTheTextColourRuleToTheConsoleAttribute) {
  struct Case {
    std::uint8_t before, attr, after;
  };
  for (Case c : {Case{0x20, 0x4E, 0xAE}, Case{0x07, 0x0E, 0x0E}, Case{0x9F, 0x0F, 0x1F},
                 Case{0x35, 0x30, 0xB0}}) {
    TextScreen s;
    pc::set_text_attr(c.before);
    ui::draw_frame(1, 23, 40, 25, c.attr, ui::FrameLine::kDouble);
    EXPECT_EQ(pc::text_attr(), c.after) << int{c.attr};
    EXPECT_EQ(s.attr(1, 23), c.attr);  // the cells get the attribute itself
  }
}

TEST(TextScreenFrame, ConsoleFrameTakesTheConsoleAttributeAndEndsAfterTheLastPiece) {
  TextScreen s(1);
  pc::set_text_attr(0x17);
  ui::draw_frame_console(5, 3, 12, 6, 14, ui::FrameLine::kSingle);
  EXPECT_EQ(frame_rows(s, 5, 3, 12, 6),
            (std::vector<std::string>{"A------C", "|??????|", "|??????|", "B------D"}));
  EXPECT_EQ(s.attr(5, 3), 0x1E);
  EXPECT_EQ(s.attr(12, 6), 0x1E);
  EXPECT_EQ(s.attr(6, 4), 0x07);  // the inside is not touched
  EXPECT_EQ(pc::text_attr(), 0x1E);
  EXPECT_EQ(pc::where_x(), 12);
  EXPECT_EQ(pc::where_y(), 6);
}

TEST(TextScreenFrame, ConsoleFrameDrawsGlyphsOnTheGraphicsScreen) {
  vt::InProcess pc;
  pc::bios_set_mode(4);
  ui::draw_frame_console(2, 1, 4, 3, 15, ui::FrameLine::kDouble);
  // Each piece is its glyph in pixel value 3 (colour 15); the inside stays 0.
  const int codes[3][3] = {{201, 205, 187}, {186, 0, 186}, {200, 205, 188}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const pc::Glyph& g = pc::kRomFont[static_cast<std::size_t>(codes[row][col])];
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool on = codes[row][col] != 0 && ((g[static_cast<std::size_t>(y)] >> (7 - x)) & 1);
          EXPECT_EQ(pc.pixel((col + 1) * 8 + x, row * 8 + y), on ? 3 : 0)
              << "cell " << col + 2 << "," << row + 1;
        }
      }
    }
  }
  for (int y = 0; y < 24; ++y) EXPECT_EQ(pc.pixel(3, y), 0);  // column 1 untouched
}

TEST(TextScreenFill, BlanksWithTheBackgroundColourAtMostEightyColumns) {
  TextScreen s;
  s.scribble();
  ui::fill_area(5, 1, 100, 2, 4);
  for (int r = 1; r <= 2; ++r) {
    for (int c = 5; c <= 80; ++c) {
      EXPECT_EQ(s.ch(c, r), ' ');
      EXPECT_EQ(s.attr(c, r), 0x40);
    }
  }
  // 80 blanks from column 5 run on to column 4 of the next row, no further.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.attr(c, 2), 0x40);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.attr(c, 3), 0x40);
  EXPECT_NE(s.attr(5, 3), 0x40);
  EXPECT_NE(s.attr(4, 1), 0x40);

  const Video before = s.video();
  ui::fill_area(5, 6, 4, 9, 4);   // x2 < x1
  ui::fill_area(5, 9, 10, 8, 4);  // y2 < y1
  EXPECT_EQ(s.video(), before);

  ui::fill_area(2, 10, 3, 10, 23);  // colour x 16, low 8 bits
  EXPECT_EQ(s.attr(2, 10), 0x70);
  EXPECT_EQ(s.attr(4, 10), before[static_cast<std::size_t>((9 * 80 + 3) * 2 + 1)]);
}

TEST(TextScreenArea, Bytes) {
  struct Case {
    std::array<int, 4> rect;
    std::int16_t bytes;
  };
  for (Case c : {Case{{1, 23, 40, 25}, 244}, Case{{1, 23, 80, 25}, 484}, Case{{1, 1, 80, 25}, 4004},
                 Case{{10, 10, 30, 15}, 256}, Case{{5, 5, 5, 5}, 6}}) {
    EXPECT_EQ(ui::area_bytes(c.rect[0], c.rect[1], c.rect[2], c.rect[3]), c.bytes);
  }
}

TEST(TextScreenArea, SaveWritesTheHeaderAndTheCellsRowByRow) {
  TextScreen s(1);
  ui::put_text(text("ab"), 3, 4, 0x12);
  ui::put_text(text("cd"), 3, 5, 0x34);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(ui::area_bytes(3, 4, 4, 5)));
  ui::save_area(3, 4, 4, 5, block);
  EXPECT_EQ(block,
            (std::vector<std::uint8_t>{2, 0, 2, 0, 'a', 0x12, 'b', 0x12, 'c', 0x34, 'd', 0x34}));
}

// The direct writes take their stride from the console's mode (40 columns
// for modes 0 and 1), the area copies from the BIOS mode (40 for mode 1
// only): in mode 0 the cell put_text places on row 3 is row 2 for save_area.
TEST(TextScreenArea, StrideOfTheCopiesComesFromTheBiosMode) {
  TextScreen s(0);
  ui::put_text(text("q"), 1, 3, 0x5A);
  EXPECT_EQ(s.video()[160], 'q');
  std::vector<std::uint8_t> block(static_cast<std::size_t>(ui::area_bytes(1, 2, 1, 2)));
  ui::save_area(1, 2, 1, 2, block);
  EXPECT_EQ(block, (std::vector<std::uint8_t>{1, 0, 1, 0, 'q', 0x5A}));
  block[4] = 'r';
  ui::restore_area(block, 1, 2);
  EXPECT_EQ(s.video()[160], 'r');
}

TEST(TextScreenArea, SaveAndRestoreAtTheSameCornerLeavesTheScreenAsItWas) {
  struct Case {
    std::uint8_t mode;
    std::array<int, 4> rect;
  };
  for (Case c : {Case{1, {1, 23, 40, 25}}, Case{3, {1, 23, 80, 25}}, Case{3, {10, 10, 30, 15}},
                 Case{1, {1, 1, 40, 25}}, Case{3, {80, 1, 80, 25}}}) {
    TextScreen s(c.mode);
    s.scribble(c.mode);
    const Video before = s.video();
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(ui::area_bytes(c.rect[0], c.rect[1], c.rect[2], c.rect[3])));
    ui::save_area(c.rect[0], c.rect[1], c.rect[2], c.rect[3], block);
    ui::fill_area(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 4);
    ui::draw_frame(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 0x4E, ui::FrameLine::kDouble);
    EXPECT_NE(s.video(), before);
    ui::restore_area(block, c.rect[0], c.rect[1]);
    EXPECT_EQ(s.video(), before) << "mode " << int{c.mode} << " at " << c.rect[0] << ","
                                 << c.rect[1];
  }
}

TEST(TextScreenArea, RestoreElsewhereMovesTheCells) {
  TextScreen s;
  ui::put_text(text("xy"), 1, 1, 0x21);
  ui::put_text(text("zw"), 1, 2, 0x43);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(ui::area_bytes(1, 1, 2, 2)));
  ui::save_area(1, 1, 2, 2, block);
  ui::restore_area(block, 50, 20);
  EXPECT_EQ(s.ch(50, 20), 'x');
  EXPECT_EQ(s.ch(51, 20), 'y');
  EXPECT_EQ(s.ch(50, 21), 'z');
  EXPECT_EQ(s.attr(51, 21), 0x43);
}

TEST(TextScreenArea, BlocksTooSmallOrDamagedStayWithinTheirBytes) {
  TextScreen s;
  s.scribble();
  const Video before = s.video();
  // A save into too small a block writes nothing.
  std::vector<std::uint8_t> small(10, 0x99);
  ui::save_area(1, 1, 80, 25, small);
  EXPECT_EQ(small, std::vector<std::uint8_t>(10, 0x99));

  // A header promising more than the block holds restores only what is there.
  std::vector<std::uint8_t> damaged = {80, 0, 25, 0, 'q', 0x70, 'r', 0x71, 's'};
  ui::restore_area(damaged, 1, 1);
  Video expected = before;  // 80 cells make a row: no whole row held, nothing written
  EXPECT_EQ(s.video(), expected);
  std::vector<std::uint8_t> one_row = {2, 0, 25, 0, 'q', 0x70, 'r', 0x71, 's'};
  ui::restore_area(one_row, 1, 1);
  expected[0] = 'q';
  expected[1] = 0x70;
  expected[2] = 'r';
  expected[3] = 0x71;
  EXPECT_EQ(s.video(), expected);
  ui::restore_area(std::vector<std::uint8_t>{1, 0}, 1, 1);
  ui::restore_area(std::vector<std::uint8_t>{0, 0, 5, 0, 1, 2}, 1, 1);
  EXPECT_EQ(s.video(), expected);
}

// Saving waits for a vertical retrace before every row when the BIOS mode
// number is odd; restoring waits before the first row, and before every
// further row unless the mode is 1. A wait costs one to three status reads.
TEST(TextScreenArea, RetraceWaitsFollowTheBiosMode) {
  struct Case {
    std::uint8_t mode;
    bool save_waits_every_row;
    bool restore_waits_every_row;
  };
  constexpr std::uint32_t kRows = 6;
  for (Case c : {Case{1, true, false}, Case{3, true, true}, Case{2, false, true}}) {
    TextScreen s(c.mode);
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(ui::area_bytes(2, 3, 9, 3 + kRows - 1)));
    std::uint32_t before = s.pc.machine().status_reads;
    ui::save_area(2, 3, 9, 3 + kRows - 1, block);
    const std::uint32_t save_reads = s.pc.machine().status_reads - before;
    before = s.pc.machine().status_reads;
    ui::restore_area(block, 2, 3);
    const std::uint32_t restore_reads = s.pc.machine().status_reads - before;
    if (c.save_waits_every_row)
      EXPECT_GE(save_reads, kRows) << "mode " << int{c.mode};
    else
      EXPECT_EQ(save_reads, 0u) << "mode " << int{c.mode};
    if (c.restore_waits_every_row) {
      EXPECT_GE(restore_reads, kRows) << "mode " << int{c.mode};
    } else {
      EXPECT_GE(restore_reads, 1u) << "mode " << int{c.mode};
      EXPECT_LE(restore_reads, 3u) << "mode " << int{c.mode};
    }
  }
}

// Coordinates and counts far beyond the screen: every write still lands in
// video memory, exactly where the cell arithmetic puts it, and the loops
// cover only the cells that can be there.
TEST(TextScreenLimits, HugeCountsAndFarCoordinatesStayInVideoMemory) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  {
    TextScreen s;
    s.scribble();
    const Video before = s.video();
    ui::paint_attr(1, 1, kMax, 0x30);  // every attribute byte of video memory
    for (std::size_t i = 0; i < pc::kVideoBytes; ++i)
      ASSERT_EQ(s.video()[i], i % 2 == 1 ? 0x30 : before[i]) << i;
    const Video painted = s.video();
    ui::paint_attr(kMin, kMin, kMax, 0x4F);  // ends long before the screen
    ui::paint_attr(kMax, kMax, kMax, 0x4F);  // starts long after it
    ui::paint_attr(3, 3, kMin, 0x4F);
    EXPECT_EQ(s.video(), painted);
  }
  {
    TextScreen s;
    s.scribble();
    ui::fill_area(1, kMin, 80, kMax, kMax);  // 80 blanks on every row there is
    for (std::size_t i = 0; i < pc::kVideoBytes; ++i)
      ASSERT_EQ(s.video()[i], i % 2 == 1 ? 0xF0 : ' ') << i;
    const Video filled = s.video();
    ui::fill_area(kMin, 1, kMax, 25, 1);  // starts far before the screen
    ui::draw_frame(kMin, 1, kMax, 25, 0x0E, ui::FrameLine::kDouble);
    EXPECT_EQ(s.video(), filled);
    // Column kMax of a row far before the screen is a cell on it: one blank
    // on each row there, at the byte (row - 1) x 160 + (column - 1) x 2 names.
    ui::fill_area(kMax, kMin, kMax, kMax, 1);
    const long long phase = (static_cast<long long>(kMax) - 1) * 2 % 160;
    for (std::size_t i = 0; i < pc::kVideoBytes; ++i) {
      const bool hit = static_cast<long long>(i) % 160 == phase + 1;
      ASSERT_EQ(s.video()[i], hit ? 0x10 : filled[i]) << i;
    }
  }
  {
    // Only the two sides reach the screen: column 1 and column 80 of every row.
    TextScreen s;
    s.scribble();
    const Video before = s.video();
    ui::draw_frame(1, kMin, 80, kMax, 0x0E, ui::FrameLine::kDouble);
    for (std::size_t cell = 0; cell < pc::kVideoBytes / 2; ++cell) {
      const std::size_t column = cell % 80 + 1;
      const bool side = column == 1 || column == 80;
      ASSERT_EQ(s.video()[2 * cell], side ? 186 : before[2 * cell]) << cell;
      ASSERT_EQ(s.video()[2 * cell + 1], side ? 0x0E : before[2 * cell + 1]) << cell;
    }
  }
  {
    // Through the console: pieces whose cell the cursor cannot reach are not
    // written anywhere else; the sides on the 25 rows are.
    TextScreen s(1);
    for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i) pc::video_write(i, 0);
    ui::draw_frame_console(1, kMin, 10, kMax, 14, ui::FrameLine::kSingle);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 40; ++c) {
        const bool side = c == 1 || c == 10;
        ASSERT_EQ(s.ch(c, r), side ? 179 : 0) << c << "," << r;
      }
    }
    for (std::uint32_t i = 2000; i < pc::kVideoBytes; ++i) ASSERT_EQ(pc::video_read(i), 0) << i;
    for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i) pc::video_write(i, 0);
    ui::draw_frame_console(kMin, 3, kMax, 5, 14,
                           ui::FrameLine::kDouble);  // no piece on the screen at all
    ui::draw_frame_console(50, 3, 60, 5, 14, ui::FrameLine::kDouble);  // right of the 40 columns
    for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i) ASSERT_EQ(pc::video_read(i), 0) << i;
  }
}

TEST(TextScreenEnsure, SwitchesFromGraphicsToFortyColumnText) {
  vt::InProcess pc;
  pc::text_mode(3);
  ui::ensure_text_screen();
  EXPECT_EQ(pc.machine().video_mode, 3);  // a text mode stays
  for (std::uint8_t mode : {4, 5, 6}) {
    pc::bios_set_mode(mode);
    ui::ensure_text_screen();
    EXPECT_EQ(pc.machine().video_mode, 1);
    EXPECT_EQ(pc::console_mode(), 1);
  }
}

}  // namespace
