// SPDX-License-Identifier: GPL-3.0-or-later
// Key codes, the Hebrew key map and the text cursor. In-process.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "pc/machine.h"
#include "support/in_process.h"
#include "ui/keys.h"

namespace {

TEST(ReadKeyCode, CharactersAndExtendedKeysInTypedOrder) {
  vt::InProcess pc(
      "F1 a Enter Esc Up Down Left Right Home End Ins Del Alt-L Alt-R Ctrl-T "
      "char=200 scan=59 א");
  std::vector<std::int16_t> codes;
  // The loop has no exit of its own: it ends when the script runs out during a read, which run()
  // reports as 3. The codes gathered so far survive because the vector lives outside the call.
  EXPECT_EQ(pc.run([&] {
    for (;;) codes.push_back(ui::read_key_code());
  }),
            3);
  // Characters come back as their own code and extended keys as the negated scan code, so F1 and
  // scan=59 both give -59. Character 200 stays positive, which a signed 8-bit value could not
  // hold, and alef is 128.
  const std::vector<std::int16_t> expected = {-59, 97,  13,  27,  -72, -80, -75, -77, -71,
                                              -79, -82, -83, -38, -19, 20,  200, -59, 128};
  EXPECT_EQ(codes, expected);
}

TEST(HebrewKey, TheIsraeliLayoutOverTheUsLayout) {
  struct Case {
    std::int16_t key, gives;
  };
  const Case cases[] = {
      {'t', 128},  // alef
      {'c', 129},
      {'d', 130},
      {'s', 131},
      {'v', 132},
      {'u', 133},
      {'z', 134},
      {'j', 135},
      {'y', 136},
      {'h', 137},
      {'l', 138},
      {'f', 139},
      {'k', 140},
      {'o', 141},
      {'n', 142},
      {'i', 143},
      {'b', 144},
      {'x', 145},
      {'g', 146},
      {';', 147},
      {'p', 148},
      {'.', 149},
      {'m', 150},
      {'e', 151},
      {'r', 152},
      {'a', 153},
      {',', 154},  // tav
      {'q', '/'},
      {'w', '\''},  // one pass: w gives 39, not the comma that 39 maps to
      {'\'', ','},
      {'/', '.'},
      {'[', '['},
      {']', ']'},
      // Not in the map: upper case, digits, other keys, extended keys.
      {'T', 'T'},
      {'A', 'A'},
      {'Z', 'Z'},
      {'0', '0'},
      {'9', '9'},
      {' ', ' '},
      {13, 13},
      {27, 27},
      {128, 128},
      {154, 154},
      {-72, -72},
      {-59, -59},
      {0, 0},
      {255, 255},
  };
  for (Case c : cases) EXPECT_EQ(ui::hebrew_key(c.key), c.gives) << c.key;

  // Every Hebrew letter alef to tav comes from exactly one key.
  std::set<std::int16_t> letters;
  // The keys 128 to 154 map to themselves, so h != k leaves them out and only real translations
  // are counted. insert() reports false when a second key gives the same letter, and 154 - 128 + 1
  // = 27 letters must turn up.
  for (int k = 1; k <= 255; ++k) {
    std::int16_t h = ui::hebrew_key(static_cast<std::int16_t>(k));
    if (h >= 128 && h <= 154 && h != k) {
      EXPECT_TRUE(letters.insert(h).second) << h;
    }
  }
  EXPECT_EQ(letters.size(), 27u);
}

TEST(Cursor, MonochromeAdapterFromTheEquipmentWord) {
  vt::InProcess pc;
  struct Case {
    std::uint16_t equipment;
    bool mono;
  };
  // Only bits 4 and 5 of the equipment word decide, and both must be set: 0x0021 and 0x0011 have
  // one of them and are not monochrome, while 0x4431 is, whatever its other bits say.
  for (Case c : {Case{0x0021, false}, Case{0x0031, true}, Case{0x0011, false}, Case{0x0001, false},
                 Case{0x4431, true}}) {
    pc.machine().equipment = c.equipment;
    EXPECT_EQ(ui::is_mono_adapter(), c.mono) << c.equipment;
  }
}

TEST(Cursor, SizeAndHiding) {
  struct Case {
    bool mono;
    int n;
    std::uint8_t start, end;
  };
  // The cursor grows upwards from the last scan line, 7 on colour and 13 on monochrome: n = 4
  // starts at 7 - 4 + 1 = 4 or 13 - 4 + 1 = 10. A larger n than the cell has lines stops at 0, and
  // n = 0 sets the hide bit 0x20.
  const Case cases[] = {
      {false, 2, 6, 7},  {false, 4, 4, 7},    {false, 9, 0, 7},   {false, 1, 7, 7},
      {false, 8, 0, 7},  {true, 2, 12, 13},   {true, 4, 10, 13},  {true, 14, 0, 13},
      {true, 20, 0, 13}, {false, 0, 0x20, 0}, {true, 0, 0x20, 0},
  };
  for (Case c : cases) {
    vt::InProcess pc;
    // The adapter must be set before the size call, which picks the last scan line by it.
    pc.machine().equipment = c.mono ? 0x0031 : 0x0021;
    ui::set_cursor_size(c.n);
    EXPECT_EQ(pc.machine().cursor_start, c.start) << c.n << (c.mono ? " mono" : " colour");
    EXPECT_EQ(pc.machine().cursor_end, c.end) << c.n << (c.mono ? " mono" : " colour");
  }
  vt::InProcess pc;
  // A visible shape is set first, so that the hidden values below can only come from hide_cursor.
  ui::set_cursor_size(2);
  ui::hide_cursor();
  EXPECT_EQ(pc.machine().cursor_start, 0x20);
  EXPECT_EQ(pc.machine().cursor_end, 0);
}

}  // namespace
