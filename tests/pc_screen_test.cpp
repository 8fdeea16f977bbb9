// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated display and console in-process: BIOS video services, the CGA
// ports, text and graphics output through the console, the keyboard buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/font.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

// A host with a virtual clock and a queue of keys; it counts what it is asked.
struct TestHost final : pc::Host {
  std::uint32_t clock = 0;
  std::deque<pc::KeyStroke> queued;
  int beeps = 0;
  int polls = 0;

  std::uint32_t time_of_day_ms() override { return clock % 86'400'000u; }
  void delay(std::uint32_t ms) override { clock += ms; }
  void poll_keys(pc::KeyPoll poll) override {
    ++polls;
    if (!queued.empty()) {
      pc::keyboard_push(queued.front().ch, queued.front().scan);
      queued.pop_front();
    } else if (poll == pc::KeyPoll::kWait) {
      pc::halt(3);
    }
  }
  void beep() override { ++beeps; }
};

class PcScreen : public ::testing::Test {
 protected:
  void SetUp() override { pc::reset_machine(&host); }
  void TearDown() override { pc::machine().host = nullptr; }

  static std::uint8_t cell_char(int column, int row, int columns) {
    return pc::machine().video[static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2)];
  }
  static std::uint8_t cell_attr(int column, int row, int columns) {
    return pc::machine()
        .video[static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2 + 1)];
  }
  // The characters of `count` cells from (column, row) as a string.
  static std::string cells(int column, int row, int count, int columns) {
    std::string s;
    for (int i = 0; i < count; ++i)
      s.push_back(static_cast<char>(cell_char(column + i, row, columns)));
    return s;
  }
  static void write(const std::string& s) { pc::write_text(pc::Text(s)); }
  // Fills every row of the screen straight in video memory with the
  // character pick(row), attribute 7.
  template <typename Pick>
  static void fill_rows(int columns, Pick pick) {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= columns; ++c) {
        auto o = static_cast<std::size_t>(((r - 1) * columns + c - 1) * 2);
        pc::machine().video[o] = static_cast<std::uint8_t>(pick(r));
        pc::machine().video[o + 1] = 0x07;
      }
  }

  TestHost host;
};

// --- BIOS video services and ports -------------------------------------------

TEST_F(PcScreen, ModeSetClearsMemoryAndSetsTheBiosState) {
  struct Case {
    std::uint8_t mode;
    std::uint8_t mode_control;
    std::uint8_t columns;
    bool graphics;
  };
  const Case cases[] = {
      {1, 0x28, 40, false}, {3, 0x29, 80, false}, {4, 0x0A, 40, true},
      {6, 0x1E, 80, true},  {7, 0x29, 80, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    pc::Machine& m = pc::machine();
    m.video.fill(0xAB);
    pc::bios_set_cursor_shape(0x20, 0x00);
    m.window_left = 5;
    m.window_right = 30;
    m.cursor_column = 12;
    m.cursor_row = 9;
    pc::bios_set_mode(c.mode);
    EXPECT_EQ(pc::bios_get_mode(), c.mode);
    EXPECT_EQ(pc::bios_data_byte(0x49), c.mode);
    EXPECT_EQ(pc::bios_data_byte(0x4A), c.columns);
    EXPECT_EQ(m.mode_control, c.mode_control);
    EXPECT_EQ(pc::bios_data_byte(0x65), c.mode_control);
    EXPECT_EQ(pc::bios_data_byte(0x66), m.colour_select);
    // The mode change puts back the standard cursor, even after it was hidden.
    EXPECT_EQ(m.cursor_start, c.mode == 7 ? 11 : 6);
    EXPECT_EQ(m.cursor_end, c.mode == 7 ? 12 : 7);
    // And it clears the cursor position: the top-left cell. The console's
    // window is not the BIOS's business.
    EXPECT_EQ(m.cursor_column, 1);
    EXPECT_EQ(m.cursor_row, 1);
    EXPECT_EQ(pc::bios_data_byte(0x50), 0);
    EXPECT_EQ(pc::bios_data_byte(0x51), 0);
    EXPECT_EQ(m.window_left, 5);
    EXPECT_EQ(m.window_right, 30);
    for (std::size_t i = 0; i < pc::kVideoBytes; ++i) {
      std::uint8_t expected = c.graphics ? 0 : (i % 2 == 0 ? 0x20 : 0x07);
      ASSERT_EQ(m.video[i], expected) << "offset " << i;
    }
  }
}

TEST_F(PcScreen, EquipmentWordSaysEightyColumnColour) {
  EXPECT_EQ(pc::bios_equipment() & 0x30, 0x20);
  EXPECT_EQ(pc::bios_data_byte(0x10), pc::bios_equipment() & 0xFF);
}

TEST_F(PcScreen, ColourSelectSetsItsBitsAndTheBiosCopy) {
  pc::bios_set_mode(4);
  pc::bios_colour_select(0, 0);
  pc::bios_colour_select(1, 0);
  EXPECT_EQ(pc::machine().colour_select, 0x00);  // what the graphics layer asks for

  struct Step {
    std::uint8_t bh, bl, expected;
  };
  const Step steps[] = {
      {1, 0x01, 0x20},  // palette set 1
      {0, 0x17, 0x37},  // background 7, intensity: bits 0-4 from BL, bit 5 kept
      {0, 0xE3, 0x23},  // bits 5-7 of BL do not reach bit 5
      {1, 0xFE, 0x03},  // only bit 0 of BL counts
      {1, 0x03, 0x23}, {0, 0x00, 0x20}, {2, 0xFF, 0x20},  // other BH values change nothing
  };
  for (const Step& s : steps) {
    pc::bios_colour_select(s.bh, s.bl);
    EXPECT_EQ(pc::machine().colour_select, s.expected) << int{s.bh} << " " << int{s.bl};
    EXPECT_EQ(pc::bios_data_byte(0x66), s.expected);
  }
}

TEST_F(PcScreen, PortsStoreModeControlAndColourSelect) {
  pc::bios_set_mode(4);
  pc::port_out(0x3D8, 0x02);
  EXPECT_EQ(pc::machine().mode_control, 0x02);
  pc::port_out(0x3D8, 0x0A);
  EXPECT_EQ(pc::machine().mode_control, 0x0A);
  pc::port_out(0x3D9, 0x31);
  EXPECT_EQ(pc::machine().colour_select, 0x31);
  EXPECT_EQ(pc::bios_data_byte(0x66), 0x31);
}

// Every wait the program makes on the status port (bit 0 or bit 3, set or
// clear) must end, from whatever read count it starts.
TEST_F(PcScreen, StatusPortBitsChangeSoEveryWaitEnds) {
  for (std::uint8_t bit : {std::uint8_t{0x01}, std::uint8_t{0x08}}) {
    for (bool want_set : {true, false}) {
      for (int start = 0; start < 8; ++start) {
        pc::machine().status_reads = static_cast<std::uint32_t>(start);
        int reads = 0;
        while (((pc::port_in(0x3DA) & bit) != 0) != want_set) {
          ASSERT_LT(++reads, 8) << "bit " << int{bit} << " never " << want_set;
        }
      }
    }
  }
}

TEST_F(PcScreen, VideoWritesNeverLeaveTheSixteenKilobytes) {
  pc::bios_set_mode(4);
  pc::Machine& m = pc::machine();
  pc::video_write(pc::kVideoBytes, 0x55);
  pc::video_write(0xFFFFFFFFu, 0x55);
  pc::far_write(0xB000, 0x10, 0x55);    // no memory for a monochrome adapter
  pc::far_write(0xB800, 0x3FFF, 0x77);  // the last byte
  EXPECT_EQ(m.video[0x3FFF], 0x77);
  pc::far_write(0xB800, 0x4001, 0x66);  // the adapter repeats its memory
  EXPECT_EQ(m.video[0x0001], 0x66);
  pc::far_write(0xB800, 0x10000, 0x99);  // beyond the adapter
  EXPECT_EQ(m.video_mode, 4);
  EXPECT_EQ(m.colour_select, 0x30);
  long nonzero =
      std::count_if(m.video.begin(), m.video.end(), [](std::uint8_t b) { return b != 0; });
  EXPECT_EQ(nonzero, 2);
  EXPECT_EQ(pc::video_read(pc::kVideoBytes), 0);
  EXPECT_EQ(pc::far_read(0xB800, 0x3FFF), 0x77);
}

// The bulk calls write exactly the part of their run that lies in the 16 KB,
// whatever the run's start and length, and read the rest as 0.
TEST_F(PcScreen, BulkVideoCallsAreClippedToTheSixteenKilobytes) {
  constexpr std::int64_t kEnd = static_cast<std::int64_t>(pc::kVideoBytes);
  struct Case {
    std::int64_t offset, count;
  };
  const Case cases[] = {
      {0, 10},        {100, 1},  {-5, 10},           {-10, 10},          {-1000, 20},
      {kEnd - 3, 10}, {kEnd, 4}, {kEnd + 500, 3},    {-3, kEnd + 6},     {0, kEnd},
      {5, 0},         {5, -7},   {INT64_MIN / 2, 9}, {INT64_MAX / 2, 9},
  };
  std::vector<std::uint8_t> bytes;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.count));
    auto in_memory = [&](std::int64_t i) { return i >= c.offset && i < c.offset + c.count; };
    pc::Machine& m = pc::machine();
    auto check = [&](auto expected) {
      for (std::int64_t i = 0; i < kEnd; ++i)
        ASSERT_EQ(m.video[static_cast<std::size_t>(i)], expected(i)) << "offset " << i;
    };
    const auto run = static_cast<std::size_t>(std::clamp<std::int64_t>(c.count, 0, kEnd + 100));

    m.video.fill(0x11);
    pc::video_fill(c.offset, c.count, 0xEE);
    check([&](std::int64_t i) { return in_memory(i) ? 0xEE : 0x11; });

    m.video.fill(0x11);
    bytes.assign(run, 0);
    for (std::size_t i = 0; i < run; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    pc::video_write_span(c.offset, bytes);
    check([&](std::int64_t i) {
      return in_memory(i) ? static_cast<std::uint8_t>((i - c.offset) * 7 + 1) : 0x11;
    });

    std::vector<std::uint8_t> back(run, 0xCC);
    pc::video_read_span(c.offset, back);
    for (std::size_t i = 0; i < run; ++i) {
      const std::int64_t at = c.offset + static_cast<std::int64_t>(i);
      ASSERT_EQ(back[i], at >= 0 && at < kEnd ? bytes[i] : 0) << "read " << i;
    }
  }
  // A masked write changes only its bits, and only inside the memory.
  pc::machine().video.fill(0x0F);
  pc::video_write_masked(7, 0x3C, 0xFF);
  pc::video_write_masked(-1, 0xFF, 0xFF);
  pc::video_write_masked(kEnd, 0xFF, 0xFF);
  EXPECT_EQ(pc::machine().video[7], 0x3F);
  EXPECT_EQ(std::count(pc::machine().video.begin(), pc::machine().video.end(), 0x0F),
            static_cast<long>(pc::kVideoBytes) - 1);
  EXPECT_EQ(pc::video_memory().data(), pc::machine().video.data());
}

// A wait on the status port ends when the bit comes, and gives up after its
// bound on a condition the port can never meet.
TEST_F(PcScreen, StatusWaitsEndAndAreBounded) {
  pc::machine().status_reads = 0;
  pc::wait_status(pc::kStatusVerticalRetrace, pc::StatusWait::kUntilSet);
  EXPECT_EQ(pc::machine().status_reads, 3u);  // reads 0, 1 and 2: bit 3 comes with the third
  pc::wait_status(pc::kStatusVerticalRetrace, pc::StatusWait::kUntilClear);
  EXPECT_EQ(pc::machine().status_reads, 5u);
  pc::machine().status_reads = 0;
  pc::wait_status(0, pc::StatusWait::kUntilSet);  // no bit can ever be set
  EXPECT_EQ(pc::machine().status_reads, static_cast<std::uint32_t>(pc::kMaxStatusReads));
  // Snow waits read the port as often as the waits written out read by read:
  // done during a vertical retrace, else past a horizontal one to the next.
  auto snow_wait_by_reads = [] {
    if (pc::port_in(pc::kStatusPort) & pc::kStatusVerticalRetrace) return;
    while (pc::port_in(pc::kStatusPort) & pc::kStatusHorizontalRetrace) {
    }
    while (!(pc::port_in(pc::kStatusPort) &
             (pc::kStatusHorizontalRetrace | pc::kStatusVerticalRetrace))) {
    }
  };
  for (std::uint32_t start = 0; start < 8; ++start) {
    for (int times : {0, 1, 2, 3, 7, 40}) {
      pc::machine().status_reads = start;
      for (int i = 0; i < times; ++i) snow_wait_by_reads();
      const std::uint32_t one_by_one = pc::machine().status_reads;
      pc::machine().status_reads = start;
      pc::wait_snow_free(times);
      EXPECT_EQ(pc::machine().status_reads, one_by_one) << "from " << start << ", " << times;
    }
  }
}

// The table of modes agrees with what the BIOS reports of each mode.
TEST_F(PcScreen, ModeTableMatchesTheBiosData) {
  for (int mode = 0; mode < 16; ++mode) {
    SCOPED_TRACE(mode);
    const pc::VideoMode v = pc::video_mode(static_cast<std::uint8_t>(mode));
    pc::bios_set_mode(static_cast<std::uint8_t>(mode));
    EXPECT_EQ(pc::bios_data_byte(0x4A), v.columns);
    EXPECT_EQ(pc::bios_data_byte(0x4C) | (pc::bios_data_byte(0x4D) << 8), v.regen_bytes);
    EXPECT_EQ(pc::bios_data_byte(0x65), v.mode_control);
    EXPECT_EQ(pc::is_graphics_mode(v.number), mode >= 4 && mode <= 6);
    EXPECT_EQ(v.width, v.columns * 8);
    EXPECT_EQ((v.mode_control & pc::kModeGraphics) != 0, v.graphics());
  }
}

TEST_F(PcScreen, PixelsLieInTheInterleavedBanks) {
  pc::bios_set_mode(4);
  pc::put_pixel(0, 0, 3);
  pc::put_pixel(5, 1, 2);
  pc::put_pixel(319, 199, 1);
  pc::put_pixel(320, 0, 3);
  pc::put_pixel(-1, 5, 3);
  pc::put_pixel(0, 200, 3);
  const auto& v = pc::machine().video;
  EXPECT_EQ(v[0], 0xC0);
  EXPECT_EQ(v[0x2000 + 1], 0x20);  // x 5 is the second pixel of byte 1: bits 5-4
  EXPECT_EQ(v[0x2000 + 80 * 99 + 79], 0x01);
  EXPECT_EQ(std::count_if(v.begin(), v.end(), [](std::uint8_t b) { return b != 0; }), 3);
  EXPECT_EQ(pc::get_pixel(5, 1), 2);
  EXPECT_EQ(pc::get_pixel(4, 1), 0);
  EXPECT_EQ(pc::get_pixel(400, 1), 0);
}

// --- Console in the text modes -------------------------------------------------

TEST_F(PcScreen, TextModeResetsWindowAndCursorAndKeepsTheAttribute) {
  pc::set_text_attr(0x1E);
  pc::set_window(3, 3, 10, 10);
  pc::text_mode(1);
  const pc::Machine& m = pc::machine();
  EXPECT_EQ(pc::console_mode(), 1);
  EXPECT_EQ(m.video_mode, 1);
  EXPECT_EQ(m.window_left, 1);
  EXPECT_EQ(m.window_top, 1);
  EXPECT_EQ(m.window_right, 40);
  EXPECT_EQ(m.window_bottom, 25);
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 1);
  EXPECT_EQ(pc::text_attr(), 0x1E);
  pc::text_mode(3);
  EXPECT_EQ(m.window_right, 80);
}

TEST_F(PcScreen, CharactersLandAtTheStrideOfTheMode) {
  for (auto [mode, columns] : {std::pair{std::uint8_t{1}, 40}, std::pair{std::uint8_t{3}, 80}}) {
    SCOPED_TRACE(columns);
    pc::text_mode(mode);
    pc::set_text_attr(0x4E);
    pc::goto_xy(1, 2);
    write("AB");
    const auto& v = pc::machine().video;
    std::size_t row2 = static_cast<std::size_t>(columns) * 2;
    EXPECT_EQ(v[row2], 'A');
    EXPECT_EQ(v[row2 + 1], 0x4E);
    EXPECT_EQ(v[row2 + 2], 'B');
    EXPECT_EQ(v[row2 + 3], 0x4E);
    EXPECT_EQ(pc::where_x(), 3);
    // The last column of a row wraps to the first of the next.
    pc::goto_xy(columns, 5);
    write("XY");
    EXPECT_EQ(cell_char(columns, 5, columns), 'X');
    EXPECT_EQ(cell_char(1, 6, columns), 'Y');
    EXPECT_EQ(pc::where_x(), 2);
    EXPECT_EQ(pc::where_y(), 6);
  }
}

TEST_F(PcScreen, WindowWrapsAndScrollsInsideItself) {
  pc::text_mode(3);
  pc::set_text_attr(0x07);
  fill_rows(80, [](int r) { return 'a' + r % 26; });
  pc::set_window(5, 3, 8, 5);  // 4 columns, 3 rows
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 1);
  pc::set_text_attr(0x1F);
  write("0123456789AB");  // fills the window; the last character scrolls it
  EXPECT_EQ(cells(5, 3, 4, 80), "4567");
  EXPECT_EQ(cells(5, 4, 4, 80), "89AB");
  EXPECT_EQ(cells(5, 5, 4, 80), "    ");
  EXPECT_EQ(cell_attr(5, 5, 80), 0x1F);  // the new line is blank in the current attribute
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 3);
  // Outside the window nothing moved.
  EXPECT_EQ(cells(1, 3, 4, 80), "dddd");
  EXPECT_EQ(cells(9, 5, 4, 80), "ffff");
  EXPECT_EQ(cells(5, 2, 4, 80), "cccc");
  EXPECT_EQ(cells(5, 6, 4, 80), "gggg");
  EXPECT_EQ(cell_attr(9, 4, 80), 0x07);
}

TEST_F(PcScreen, ControlCharactersMoveTheCursorWithinTheWindow) {
  pc::text_mode(3);
  pc::set_window(11, 5, 30, 10);
  pc::goto_xy(4, 2);
  write("\x08\x08\x08\x08\x08");  // backspace stops at the window's left edge
  EXPECT_EQ(pc::where_x(), 1);
  write("xyz\r");
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 2);
  write("ab\n");  // line feed keeps the column
  EXPECT_EQ(pc::where_x(), 3);
  EXPECT_EQ(pc::where_y(), 3);
  EXPECT_EQ(cells(11, 6, 3, 80), "abz");
  // A line feed on the window's bottom row scrolls the window.
  pc::goto_xy(1, 6);
  write("q\n");
  EXPECT_EQ(pc::where_y(), 6);
  EXPECT_EQ(cell_char(11, 9, 80), 'q');
  EXPECT_EQ(cell_char(11, 10, 80), ' ');
}

TEST_F(PcScreen, BellBeepsAndWritesNothing) {
  pc::text_mode(1);
  pc::goto_xy(7, 7);
  auto before = pc::machine().video;
  pc::write_char(7);
  pc::write_char(7);
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(pc::machine().beeps, 2u);
  EXPECT_EQ(pc::machine().video, before);
  EXPECT_EQ(pc::where_x(), 7);
  EXPECT_EQ(pc::where_y(), 7);
}

TEST_F(PcScreen, InsertAndDeleteLineActInsideTheWindowAtTheCursorRow) {
  pc::text_mode(1);
  fill_rows(40, [](int r) { return 'A' + r % 26; });
  pc::set_window(3, 4, 6, 8);  // rows 4 (E) to 8 (I)
  pc::set_text_attr(0x30);
  pc::goto_xy(2, 2);  // row 5
  pc::insert_line();
  EXPECT_EQ(cells(3, 4, 4, 40), "EEEE");
  EXPECT_EQ(cells(3, 5, 4, 40), "    ");
  EXPECT_EQ(cell_attr(3, 5, 40), 0x30);
  EXPECT_EQ(cells(3, 6, 4, 40), "FFFF");
  EXPECT_EQ(cells(3, 8, 4, 40), "HHHH");  // I fell out of the window
  EXPECT_EQ(cells(3, 9, 4, 40), "JJJJ");  // below the window: untouched
  EXPECT_EQ(cells(1, 5, 2, 40), "FF");    // beside the window: untouched
  EXPECT_EQ(cells(7, 5, 2, 40), "FF");
  EXPECT_EQ(pc::where_x(), 2);
  EXPECT_EQ(pc::where_y(), 2);

  pc::goto_xy(1, 1);
  pc::delete_line();
  EXPECT_EQ(cells(3, 4, 4, 40), "    ");
  EXPECT_EQ(cells(3, 5, 4, 40), "FFFF");
  EXPECT_EQ(cells(3, 7, 4, 40), "HHHH");
  EXPECT_EQ(cells(3, 8, 4, 40), "    ");
  EXPECT_EQ(cells(3, 3, 4, 40), "DDDD");
}

TEST_F(PcScreen, ClearScreenAndClearToEndOfLineStayInTheWindow) {
  pc::text_mode(3);
  fill_rows(80, [](int) { return '#'; });
  pc::set_window(10, 10, 20, 12);
  pc::set_text_attr(0x17);
  pc::goto_xy(5, 2);
  pc::clear_to_end_of_line();
  EXPECT_EQ(cells(10, 11, 4, 80), "####");
  EXPECT_EQ(cells(14, 11, 7, 80), "       ");
  EXPECT_EQ(cell_char(21, 11, 80), '#');
  EXPECT_EQ(pc::where_x(), 5);
  pc::clear_screen();
  for (int r = 10; r <= 12; ++r) EXPECT_EQ(cells(10, r, 11, 80), std::string(11, ' '));
  EXPECT_EQ(cell_attr(20, 12, 80), 0x17);
  EXPECT_EQ(cell_char(9, 10, 80), '#');
  EXPECT_EQ(cell_char(21, 12, 80), '#');
  EXPECT_EQ(cell_char(10, 13, 80), '#');
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 1);
  EXPECT_EQ(pc::machine().cursor_column, 10);
}

TEST_F(PcScreen, WindowAndCursorRequestsOutsideTheScreenAreIgnored) {
  pc::text_mode(1);
  pc::set_window(2, 2, 39, 24);
  pc::set_window(1, 1, 41, 25);  // wider than 40 columns
  pc::set_window(5, 5, 4, 10);
  pc::set_window(0, 1, 10, 10);
  const pc::Machine& m = pc::machine();
  EXPECT_EQ(m.window_left, 2);
  EXPECT_EQ(m.window_right, 39);
  pc::goto_xy(3, 4);
  pc::goto_xy(39, 1);  // column 40 of the screen is outside the window
  pc::goto_xy(0, 1);
  pc::goto_xy(1, 24);
  EXPECT_EQ(pc::where_x(), 3);
  EXPECT_EQ(pc::where_y(), 4);
  EXPECT_EQ(m.cursor_column, 4);
  EXPECT_EQ(m.cursor_row, 5);
}

TEST_F(PcScreen, TextColourRule) {
  struct Case {
    std::uint8_t before;
    int colour;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x17, 14, 0x1E}, {0x17, 30, 0x9E}, {0x9E, 3, 0x13}, {0x4E, 0x4E, 0xCE}, {0x70, 16, 0xF0},
  };
  for (const Case& c : cases) {
    pc::set_text_attr(c.before);
    pc::text_colour(c.colour);
    EXPECT_EQ(pc::text_attr(), c.after) << c.colour;
  }
  pc::set_text_attr(0x9E);
  pc::text_background(12);  // only three bits of background
  EXPECT_EQ(pc::text_attr(), 0xCE);
}

// Whatever the window and cursor say, a write stays in the 16 KB.
TEST_F(PcScreen, WritesAtAndBeyondTheLastCellStayInVideoMemory) {
  for (std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{3}, std::uint8_t{4}, std::uint8_t{6}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    pc::text_mode(mode);
    pc::Machine& m = pc::machine();
    // The bottom-right cell: written, then the screen scrolls.
    pc::goto_xy(m.window_right, 25);
    write("Z");
    EXPECT_EQ(pc::where_y(), 25);
    m.window_left = 1;
    m.window_top = 1;
    m.window_right = 5000;
    m.window_bottom = 5000;
    m.cursor_column = 4999;
    m.cursor_row = 4999;
    write("abcdef\n\x08");
    pc::insert_line();
    pc::delete_line();
    pc::clear_to_end_of_line();
    m.cursor_column = -3;
    m.cursor_row = -3;
    write("gh");
    EXPECT_EQ(m.video_mode, mode);
  }
}

// --- Console on the graphics screen -------------------------------------------

TEST_F(PcScreen, GraphicsCharacterReplacesItsWholeCellWithTheGlyph) {
  pc::bios_set_mode(4);
  pc::Machine& m = pc::machine();
  m.video.fill(0xFF);              // every pixel 3, so that untouched pixels show
  const std::uint8_t code = 0x80;  // alef
  const pc::Glyph& g = pc::kRomFont[code];
  ASSERT_NE(std::count(g.begin(), g.end(), 0), 8) << "the font has no glyph for alef";
  for (auto [colour, pixel] : {std::pair{15, 3}, std::pair{5, 1}, std::pair{2, 2}}) {
    SCOPED_TRACE(colour);
    pc::text_colour(colour);
    pc::goto_xy(3, 2);
    pc::write_char(code);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool on = (g[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
        ASSERT_EQ(pc::get_pixel(16 + x, 8 + y), on ? pixel : 0) << x << "," << y;
      }
    }
    EXPECT_EQ(pc::get_pixel(15, 8), 3);  // the neighbours keep their pixels
    EXPECT_EQ(pc::get_pixel(24, 15), 3);
    EXPECT_EQ(pc::get_pixel(16, 7), 3);
    EXPECT_EQ(pc::get_pixel(16, 16), 3);
    EXPECT_EQ(pc::where_x(), 4);
  }
}

TEST_F(PcScreen, GraphicsScrollingMovesPixelRows) {
  pc::text_mode(1);
  pc::bios_set_mode(4);  // as the graphics layer enters it: the console window stays 40 x 25
  pc::text_colour(15);
  pc::goto_xy(1, 24);
  pc::write_char('A');
  pc::goto_xy(40, 25);
  pc::write_char('B');  // the last cell: written, then the screen scrolls up one text row
  const pc::Glyph& a = pc::kRomFont['A'];
  const pc::Glyph& b = pc::kRomFont['B'];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      int a_on = (a[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 3 : 0;
      int b_on = (b[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 3 : 0;
      ASSERT_EQ(pc::get_pixel(x, 22 * 8 + y), a_on);
      ASSERT_EQ(pc::get_pixel(312 + x, 23 * 8 + y), b_on);
      ASSERT_EQ(pc::get_pixel(312 + x, 24 * 8 + y), 0);
    }
  }
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 25);

  // Clearing a window clears its cells to 0 and nothing else.
  pc::set_window(1, 23, 2, 23);
  pc::clear_screen();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pc::get_pixel(x, 22 * 8 + 1), 0);
  EXPECT_EQ(pc::get_pixel(316, 23 * 8 + 1), (b[1] & 0x08) ? 3 : 0);
}

// The graphics screen has 40 columns of cells: an 80-column window kept from
// the text mode ends there.
TEST_F(PcScreen, GraphicsScreenWrapsAtColumnForty) {
  pc::text_mode(3);
  pc::bios_set_mode(4);
  pc::text_colour(3);
  pc::goto_xy(41, 1);  // off the graphics screen: ignored
  EXPECT_EQ(pc::where_x(), 1);
  write(std::string(40, 'x'));
  EXPECT_EQ(pc::where_x(), 1);
  EXPECT_EQ(pc::where_y(), 2);
  pc::goto_xy(40, 25);
  write("y");  // the last cell of the graphics screen scrolls it
  EXPECT_EQ(pc::where_y(), 25);
  EXPECT_EQ(pc::get_pixel(3, 3), 0);  // row 1 moved up and out
}

TEST_F(PcScreen, GraphicsInsertLineMovesCellsWithinTheWindow) {
  pc::text_mode(1);
  pc::bios_set_mode(4);
  pc::text_colour(3);
  pc::goto_xy(5, 10);
  pc::write_char('H');
  pc::goto_xy(10, 10);
  pc::write_char('H');  // outside the window below
  pc::set_window(1, 10, 8, 12);
  pc::insert_line();
  const pc::Glyph& h = pc::kRomFont['H'];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      int on = (h[static_cast<std::size_t>(y)] & (0x80 >> x)) ? 3 : 0;
      ASSERT_EQ(pc::get_pixel(32 + x, 72 + y), 0);   // row 10 is blank now
      ASSERT_EQ(pc::get_pixel(32 + x, 80 + y), on);  // its glyph moved to row 11
      ASSERT_EQ(pc::get_pixel(72 + x, 72 + y), on);  // column 10 is outside the window
    }
  }
}

// --- Keyboard -----------------------------------------------------------------

TEST_F(PcScreen, ExtendedKeyReadsAsZeroThenItsScanCode) {
  host.queued = {{0, 59}, {'a', 30}, {13, 28}};
  EXPECT_EQ(pc::read_key(), 0);
  EXPECT_TRUE(pc::key_pressed());  // the scan code is still to come
  EXPECT_EQ(pc::read_key(), 59);
  EXPECT_EQ(pc::read_key(), 'a');
  EXPECT_TRUE(pc::key_pressed());
  EXPECT_EQ(pc::read_key(), 13);
  EXPECT_FALSE(pc::key_pressed());
  // With nothing left, a read waits on the host, which here ends the run.
  EXPECT_THROW(pc::read_key(), pc::Halt);
}

TEST_F(PcScreen, TypeAheadHoldsFifteenKeysInOrderAndBeepsWhenFull) {
  for (int i = 0; i < 17; ++i) pc::keyboard_push(static_cast<std::uint8_t>('a' + i), 0);
  EXPECT_EQ(pc::keyboard_count(), 15u);
  EXPECT_EQ(host.beeps, 2);
  // Taking some and adding more runs around the ring in order.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pc::bios_read_key().ch, 'a' + i);
  for (int i = 0; i < 5; ++i) pc::keyboard_push(static_cast<std::uint8_t>('A' + i), 0);
  for (int i = 10; i < 15; ++i) EXPECT_EQ(pc::bios_read_key().ch, 'a' + i);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pc::bios_read_key().ch, 'A' + i);
  EXPECT_EQ(host.polls, 0);  // the host is asked only when the buffer is empty
  EXPECT_EQ(pc::keyboard_count(), 0u);
}

TEST_F(PcScreen, KeyTestAsksTheHostOnlyWhenTheBufferIsEmpty) {
  EXPECT_FALSE(pc::bios_key_available());
  EXPECT_EQ(host.polls, 1);
  host.queued = {{'x', 45}};
  EXPECT_TRUE(pc::bios_key_available());
  EXPECT_TRUE(pc::key_pressed());
  EXPECT_EQ(host.polls, 2);
  pc::KeyStroke k = pc::bios_read_key();
  EXPECT_EQ(k.ch, 'x');
  EXPECT_EQ(k.scan, 45);
}

TEST_F(PcScreen, DelayPassesTheTimeToTheHost) {
  host.clock = 1000;
  pc::delay_ms(250);
  pc::delay_ms(0);
  EXPECT_EQ(host.clock, 1250u);
}

}  // namespace
