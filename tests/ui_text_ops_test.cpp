// SPDX-License-Identifier: GPL-3.0-or-later
// Upper case, trimming, reversing, padding and the integer text conversion.
#include <gtest/gtest.h>

#include <string>

#include "pc/text.h"
#include "ui/text_ops.h"

namespace {

// Checks the text helpers of the ui layer by value: each test builds a pc::Text from a std::string
// through this helper, calls one function and compares the result with a literal. The tests share
// no state, so their order does not matter. Larger sets of inputs sit in local case tables, and
// the loops stream the input so that a failure names its row.
pc::Text t(const std::string& s) {
  return pc::Text(s);
}

TEST(UpperText, OnlyLatinLettersChange) {
  // The four marks are the direct neighbours of the letter ranges: ` and { enclose a to z, @ and [
  // enclose A to Z. A range test off by one would change one of them.
  EXPECT_EQ(ui::upper_text(t("abc xyz{`@[")), t("ABC XYZ{`@["));
  EXPECT_EQ(ui::upper_text(t("C:\\games\\Sub1")), t("C:\\GAMES\\SUB1"));
  EXPECT_EQ(ui::upper_text(pc::Text()), pc::Text());
  std::string hebrew;
  // Covers the whole upper half of the byte range, so a conversion that follows a locale or trips
  // over signed char shows up here.
  for (int c = 128; c <= 255; ++c) hebrew.push_back(static_cast<char>(c));
  EXPECT_EQ(ui::upper_text(t(hebrew)), t(hebrew));
}

TEST(TrimChar, LeadingAndTrailingOnly) {
  struct Case {
    std::string in;
    char c;
    std::string out;
  };
  // The cut to 80 also comes before leading blanks are dropped: two blanks and 90 q become two
  // blanks and 78 q, hence 78 and not 80.
  const Case cases[] = {
      {"  ab c  ", ' ', "ab c"},
      {"    ", ' ', ""},
      {"", ' ', ""},
      {"x", ' ', "x"},
      {" x", ' ', "x"},
      {"x ", ' ', "x"},
      {"--a-b--", '-', "a-b"},
      {std::string(100, 'q'), ' ', std::string(80, 'q')},
      // Cut to 80 first: the blanks after column 80 never count.
      {std::string(79, 'q') + "  z", ' ', std::string(79, 'q')},
      {"  " + std::string(90, 'q'), ' ', std::string(78, 'q')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::trim_char(t(c.in), static_cast<std::uint8_t>(c.c)), t(c.out)) << c.in;
}

TEST(ReverseText, Cases) {
  EXPECT_EQ(ui::reverse_text(pc::Text()), pc::Text());
  EXPECT_EQ(ui::reverse_text(t("a")), t("a"));
  EXPECT_EQ(ui::reverse_text(t("abc")), t("cba"));
  EXPECT_EQ(ui::reverse_text(t("abcd")), t("dcba"));
  const pc::Text hebrew = pc::cp862("םולש");
  EXPECT_EQ(ui::reverse_text(hebrew), pc::cp862("שלום"));
  std::string full;
  for (int i = 0; i < 255; ++i) full.push_back(static_cast<char>(i + 1));
  EXPECT_EQ(ui::reverse_text(ui::reverse_text(t(full))), t(full));
  // The bytes run from 1 to 255, so the last one, 255, must come first. The double reversal above
  // would also pass if nothing were reversed.
  EXPECT_EQ(ui::reverse_text(t(full))[0], 255);
}

TEST(PadText, Cases) {
  struct Case {
    char c;
    int width;
    bool on_left;
    std::string in, out;
  };
  // Width is a minimum: a text as long or longer comes back uncut, also for zero and negative
  // widths.
  const Case cases[] = {
      {'x', 5, true, "ab", "xxxab"}, {'x', 5, false, "ab", "abxxx"}, {'x', 2, true, "abc", "abc"},
      {'x', 3, true, "abc", "abc"},  {' ', 3, true, "", "   "},      {' ', 0, false, "ab", "ab"},
      {' ', -4, true, "ab", "ab"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::pad_text(static_cast<std::uint8_t>(c.c), c.width,
                           c.on_left ? ui::PadSide::kLeft : ui::PadSide::kRight, t(c.in)),
              t(c.out))
        << c.in << " " << c.width;
  // A width beyond the longest text stops at 255 and keeps the text whole.
  pc::Text wide = ui::pad_text('.', 300, ui::PadSide::kLeft, t("ab"));
  EXPECT_EQ(wide.length(), 255);
  EXPECT_EQ(wide[253], 'a');
  EXPECT_EQ(wide[254], 'b');
}

TEST(PadText, RightAlignedHebrewField) {
  // A field of width 6 from a text in typing order: its first letter in the last cell.
  const pc::Text typed = pc::cp862("שלום");
  // Reversing has to come before padding; the other way round, the two blanks would end up on the
  // right.
  EXPECT_EQ(ui::pad_text(' ', 6, ui::PadSide::kLeft, ui::reverse_text(typed)), pc::cp862("  םולש"));
}

TEST(TextToInt, ValidAndInvalidForms) {
  struct Case {
    std::string in;
    bool valid;
    std::int16_t value;
  };
  // Values wrap to 16 bits after the sign is applied: 100000 is 0x186A0, whose low half 0x86A0
  // reads as 34464 - 65536 = -31072.
  const Case cases[] = {
      {"0", true, 0},
      {"1", true, 1},
      {"15", true, 15},
      {"  3", true, 3},
      {"+7", true, 7},
      {"-7", true, -7},
      {"  -12", true, -12},
      {"007", true, 7},
      {"$1F", true, 31},
      {"$ff", true, 255},
      {"  $10", true, 16},
      {"-$10", true, -16},
      {"32767", true, 32767},
      {"32768", true, -32768},  // the low 16 bits
      {"65535", true, -1},
      {"65537", true, 1},
      {"-32769", true, 32767},
      {"100000", true, -31072},
      {"$FFFF", true, -1},
      {"$12345", true, 0x2345},
      {"99999999999999999999", true, -1} /* 0x...FFFF */,
      {"", false, 0},
      {" ", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"- 1", false, 0},
      {"1 ", false, 0},
      {"1a", false, 0},
      {"a", false, 0},
      {"$G", false, 0},
      {"1.5", false, 0},
      {"+-1", false, 0},
      {"$-1", false, 0},
      {"0x10", false, 0},
      {"Y", false, 0},
      {"\t1", false, 0},
  };
  for (const Case& c : cases) {
    // A start value no row expects, which shows that a rejected text leaves the output untouched.
    std::int16_t value = 1234;
    EXPECT_EQ(ui::text_to_int(t(c.in), value), c.valid) << "'" << c.in << "'";
    EXPECT_EQ(value, c.valid ? c.value : 1234) << "'" << c.in << "'";
  }
}

}  // namespace
