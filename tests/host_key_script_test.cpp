// SPDX-License-Identifier: GPL-3.0-or-later
// The key script of headless runs: every kind of token, and bad tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/display/key_script.h"

namespace {

using Kind = host::ScriptToken::Kind;

// What a token must give: ch is the character code, 0 for keys without one such as the arrows, and
// scan is the key's scan code, 0 where no key makes the character.
struct KeyCase {
  const char* token;
  int ch, scan;
};

TEST(KeyScript, KeyTokensGiveBiosCharacterAndScanCode) {
  // Key names ignore case, but a single letter keeps it: "a" and "A" share scan code 0x1E and
  // differ in ch. Ctrl with a letter gives its place in the alphabet, so Ctrl-T is 20 on the T
  // key. By the same rule "↑", code 24, becomes Ctrl-X with scan 0x2D. char=N looks up the key for
  // its code, while scan=N leaves ch at 0.
  const KeyCase cases[] = {
      {"Enter", 13, 0x1C},
      {"enter", 13, 0x1C},
      {"ENTER", 13, 0x1C},
      {"Esc", 27, 0x01},
      {"Space", 32, 0x39},
      {"Backspace", 8, 0x0E},
      {"Tab", 9, 0x0F},
      {"Up", 0, 0x48},
      {"Down", 0, 0x50},
      {"Left", 0, 0x4B},
      {"Right", 0, 0x4D},
      {"Home", 0, 0x47},
      {"End", 0, 0x4F},
      {"PgUp", 0, 0x49},
      {"pgdn", 0, 0x51},
      {"Ins", 0, 0x52},
      {"Del", 0, 0x53},
      {"F1", 0, 0x3B},
      {"f2", 0, 0x3C},
      {"F9", 0, 0x43},
      {"F10", 0, 0x44},
      {"Alt-L", 0, 0x26},
      {"alt-r", 0, 0x13},
      {"Ctrl-T", 20, 0x14},
      {"CTRL-Y", 25, 0x15},
      // Single characters: US keyboard scan codes, shifted or not.
      {"a", 'a', 0x1E},
      {"A", 'A', 0x1E},
      {"q", 'q', 0x10},
      {"m", 'm', 0x32},
      {"1", '1', 0x02},
      {"0", '0', 0x0B},
      {"!", '!', 0x02},
      {"=", '=', 0x0D},
      {"?", '?', 0x35},
      {"\\", '\\', 0x2B},
      {"~", '~', 0x29},
      {"'", '\'', 0x28},
      // Hebrew letters: their code page 862 codes, on the keys of the Hebrew layout.
      {"א", 128, 0x14},
      {"ב", 129, 0x2E},
      {"ש", 153, 0x1E},
      {"ת", 154, 0x33},
      {"ק", 151, 0x12},
      {"ף", 147, 0x27},
      {"ץ", 149, 0x34},
      // Other characters of the code page have no key.
      {"░", 0xB0, 0},
      {"▒", 0xB1, 0},
      // Control codes are the Ctrl-letter keys.
      {"↑", 24, 0x2D},
      {"☺", 1, 0x1E},
      // char=N and scan=N.
      {"char=65", 65, 0x1E},
      {"char=0x41", 65, 0x1E},
      {"char=200", 200, 0},
      {"CHAR=13", 13, 0x1C},
      {"char=0", 0, 0},
      {"scan=59", 0, 59},
      {"scan=0x3b", 0, 0x3B},
      {"scan=255", 0, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    auto t = host::parse_token(c.token);
    // Must be an assertion that stops the test: the lines below read through the optional.
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, Kind::kKey);
    EXPECT_EQ(t->key.ch, c.ch);
    EXPECT_EQ(t->key.scan, c.scan);
  }
}

TEST(KeyScript, WaitDumpAndSnapTokens) {
  struct Case {
    const char* token;
    Kind kind;
    std::uint64_t ms;
    const char* file;
  };
  // Seconds become whole milliseconds, so 2.25 gives 2250, and digits may be missing on one side
  // of the point. The word before "=" ignores case, but a file name keeps its own, and only the
  // first "=" splits the token.
  const Case cases[] = {
      {"wait=181", Kind::kWait, 181000, ""},
      {"wait=0.5", Kind::kWait, 500, ""},
      {"WAIT=2.25", Kind::kWait, 2250, ""},
      {"wait=0", Kind::kWait, 0, ""},
      {"wait=.001", Kind::kWait, 1, ""},
      {"wait=3.", Kind::kWait, 3000, ""},
      {"dump=a.json", Kind::kDump, 0, "a.json"},
      {"snap=/tmp/x=y.png", Kind::kSnap, 0, "/tmp/x=y.png"},
      {"Dump=Name", Kind::kDump, 0, "Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    auto t = host::parse_token(c.token);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, c.kind);
    // Both fields are checked for every kind: a wait leaves the file name empty, and a dump or
    // snap leaves the time at 0.
    EXPECT_EQ(t->wait_ms, c.ms);
    EXPECT_EQ(t->file, c.file);
  }
}

TEST(KeyScript, PointerTokens) {
  struct Case {
    const char* token;
    Kind kind;
    int x, y, wheel;
  };
  // Points off the screen are accepted here, negative ones too; the parser does not know the
  // screen's size. Wheel steps are signed, and 1000 is the largest accepted, as 1001 is among the
  // bad tokens below.
  const Case cases[] = {
      {"click=0,0", Kind::kClick, 0, 0, 0},
      {"click=319,199", Kind::kClick, 319, 199, 0},
      {"CLICK=12,7", Kind::kClick, 12, 7, 0},
      {"click=-5,640", Kind::kClick, -5, 640, 0},  // off the screen: a click on nothing
      {"rclick=100,50", Kind::kSecondaryClick, 100, 50, 0},
      {"wheel=1", Kind::kWheel, 0, 0, 1},
      {"wheel=-3", Kind::kWheel, 0, 0, -3},
      {"Wheel=1000", Kind::kWheel, 0, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    auto t = host::parse_token(c.token);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, c.kind);
    // A click leaves wheel at 0, and a wheel token leaves the point at 0,0.
    EXPECT_EQ(t->x, c.x);
    EXPECT_EQ(t->y, c.y);
    EXPECT_EQ(t->wheel, c.wheel);
  }
}

TEST(KeyScript, BadTokensAreRejected) {
  // The near misses matter most: F11 is one past the last function key, char=256 and scan=300 do
  // not fit a byte, and wait=1e3 and wait=inf are spellings a general number reader would take.
  // "€" is good UTF-8 but not in code page 862, while "\xd7" and the end of "é\xcc" are lead bytes
  // with nothing after them. wheel=0 would turn nothing.
  const char* bad[] = {"Foo",        "F11",         "F0",         "Enterr",        "ab",
                       "char=",      "char=256",    "char=-1",    "char=x",        "char=1.5",
                       "scan=",      "scan=300",    "wait=",      "wait=-1",       "wait=x",
                       "wait=1.2.3", "wait=.",      "wait=1e3",   "wait=inf",      "dump=",
                       "snap=",      "€",           "\xff",       "\xd7",          "é\xcc",
                       "click=",     "click=1",     "click=1,",   "click=,1",      "click=1,2,3",
                       "click=a,b",  "click=1.5,2", "click=+1,2", "click=40000,1", "rclick=1",
                       "wheel=",     "wheel=0",     "wheel=x",    "wheel=1001",    "wheel=1.5"};
  for (const char* token : bad) {
    SCOPED_TRACE(token);
    EXPECT_FALSE(host::parse_token(token).has_value());
  }
}

TEST(KeyScript, ScriptSplitsOnBlanksAndNamesTheBadToken) {
  std::vector<host::ScriptToken> tokens;
  std::string error;
  // Tabs and line ends separate tokens as spaces do, and blanks in a row or at either end make no
  // empty token, hence exactly five.
  ASSERT_TRUE(host::parse_key_script("  Enter\twait=181\n dump=a.json\r\nEsc  ש ", tokens, error));
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].key.ch, 13);
  EXPECT_EQ(tokens[1].kind, Kind::kWait);
  EXPECT_EQ(tokens[2].file, "a.json");
  EXPECT_EQ(tokens[3].key.ch, 27);
  EXPECT_EQ(tokens[4].key.ch, 153);
  // The token keeps its spelling as written, in UTF-8, next to the one-byte code 153 it stands
  // for.
  EXPECT_EQ(tokens[4].text, "ש");

  // The same vector is passed again: parsing replaces the five old tokens and does not add to
  // them.
  ASSERT_TRUE(host::parse_key_script("", tokens, error));
  EXPECT_TRUE(tokens.empty());

  EXPECT_FALSE(host::parse_key_script("Enter Bogus Esc", tokens, error));
  EXPECT_NE(error.find("Bogus"), std::string::npos) << error;
  // One bad token refuses the whole script. The good Enter before it is not handed back either, so
  // a caller cannot play half a script.
  EXPECT_TRUE(tokens.empty());
}

}  // namespace
