// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor: fresh text, overwrite and insert, both directions, the
// Hebrew key map and its switch, the cut keys, Esc and the reversal on return.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "pc/console.h"
#include "support/in_process.h"
#include "support/run_vorur.h"
#include "support/screen_cells.h"
#include "ui/keys.h"
#include "ui/line_editor.h"

namespace {

using ui::Direction;

struct Edit {
  std::string text;  // what edit_line handed back (UTF-8)
  bool escaped = false;
  int status = 0;
  nlohmann::json dump;  // the screen when edit_line returned
  std::uint32_t beeps = 0;
};

Edit edit(const std::string& start, Direction direction, int x, int y, int length,
          const std::string& keys) {
  vt::InProcess pc(keys);
  Edit e;
  pc::Text text = pc::from_utf8(start);
  e.status = pc.run([&] {
    pc::text_mode(1);
    ui::edit_line(x, y, length, 0x0F, direction, text, e.escaped);
  });
  e.text = pc::to_utf8(text);
  e.dump = pc.dump();
  e.beeps = pc.beeps();
  return e;
}

std::string row(const nlohmann::json& dump, int r) {
  return dump["text"][static_cast<std::size_t>(r - 1)].get<std::string>();
}

constexpr int kX = 4;
constexpr int kY = 20;

struct LtrCase {
  const char* what;
  const char* start;
  int length;
  const char* keys;
  const char* handed_back;  // reversed and trimmed
  const char* field;        // the field's cells on screen at the end
  bool escaped;
  std::uint32_t beeps;
};

class LeftToRight : public testing::TestWithParam<LtrCase> {};

TEST_P(LeftToRight, HandsBackTheFieldReversed) {
  const LtrCase& c = GetParam();
  Edit e = edit(c.start, Direction::left_to_right, kX, kY, c.length, c.keys);
  ASSERT_EQ(e.status, -1) << c.what;
  EXPECT_EQ(e.text, c.handed_back) << c.what;
  EXPECT_EQ(e.escaped, c.escaped) << c.what;
  EXPECT_EQ(vt::cells(row(e.dump, kY), kX, c.length), c.field) << c.what;
  EXPECT_EQ(e.beeps, c.beeps) << c.what;
  EXPECT_FALSE(e.dump["cursor"]["visible"].get<bool>()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftToRight,
    testing::Values(LtrCase{"a trimmed start text is replaced by the first key", "  abc  ", 6,
                            "d e Enter", "ed", "de    ", false, 0},
                    LtrCase{"one character is kept and typed after", "a", 6, "b Enter", "ba",
                            "ab    ", false, 0},
                    LtrCase{"an arrow first keeps the text; overwrite at the cursor", "abc", 6,
                            "Right x Enter", "cxa", "axc   ", false, 0},
                    LtrCase{"insert mode puts the character before the cursor", "abc", 6,
                            "Ins Right x Enter", "cbxa", "axbc  ", false, 0},
                    LtrCase{"a full field beeps in overwrite mode", "abc", 3, "Home x Enter", "cba",
                            "abc", false, 1},
                    LtrCase{"a full field beeps in insert mode", "abc", 3, "Ins End x Enter", "cba",
                            "abc", false, 1},
                    LtrCase{"overwrite at the last cell appends, then the field is full", "ab", 3,
                            "End x y Enter", "xba", "abx", false, 1},
                    LtrCase{"Ctrl-T cuts from the cursor on", "abcde", 8,
                            "Right Right Ctrl-T Enter", "ba", "ab      ", false, 0},
                    LtrCase{"Ctrl-Y empties the field", "abcde", 8, "End Ctrl-Y Enter", "",
                            "        ", false, 0},
                    LtrCase{"Esc hands back the start text reversed", "abc", 6,
                            "Right x y Backspace Esc", "cba", "abc   ", true, 0},
                    LtrCase{"typing into an empty field", "", 6, "a b c Enter", "cba", "abc   ",
                            false, 0},
                    LtrCase{"Del and Backspace remove characters", "abcd", 6,
                            "Right Del End Backspace Enter", "ca", "ac    ", false, 0},
                    LtrCase{"Del ends the fresh start: the next key overwrites", "abc", 6,
                            "Del x Enter", "cx", "xc    ", false, 0},
                    LtrCase{"the Hebrew keys after Alt-R, Latin again after a second", "", 8,
                            "a b Alt-R d Alt-R x Enter", "xג ba", "ab גx   ", false, 0}));

TEST(LineEditor, AltRLeavesTheCursorOneCellPastTheNextCharacter) {
  auto dir = vt::temp_dir("editor_alt_r");
  auto first = dir / "first.json";
  auto second = dir / "second.json";
  auto third = dir / "third.json";
  Edit e = edit("", Direction::left_to_right, kX, kY, 10,
                "a b Alt-R dump=" + first.string() + " d dump=" + second.string() +
                    " Alt-R dump=" + third.string() + " Enter");
  ASSERT_EQ(e.status, -1);
  auto a = vt::read_dump(first);
  // "ab" and the space: the next character goes at column X + 3, the cursor is at X + 4.
  EXPECT_EQ(vt::cells(row(a, kY), kX, 4), "ab  ");
  EXPECT_EQ(a["cursor"]["column"], kX + 4);
  auto b = vt::read_dump(second);
  EXPECT_EQ(vt::cells(row(b, kY), kX, 5), "ab ג ");
  EXPECT_EQ(b["cursor"]["column"], kX + 5);
  // Back in overwrite mode the cursor sits on the cell after the ג.
  auto c = vt::read_dump(third);
  EXPECT_EQ(c["cursor"]["column"], kX + 4);
  EXPECT_EQ(c["cursor"]["row"], kY);
  EXPECT_EQ(e.text, "ג ba");
}

TEST(LineEditor, CursorStartsOnTheFirstCharacterOrAfterASingleOne) {
  auto dir = vt::temp_dir("editor_start");
  auto many = dir / "many.json";
  auto one = dir / "one.json";
  edit("  abc  ", Direction::left_to_right, kX, kY, 10, "dump=" + many.string() + " Enter");
  edit("a", Direction::left_to_right, kX, kY, 10, "dump=" + one.string() + " Enter");
  auto m = vt::read_dump(many);
  EXPECT_EQ(vt::cells(row(m, kY), kX, 10), "abc       ");
  EXPECT_EQ(m["cursor"]["column"], kX);
  EXPECT_TRUE(m["cursor"]["visible"].get<bool>());
  auto o = vt::read_dump(one);
  EXPECT_EQ(o["cursor"]["column"], kX + 1);
}

TEST(LineEditor, TwentySpacesEmptyTheField) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "Space ";
  // After the twentieth space the field is empty and the next key lands at
  // its first cell; after nineteen it lands after them.
  Edit e20 = edit("", Direction::left_to_right, 2, 5, 30, twenty + "x Enter");
  EXPECT_EQ(vt::cells(row(e20.dump, 5), 2, 30), "x" + vt::blanks(29));
  EXPECT_EQ(e20.text, "x");

  Edit e19 = edit("", Direction::left_to_right, 2, 5, 30, twenty.substr(6) + "x Enter");
  EXPECT_EQ(vt::cells(row(e19.dump, 5), 2, 30), vt::blanks(19) + "x" + vt::blanks(10));

  Edit only = edit("", Direction::left_to_right, 2, 5, 30, twenty + "Enter");
  EXPECT_EQ(vt::cells(row(only.dump, 5), 2, 30), vt::blanks(30));
  EXPECT_EQ(only.text, "");
}

TEST(LineEditor, RightToLeftTypesHebrewAndLatinAfterAltR) {
  constexpr int x = 30;
  Edit e = edit("", Direction::right_to_left, x, 10, 12, "t e s t Alt-R t e s t Enter");
  ASSERT_EQ(e.status, -1);
  // Typing order: alef, qof, dalet, alef, the space of Alt-R, then t, e, s, t.
  EXPECT_EQ(e.text, "אקדא test");
  // Shown reversed, the first typed character in column X.
  EXPECT_EQ(vt::cells(row(e.dump, 10), x - 11, 12), "   tset אדקא");
}

TEST(LineEditor, RightToLeftEscAndTheArrows) {
  constexpr int x = 30;
  // Left moves towards the end of the text in a right-to-left field.
  Edit e = edit("abc", Direction::right_to_left, x, 10, 6, "Left t Enter");
  EXPECT_EQ(e.text, "aאc");
  EXPECT_EQ(vt::cells(row(e.dump, 10), x - 5, 6), "   cאa");
  Edit esc = edit("abc", Direction::right_to_left, x, 10, 6, "t Esc");
  EXPECT_TRUE(esc.escaped);
  EXPECT_EQ(esc.text, "abc");  // typing order: not reversed
}

TEST(LineEditor, AltLTurnsTheFieldAndTheResult) {
  // Typed left to right, switched to right to left before Enter: handed back
  // in typing order, not reversed.
  Edit e = edit("", Direction::left_to_right, kX, kY, 8, "a b Alt-L Enter");
  EXPECT_EQ(e.text, "ab");
}

// A right-to-left field wider than its column reaches back into the row
// above, as the cells lie in memory; cells before the screen are not written.
TEST(LineEditor, RightToLeftFieldBeforeColumnOneStaysOnScreen) {
  Edit top = edit("abcdef", Direction::right_to_left, 4, 1, 33, "Enter");
  ASSERT_EQ(top.status, -1);
  EXPECT_EQ(vt::cells(row(top.dump, 1), 1, 5), "dcba ");

  Edit second = edit("abcdef", Direction::right_to_left, 4, 2, 33, "Enter");
  EXPECT_EQ(vt::cells(row(second.dump, 1), 39, 2), "fe");
  EXPECT_EQ(vt::cells(row(second.dump, 1), 1, 11), vt::blanks(11));
  EXPECT_EQ(vt::cells(row(second.dump, 2), 1, 5), "dcba ");

  // The drive field of the directory menu after Alt-L: column 4, 33 cells.
  Edit turned = edit("", Direction::left_to_right, 4, 20, 33, "a b Alt-L Alt-R c Enter");
  EXPECT_EQ(turned.status, -1);
  EXPECT_EQ(turned.text, "ab c");
  EXPECT_EQ(vt::cells(row(turned.dump, 20), 1, 4), "c ba");
  EXPECT_EQ(vt::cells(row(turned.dump, 19), 12, 29), vt::blanks(29));
}

}  // namespace

namespace {

// An anchor and width far beyond the screen (the program's are 16-bit
// numbers): the keys are still edited and handed back, and nothing is
// written outside video memory.
TEST(LineEditor, FarAnchorsStillEditTheText) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int x, y, length;
    Direction direction;
    const char* handed_back;
  };
  for (Case c : {Case{kMin, kMax, kMax, Direction::left_to_right, "ba"},
                 Case{kMax, kMin, kMax, Direction::right_to_left, "שנ"},
                 Case{kMax, kMax, kMin, Direction::right_to_left, ""},
                 Case{kMin, kMin, 5, Direction::left_to_right, "ba"}}) {
    Edit e = edit("", c.direction, c.x, c.y, c.length, "a b End Home Left Right Enter");
    EXPECT_EQ(e.status, -1);
    EXPECT_EQ(e.text, c.handed_back) << c.x << "," << c.y << "," << c.length;
  }
}

}  // namespace

namespace {

// Where the cursor stands while the editor waits: position p shows in
// column X + (p - 1) of a left-to-right field and X - (p - 1) of a
// right-to-left one; at the last cell of a full field it stays put.
TEST(LineEditor, CursorColumnFollowsThePositionInBothDirections) {
  struct Case {
    Direction direction;
    const char* start;
    int length;
    const char* keys;  // before the screen is taken
    int column;
  };
  constexpr int rx = 30;
  const Case cases[] = {
      {Direction::right_to_left, "", 8, "t e s", rx - 3},
      {Direction::right_to_left, "abc", 8, "", rx},
      {Direction::right_to_left, "a", 8, "", rx - 1},
      {Direction::right_to_left, "abc", 8, "End", rx - 3},
      {Direction::right_to_left, "abc", 8, "Left", rx - 1},
      {Direction::right_to_left, "abc", 8, "End Right", rx - 2},
      {Direction::right_to_left, "abc", 8, "End Home", rx},
      {Direction::right_to_left, "ab", 3, "End x", rx - 2},  // last cell: stays
      {Direction::right_to_left, "abc", 8, "End Backspace", rx - 2},
      // Alt-R moves the cursor one column right whatever the direction, then
      // its space steps it back to the left.
      {Direction::right_to_left, "", 8, "t Alt-R", rx - 1},
      {Direction::left_to_right, "ab", 3, "End x", kX + 2},
      {Direction::left_to_right, "abc", 8, "End", kX + 3},
      {Direction::left_to_right, "abc", 8, "Right Right", kX + 2},
      {Direction::left_to_right, "abc", 8, "End Left", kX + 2},
      {Direction::left_to_right, "", 8, "a b Ins c", kX + 3},
      {Direction::left_to_right, "abcd", 8, "End Ctrl-Y", kX},
  };
  const auto snap = vt::temp_dir("editor_cursor") / "snap.json";
  for (const Case& c : cases) {
    const int x = c.direction == Direction::right_to_left ? rx : kX;
    std::string keys = c.keys;
    keys += (keys.empty() ? "" : " ") + std::string("dump=") + snap.string() + " Enter";
    Edit e = edit(c.start, c.direction, x, kY, c.length, keys);
    ASSERT_EQ(e.status, -1) << c.keys;
    const auto d = vt::read_dump(snap);
    EXPECT_EQ(d["cursor"]["column"], c.column) << c.start << " / " << c.keys;
    EXPECT_EQ(d["cursor"]["row"], kY) << c.start << " / " << c.keys;
  }
}

}  // namespace

namespace {

// The field's colours: a right-to-left field is written straight into video
// memory in its attribute; a left-to-right one through the console, whose
// attribute takes the field's foreground (and blink for 16 or more) by the
// text colour rule and keeps its own background.
TEST(LineEditor, FieldColoursInBothDirections) {
  struct Case {
    Direction direction;
    std::uint8_t attr, console_before, cells;
  };
  for (Case c : {Case{Direction::right_to_left, 0x1E, 0x47, 0x1E},
                 Case{Direction::left_to_right, 0x1E, 0x47, 0xCE},
                 Case{Direction::left_to_right, 0x0F, 0x17, 0x1F},
                 Case{Direction::left_to_right, 0x0F, 0x80, 0x0F}}) {
    vt::InProcess pc("a b Enter");
    pc::Text text;
    bool escaped = true;
    const int x = 20;
    EXPECT_EQ(pc.run([&] {
      pc::text_mode(1);
      pc::set_text_attr(c.console_before);
      ui::edit_line(x, 5, 4, c.attr, c.direction, text, escaped);
    }),
              -1);
    const int left = c.direction == Direction::right_to_left ? x - 3 : x;
    for (int col = left; col < left + 4; ++col)
      EXPECT_EQ(pc.attr(col, 5), c.cells) << int{c.attr} << " column " << col;
    EXPECT_EQ(pc.attr(left - 1, 5), 0x07);
    EXPECT_EQ(pc.attr(left + 4, 5), 0x07);
  }
}

}  // namespace

namespace {

// The text a right-to-left field hands back is in typing order and not
// trimmed, so it shows what the editing left in the variable.
TEST(LineEditor, RightToLeftHandsBackTheTextUntrimmed) {
  struct Case {
    const char* what;
    const char* start;
    std::string keys;
    std::string handed_back;
  };
  std::string spaces21;
  for (int i = 0; i < 21; ++i) spaces21 += "Space ";
  const Case cases[] = {
      // Only a text of exactly twenty spaces becomes empty.
      {"twenty-one spaces stay", "", "x " + spaces21 + "Home Del Enter", std::string(21, ' ')},
      {"twenty spaces empty", "", "x " + spaces21 + "Home Del Del Enter", ""},
      // Alt-R puts a space in front while the start text is still fresh;
      // Ctrl-T then ends the fresh start, so d is added, not typed over.
      {"Ctrl-T ends the fresh start", "abc", "Alt-R Ctrl-T d Enter", " d"},
  };
  for (const Case& c : cases) {
    Edit e = edit(c.start, Direction::right_to_left, 35, 5, 30, c.keys);
    ASSERT_EQ(e.status, -1) << c.what;
    EXPECT_EQ(e.text, c.handed_back) << c.what;
  }
}

// The cursor's shape: two scan lines in overwrite mode (from the start,
// whatever it was before), four in insert mode after Ins; Alt-R switches the
// mode without changing the shape; hidden at the end.
TEST(LineEditor, CursorShapeShowsTheMode) {
  struct Case {
    const char* keys;  // the script ends while the editor waits
    std::uint8_t start, end;
  };
  for (Case c : {Case{"", 6, 7}, Case{"a", 6, 7}, Case{"a Ins", 4, 7}, Case{"a Ins Ins", 6, 7},
                 Case{"a Alt-R", 6, 7}, Case{"a Alt-R Ins", 6, 7}, Case{"a Enter", 0x20, 0}}) {
    vt::InProcess pc(c.keys);
    pc::Text text;
    bool escaped = false;
    pc.run([&] {
      pc::text_mode(1);
      ui::hide_cursor();
      ui::edit_line(4, 20, 10, 0x0F, Direction::left_to_right, text, escaped);
    });
    EXPECT_EQ(pc.machine().cursor_start, c.start) << c.keys;
    EXPECT_EQ(pc.machine().cursor_end, c.end) << c.keys;
  }
}

}  // namespace
