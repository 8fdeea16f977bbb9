// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keyboard, bell and picture placement, tested without a window:
// key presses read as a PC BIOS with a US keyboard reports them, the bell's
// samples, and the 4:3 rectangle with its whole-pixel enlargement.
#include <gtest/gtest.h>

#ifdef VORUR_HAVE_SDL

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/display/key_table.h"
#include "host/display/usb_keys.h"
#include "host/display/view_scaling.h"
#include "host/window/sdl_sound.h"

namespace {

// Keys by their USB positions (host/display/usb_keys.h, checked against SDL's scan
// codes where the window is built); letters, digits and keypad digits stand
// in ranges.
using namespace host::usb;
constexpr int letter(char c) {
  return kA + (c - 'a');
}
constexpr int digit(int d) {
  return d == 0 ? k0 : k1 + d - 1;
}
constexpr int keypad(int d) {
  return d == 0 ? kKp0 : kKp1 + d - 1;
}
constexpr int kL = letter('l'), kR = letter('r'), kT = letter('t'), kY = letter('y');
constexpr int k2 = digit(2), k6 = digit(6);
constexpr int kKp2 = keypad(2), kKp5 = keypad(5), kKp7 = keypad(7), kKp8 = keypad(8);

struct KeyCase {
  const char* what;
  int usb;
  host::KeyMods mods;
  int ch, scan;  // -1: no key
};

constexpr host::KeyMods kNone{};
constexpr host::KeyMods kShift{true, false, false, false, false};
constexpr host::KeyMods kCtrl{false, true, false, false, false};
constexpr host::KeyMods kAlt{false, false, true, false, false};
constexpr host::KeyMods kCaps{false, false, false, true, false};
constexpr host::KeyMods kShiftCaps{true, false, false, true, false};
constexpr host::KeyMods kNum{false, false, false, false, true};
constexpr host::KeyMods kShiftNum{true, false, false, false, true};

class UsKeyboard : public testing::TestWithParam<KeyCase> {};

TEST_P(UsKeyboard, GivesTheBiosKey) {
  const KeyCase& c = GetParam();
  std::optional<pc::KeyStroke> k = host::us_keystroke(c.usb, c.mods);
  if (c.ch < 0) {
    EXPECT_FALSE(k.has_value()) << c.what << " gave (" << int(k->ch) << "," << int(k->scan) << ")";
    return;
  }
  ASSERT_TRUE(k.has_value()) << c.what;
  EXPECT_EQ(k->ch, c.ch) << c.what;
  EXPECT_EQ(k->scan, c.scan) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UsKeyboard,
    testing::Values(
        // Letters: scan codes of the PC keyboard rows, shift and Caps Lock.
        KeyCase{"a", kA, kNone, 'a', 0x1E}, KeyCase{"A", kA, kShift, 'A', 0x1E},
        KeyCase{"caps z", kZ, kCaps, 'Z', 0x2C}, KeyCase{"shift caps z", kZ, kShiftCaps, 'z', 0x2C},
        KeyCase{"t", kT, kNone, 't', 0x14}, KeyCase{"y", kY, kNone, 'y', 0x15},
        // Alt-letters as extended keys: the line editor's Alt-L and Alt-R.
        KeyCase{"Alt-L", kL, kAlt, 0, 0x26}, KeyCase{"Alt-R", kR, kAlt, 0, 0x13},
        // Ctrl-letters as control codes.
        KeyCase{"Ctrl-T", kT, kCtrl, 20, 0x14}, KeyCase{"Ctrl-Y", kY, kCtrl, 25, 0x15},
        KeyCase{"Ctrl-A", kA, kCtrl, 1, 0x1E},
        // The top row and symbols, US layout.
        KeyCase{"1", k1, kNone, '1', 0x02}, KeyCase{"!", k1, kShift, '!', 0x02},
        KeyCase{"0", k0, kNone, '0', 0x0B}, KeyCase{")", k0, kShift, ')', 0x0B},
        KeyCase{"@", k2, kShift, '@', 0x03}, KeyCase{"^", k6, kShift, '^', 0x07},
        KeyCase{"_", kMinus, kShift, '_', 0x0C}, KeyCase{"+", kEquals, kShift, '+', 0x0D},
        KeyCase{"{", kLeftBracket, kShift, '{', 0x1A}, KeyCase{":", kSemicolon, kShift, ':', 0x27},
        KeyCase{"'", kApostrophe, kNone, '\'', 0x28}, KeyCase{",", kComma, kNone, ',', 0x33},
        KeyCase{"?", kSlash, kShift, '?', 0x35}, KeyCase{"Alt-1", k1, kAlt, 0, 0x78},
        KeyCase{"Alt-=", kEquals, kAlt, 0, 0x83}, KeyCase{"Ctrl-6", k6, kCtrl, 0x1E, 0x07},
        KeyCase{"Ctrl-1", k1, kCtrl, -1, 0},
        // Editing keys.
        KeyCase{"Enter", kReturn, kNone, 13, 0x1C}, KeyCase{"Ctrl-Enter", kReturn, kCtrl, 10, 0x1C},
        KeyCase{"keypad Enter", kKpEnter, kNone, 13, 0x1C},
        KeyCase{"Esc", kEscape, kNone, 27, 0x01}, KeyCase{"Backspace", kBackspace, kNone, 8, 0x0E},
        KeyCase{"Tab", kTab, kNone, 9, 0x0F}, KeyCase{"Shift-Tab", kTab, kShift, 0, 0x0F},
        KeyCase{"Space", kSpace, kNone, ' ', 0x39}, KeyCase{"Shift", kLeftShift, kShift, -1, 0},
        // Function keys with their shifted codes; F11 is not a BIOS key.
        KeyCase{"F1", kF1, kNone, 0, 0x3B}, KeyCase{"F10", kF10, kNone, 0, 0x44},
        KeyCase{"Shift-F1", kF1, kShift, 0, 0x54}, KeyCase{"Ctrl-F1", kF1, kCtrl, 0, 0x5E},
        KeyCase{"Alt-F1", kF1, kAlt, 0, 0x68}, KeyCase{"F11", kF11, kNone, -1, 0},
        // The grey cursor keys, with their Ctrl codes.
        KeyCase{"Up", kUp, kNone, 0, 0x48}, KeyCase{"Down", kDown, kNone, 0, 0x50},
        KeyCase{"Left", kLeft, kNone, 0, 0x4B}, KeyCase{"Right", kRight, kNone, 0, 0x4D},
        KeyCase{"Home", kHome, kNone, 0, 0x47}, KeyCase{"End", kEnd, kNone, 0, 0x4F},
        KeyCase{"PgUp", kPageUp, kNone, 0, 0x49}, KeyCase{"Ins", kInsert, kNone, 0, 0x52},
        KeyCase{"Del", kDelete, kNone, 0, 0x53}, KeyCase{"Ctrl-Left", kLeft, kCtrl, 0, 0x73},
        KeyCase{"Ctrl-Home", kHome, kCtrl, 0, 0x77}, KeyCase{"Ctrl-PgUp", kPageUp, kCtrl, 0, 0x84},
        // The keypad: digits with Num Lock, cursor keys without; Shift turns it around.
        KeyCase{"num 7", kKp7, kNum, '7', 0x47}, KeyCase{"num 0", kKp0, kNum, '0', 0x52},
        KeyCase{"num 1", kKp1, kNum, '1', 0x4F}, KeyCase{"num .", kKpPeriod, kNum, '.', 0x53},
        KeyCase{"num 5", kKp5, kNum, '5', 0x4C}, KeyCase{"pad Home", kKp7, kNone, 0, 0x47},
        KeyCase{"pad Up", kKp8, kNone, 0, 0x48}, KeyCase{"pad Down", kKp2, kNone, 0, 0x50},
        KeyCase{"pad Ins", kKp0, kNone, 0, 0x52}, KeyCase{"pad Del", kKpPeriod, kNone, 0, 0x53},
        KeyCase{"pad 5", kKp5, kNone, -1, 0}, KeyCase{"shift num 8", kKp8, kShiftNum, 0, 0x48},
        KeyCase{"shift pad 8", kKp8, kShift, '8', 0x48},
        KeyCase{"pad -", kKpMinus, kNone, '-', 0x4A}));

TEST(UsKeyboard, TypingKeysAreThePrintableOnes) {
  EXPECT_TRUE(host::is_typing_key(kA, kNone));
  EXPECT_TRUE(host::is_typing_key(k1, kShift));
  EXPECT_TRUE(host::is_typing_key(kSpace, kNone));
  EXPECT_TRUE(host::is_typing_key(kKp7, kNum));
  EXPECT_FALSE(host::is_typing_key(kKp7, kNone));  // Home
  EXPECT_FALSE(host::is_typing_key(kL, kAlt));
  EXPECT_FALSE(host::is_typing_key(kT, kCtrl));
  EXPECT_FALSE(host::is_typing_key(kReturn, kNone));
  EXPECT_FALSE(host::is_typing_key(kBackspace, kNone));
  EXPECT_FALSE(host::is_typing_key(kF1, kNone));
  EXPECT_EQ(host::pc_scan_code(kL), 0x26);
}

TEST(Bell, IsAShortSoftSquareToneThatStartsAndEndsQuietly) {
  const int rate = 48000;
  auto s = host::bell_samples(rate, 100);
  ASSERT_EQ(static_cast<int>(s.size()), rate * host::kBellMs / 1000);
  int loudest = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    loudest = std::max(loudest, std::abs(static_cast<int>(s[i])));
    if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  EXPECT_GT(loudest, 2000);
  EXPECT_LT(loudest, 16384);  // soft: at most half of full scale
  // About two sign changes per period.
  double hz = crossings / 2.0 / (host::kBellMs / 1000.0);
  EXPECT_NEAR(hz, host::kBellHz, 20);
  // No click: the first and last samples are near silence.
  EXPECT_LT(std::abs(static_cast<int>(s.front())), 200);
  EXPECT_LT(std::abs(static_cast<int>(s.back())), 200);
  // A lower volume is quieter, volume 0 silent.
  auto half = host::bell_samples(rate, 50);
  auto mute = host::bell_samples(rate, 0);
  EXPECT_NEAR(half[s.size() / 2], s[s.size() / 2] / 2, 2);
  for (auto v : mute) ASSERT_EQ(v, 0);
  EXPECT_TRUE(host::bell_samples(0, 50).empty());
}

TEST(View, PictureKeepsFourToThreeWithBarsCentred) {
  struct Case {
    int out_w, out_h, x, y, w, h;
  } cases[] = {
      {640, 480, 0, 0, 640, 480},     // exact
      {1000, 480, 180, 0, 640, 480},  // bars left and right
      {640, 1000, 0, 260, 640, 480},  // bars above and below
      {1366, 768, 171, 0, 1024, 768}, {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    host::ViewRect r = host::fit_picture(c.out_w, c.out_h);
    EXPECT_EQ(r.x, c.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.y, c.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.w, c.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.h, c.h) << c.out_w << "x" << c.out_h;
  }
}

TEST(View, PixelsAreEnlargedWholeThenSmoothedOnlyWhenNeeded) {
  struct Case {
    int src_w, src_h, dst_w, dst_h, fx, fy;
    bool smooth;
  } cases[] = {
      {320, 200, 640, 400, 2, 2, false},   // whole numbers fit: nearest neighbour
      {320, 200, 640, 480, 2, 3, true},    // 2.4 high: three whole, then shrunk
      {640, 200, 640, 480, 1, 3, true},    // 80-column text: wide pixels stay one wide
      {320, 200, 1440, 1080, 5, 6, true},  // 4.5 x 5.4
      {320, 200, 320, 240, 1, 2, true},
  };
  for (const auto& c : cases) {
    host::ViewScaling s = host::picture_scaling(c.src_w, c.src_h, c.dst_w, c.dst_h);
    EXPECT_EQ(s.fx, c.fx) << c.dst_w << "x" << c.dst_h;
    EXPECT_EQ(s.fy, c.fy) << c.dst_w << "x" << c.dst_h;
    EXPECT_EQ(s.smooth, c.smooth) << c.dst_w << "x" << c.dst_h;
  }
}

}  // namespace

#else
TEST(SdlKeys, NotBuilt) {
  GTEST_SKIP() << "built without the SDL window";
}
#endif
