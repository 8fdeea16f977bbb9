// SPDX-License-Identifier: GPL-3.0-or-later
// The one UTF-8 decoder and encoder: every code point round-trips, and
// malformed input is refused with the decoder moved on, so callers go on
// after it.
#include <gtest/gtest.h>

#include <string>

#include "pc/text.h"

namespace {

// Checks the UTF-8 functions from both sides: code points are encoded and decoded back, and a
// table of bad byte strings must yield no value. Both check the index that decode_utf8 advances,
// since a caller's loop depends on it. The last test covers whole-string conversion.
TEST(Utf8, EveryLengthRoundTrips) {
  // Mostly the edges of each encoded length: 7F/80 is one byte against two, 7FF/800 two against
  // three, FFFF/10000 three against four, and 10FFFF is the highest code point.
  for (char32_t cp : {U'\0', U'A', U'\x7F', U'\x80', U'\x5D0', U'\x7FF', U'\x800', U'\xFFFD',
                      U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
    std::string s;
    pc::append_utf8(s, cp);
    std::size_t i = 0;
    auto back = pc::decode_utf8(s, i);
    ASSERT_TRUE(back.has_value()) << static_cast<unsigned>(cp);
    EXPECT_EQ(*back, cp);
    EXPECT_EQ(i, s.size());
  }
}

struct BadCase {
  const char* what;
  std::string bytes;
  std::size_t next;  // where the decoder stands after refusing
};

class Malformed : public testing::TestWithParam<BadCase> {};

TEST_P(Malformed, IsRefusedAndSkipped) {
  const BadCase& c = GetParam();
  std::size_t i = 0;
  EXPECT_FALSE(pc::decode_utf8(c.bytes, i).has_value()) << c.what;
  EXPECT_EQ(i, c.next) << c.what;
}

// A complete but forbidden sequence is skipped whole, while a cut one stops before the byte that
// broke it: E2 82 'A' gives 2, so the 'A' is still decoded.
INSTANTIATE_TEST_SUITE_P(Cases, Malformed,
                         testing::Values(BadCase{"a stray continuation byte", "\x80", 1},
                                         BadCase{"a lead byte of five", "\xF8\x88\x80\x80\x80", 1},
                                         BadCase{"cut short", "\xD7", 1},
                                         BadCase{"cut short by ASCII",
                                                 "\xE2\x82"
                                                 "A",
                                                 2},
                                         BadCase{"overlong slash", "\xC0\xAF", 2},
                                         BadCase{"overlong three bytes", "\xE0\x80\xAF", 3},
                                         BadCase{"overlong four bytes", "\xF0\x80\x80\xAF", 4},
                                         BadCase{"a surrogate", "\xED\xA0\x80", 3},
                                         BadCase{"past U+10FFFF", "\xF4\x90\x80\x80", 4}));

TEST(Utf8, TextsConvertThroughTheCodePage) {
  EXPECT_EQ(pc::to_utf8(pc::from_utf8("שלום abc")), "שלום abc");
  // The two bytes C0 AF become a single '?'. The literal is split because "\xAFb" would read the b
  // as another hex digit.
  EXPECT_EQ(pc::from_utf8("a\xC0\xAF"
                          "b"),
            pc::from_utf8("a?b"));
}

}  // namespace
