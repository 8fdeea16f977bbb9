// SPDX-License-Identifier: GPL-3.0-or-later
// Vowel points to the pixel: every mark's shape, the placing of a code text
// along one or two lines, the dot inside the letter, the final kaf, and marks
// that fall outside the screen.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gfx/graphics.h"
#include "play/vowels.h"
#include "support/in_process.h"

namespace {

using vt::InProcess;

// Pixels as (x, y) with their colour.
using PixelMap = std::map<std::pair<int, int>, int>;

void add_rect(PixelMap& m, int x1, int x2, int y1, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) m[{x, y}] = colour;
}

// Every pixel of the screen and every byte of video memory that is not a
// pixel of the picture (the last 192 bytes of each bank) against the map.
void expect_screen(const InProcess& pc, const PixelMap& expected, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      auto it = expected.find({x, y});
      const int want = it == expected.end() ? 0 : it->second;
      if (pc.pixel(x, y) != want && ++wrong <= 5)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << int(pc.pixel(x, y))
                      << ", want " << want;
    }
  for (std::size_t at : {std::size_t{8000}, std::size_t{0x2000 + 8000}})
    for (std::size_t i = at; i < at + 192; ++i)
      ASSERT_EQ(pc.machine().video[i], 0) << what << ": byte " << i << " outside the picture";
}

// The shapes of the marks as the table of signs gives them, relative to the
// cell's left column X and top row T.
PixelMap mark_shape(int mark, int X, int T, int c) {
  PixelMap m;
  auto r = [&](int x1, int x2, int y1, int y2) { add_rect(m, X + x1, X + x2, T + y1, T + y2, c); };
  switch (mark) {
    case 1:
      r(1, 5, 8, 9);
      break;
    case 2:
      r(1, 5, 8, 9);
      r(3, 4, 10, 11);
      break;
    case 3:
      r(0, 4, 8, 9);
      r(6, 6, 8, 9);
      r(6, 6, 11, 12);
      break;
    case 4:
      r(2, 3, 8, 9);
      r(5, 6, 8, 9);
      r(4, 4, 11, 12);
      break;
    case 5:
      r(2, 3, 8, 9);
      r(5, 6, 8, 9);
      break;
    case 6:
      r(0, 1, 8, 9);
      r(3, 4, 8, 9);
      r(2, 2, 11, 12);
      r(6, 6, 8, 9);
      r(6, 6, 11, 12);
      break;
    case 7:
      r(3, 3, 8, 9);
      r(3, 3, 11, 12);
      break;
    case 8:
      r(3, 4, 8, 9);
      break;
    case 9:
      r(0, 4, 8, 9);
      r(2, 3, 10, 11);
      r(6, 6, 8, 9);
      r(6, 6, 11, 12);
      break;
    case 10:
      r(1, 2, 8, 9);
      r(3, 4, 11, 12);
      r(5, 6, 14, 15);
      break;
    case 11:
      r(2, 3, -3, -2);
      break;
    case 12:
      r(1, 2, 2, 3);
      break;
    default:
      break;
  }
  return m;
}

class Marks : public ::testing::TestWithParam<int> {};

TEST_P(Marks, AreDrawnToThePixel) {
  const int mark = GetParam();
  for (int colour : {2, 3}) {
    InProcess pc;
    ASSERT_EQ(pc.run([&] {
      gfx::enter_graphics_mode();
      play::draw_mark(80, 87, colour, mark);  // the cell at (80, 80)
    }),
              -1);
    expect_screen(pc, mark_shape(mark, 80, 80, colour), "mark " + std::to_string(mark));
  }
}

INSTANTIATE_TEST_SUITE_P(All, Marks, ::testing::Range(-1, 15));

struct CodesCase {
  std::string name;
  int column, row;
  std::string codes;
  int field_width;
  std::string letters;                                // CP862 bytes
  std::vector<std::tuple<int, int, int, int>> marks;  // column, row, mark, colour
};

class VowelMarks : public ::testing::TestWithParam<CodesCase> {};

TEST_P(VowelMarks, ArePlacedFromTheirColumn) {
  const CodesCase& c = GetParam();
  InProcess pc;
  ASSERT_EQ(pc.run([&] {
    gfx::enter_graphics_mode();
    play::draw_vowel_marks(c.column, c.row, pc::Text(c.codes), c.field_width, pc::Text(c.letters));
  }),
            -1);
  PixelMap expected;
  for (const auto& [column, row, mark, colour] : c.marks)
    for (const auto& [at, value] : mark_shape(mark, (column - 1) * 8, (row - 1) * 8, colour))
      if (at.first >= 0 && at.first < 320 && at.second >= 0 && at.second < 200)
        expected[at] = value;
  expect_screen(pc, expected, c.name);
}

std::vector<std::tuple<int, int, int, int>> bars(int from, int to, int row) {
  std::vector<std::tuple<int, int, int, int>> v;
  for (int col = from; col >= to; --col) v.emplace_back(col, row, 1, 3);
  return v;
}

std::vector<std::tuple<int, int, int, int>> join(
    std::vector<std::tuple<int, int, int, int>> a,
    const std::vector<std::tuple<int, int, int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Placing, VowelMarks,
    ::testing::Values(
        CodesCase{"patah at column 40 row 24", 40, 24, "1", 40, "", {{40, 24, 1, 3}}},
        CodesCase{"dot and patah", 40, 24, "c", 40, "", {{40, 24, 12, 2}, {40, 24, 1, 3}}},
        CodesCase{"no mark for 0 and blank", 20, 10, "0 5", 40, "", {{18, 10, 5, 3}}},
        CodesCase{"two lines of six", 15, 6, "111111111111", 12, "",
                  join(bars(15, 10, 6), bars(15, 10, 8))},
        CodesCase{"one line of twelve", 15, 6, "111111111111", 40, "", bars(15, 4, 6)},
        // Only the sixth code starts the second line: codes past the twelfth
        // go on leftwards on it.
        CodesCase{"fourteen codes in the answer layout", 15, 6, "11111111111111", 12, "",
                  join(bars(15, 10, 6), bars(15, 8, 8))},
        CodesCase{"dot alone", 10, 5, "b", 40, "", {{10, 5, 12, 2}}},
        CodesCase{"dot twice ends in colour 3", 10, 5, "n", 40, "", {{10, 5, 12, 3}}},
        CodesCase{
            "every second-range code",
            30,
            12,
            "cdefghijklm",
            40,
            "abcdefghijk",
            {{30, 12, 12, 2}, {30, 12, 1, 3},  {29, 12, 12, 2}, {29, 12, 2, 3},  {28, 12, 12, 2},
             {28, 12, 3, 3},  {27, 12, 12, 2}, {27, 12, 4, 3},  {26, 12, 12, 2}, {26, 12, 5, 3},
             {25, 12, 12, 2}, {25, 12, 6, 3},  {24, 12, 12, 2}, {24, 12, 7, 3},  {23, 12, 12, 2},
             {23, 12, 8, 3},  {22, 12, 12, 2}, {22, 12, 9, 3},  {21, 12, 12, 2}, {21, 12, 10, 3},
             {20, 12, 12, 2}, {20, 12, 11, 3}}},
        CodesCase{
            "first-range end codes", 30, 12, "<=o", 40, "", {{30, 12, 12, 3}, {28, 12, 12, 2}}},
        CodesCase{"codes at the first columns", 3, 9, "1111", 40, "", bars(3, 1, 9)}));

TEST(VowelMarks, CodesPastTheLettersAreDrawnFurtherLeft) {
  InProcess pc;
  ASSERT_EQ(pc.run([] {
    gfx::enter_graphics_mode();
    play::draw_vowel_marks(12, 9, pc::Text("888"), 40, pc::Text("a"));
  }),
            -1);
  PixelMap expected;
  for (int col : {12, 11, 10})
    for (const auto& [at, v] : mark_shape(8, (col - 1) * 8, 64, 3)) expected[at] = v;
  expect_screen(pc, expected, "hiriks under columns 12, 11, 10");
}

TEST(VowelMarks, FinalKafHoldsItsShevaOnePixelLeft) {
  // The sheva of code "i" on a final kaf moves one pixel left; code "7" does
  // not move, and on any other letter "i" does not either.
  struct Case {
    std::string codes, letters;
    PixelMap expected;
  };
  const int X = 19 * 8, T = 10 * 8;  // column 20, row 11
  PixelMap kaf_i = mark_shape(12, X, T, 2);
  for (const auto& [at, v] : mark_shape(7, X - 1, T, 3)) kaf_i[at] = v;
  PixelMap kaf_7 = mark_shape(7, X, T, 3);
  PixelMap other_i = mark_shape(12, X, T, 2);
  for (const auto& [at, v] : mark_shape(7, X, T, 3)) other_i[at] = v;
  // Only the sheva moves: a patah with its dot on a final kaf stays in place.
  PixelMap kaf_c = mark_shape(12, X, T, 2);
  for (const auto& [at, v] : mark_shape(1, X, T, 3)) kaf_c[at] = v;
  for (const Case& c :
       {Case{"i", "\x8A", kaf_i}, Case{"7", "\x8A", kaf_7}, Case{"i", "\x8B", other_i},
        Case{"i", "", other_i}, Case{"c", "\x8A", kaf_c}}) {
    InProcess pc;
    ASSERT_EQ(pc.run([&] {
      gfx::enter_graphics_mode();
      play::draw_vowel_marks(20, 11, pc::Text(c.codes), 40, pc::Text(c.letters));
    }),
              -1);
    expect_screen(pc, c.expected, "code " + c.codes);
  }
  // The sheva columns themselves, as the table of cases gives them.
  EXPECT_TRUE(kaf_i.count({X + 2, T + 8}) && kaf_i.count({X + 2, T + 11}));
  EXPECT_TRUE(kaf_7.count({X + 3, T + 8}) && !kaf_7.count({X + 1, T + 2}));
}

TEST(VowelMarks, MarksOutsideTheScreenAreNotDrawn) {
  InProcess pc;
  ASSERT_EQ(pc.run([] {
    gfx::enter_graphics_mode();
    // Kubuts with its cell's bottom at row 193: the last dot falls on rows 200..201.
    play::draw_mark(100, 193, 3, 10);
    // Everything under text row 25 lies below the screen.
    play::draw_vowel_marks(20, 25, pc::Text("1:7"), 40, pc::Text(""));
    // Holam above text row 1, and codes that run past column 1.
    play::draw_vowel_marks(5, 1, pc::Text(";"), 40, pc::Text(""));
    play::draw_vowel_marks(2, 10, pc::Text("1111"), 40, pc::Text(""));
  }),
            -1);
  PixelMap expected;
  add_rect(expected, 101, 102, 194, 195, 3);
  add_rect(expected, 103, 104, 197, 198, 3);
  for (int col : {2, 1})
    for (const auto& [at, v] : mark_shape(1, (col - 1) * 8, 72, 3)) expected[at] = v;
  expect_screen(pc, expected, "clipped marks");
}

}  // namespace
