// SPDX-License-Identifier: GPL-3.0-or-later
// The game list: its rows, blank rows, marks and highlight, scrolling both
// ways in the window, the pages, the keypad digits, the dormant line and a
// game file that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/catalogue.h"
#include "library/game_list.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "support/in_process.h"
#include "support/run_vorur.h"
#include "support/screen_cells.h"

namespace {

using vt::FixtureGame;

// view_of takes a row for the highlighted one when its leftmost cell, column 3, has this
// attribute.
constexpr std::uint8_t kBar = 0x30;
constexpr std::uint8_t kRow = 0x0F;
// Through the drive menu (item 1: the games beside the program) to the list.
const std::string kToList = "Enter ";

// Box-drawing characters take several bytes in UTF-8, so the std::string(n, char) constructor
// cannot build these runs. A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The fixtures are written with this name and view_of looks for it again on the screen, so both
// sides must keep using the one function.
std::string game_name(int i) {
  return "game " + std::to_string(i);
}

// Position 0 makes a game that is not in the list; whether it counts as dormant then depends on
// `in_use`. The number and the position are kept apart so that a test can tell which of the two
// the list prints.
FixtureGame game(int number, int position, std::string name, bool in_use = true) {
  FixtureGame g;
  g.number = number;
  g.position = position;
  g.name = std::move(name);
  g.in_use = in_use;
  // All 25 questions are filled in, so that no list test depends on how a game with missing
  // questions is treated.
  for (int k = 1; k <= 25; ++k) g.pairs.push_back({"q" + std::to_string(k), "a"});
  return g;
}

// `active` games at positions 1..active (game numbers 101.., so that the
// file name is not the position), and `dormant` games in use but not listed.
std::filesystem::path library_of(const std::string& name, int active, int dormant = 0) {
  auto dir = vt::temp_dir(name);
  std::vector<FixtureGame> games;
  for (int i = 1; i <= active; ++i) games.push_back(game(100 + i, i, game_name(i)));
  // Numbers from 201 cannot collide with the active games, which go up to 120 when 20 are listed.
  // Position 0 keeps these games out of the rows.
  for (int i = 1; i <= dormant; ++i) games.push_back(game(200 + i, 0, "dormant"));
  vt::write_catalogue(dir, games);
  return dir;
}

// Runs the whole program, with the keys that reach the list put before those of the test. When the
// keys run out while the program still waits for one, the run ends with status 3, and the dump
// holds the screen as it was then.
vt::Run run_list(const std::filesystem::path& dir, const std::string& keys) {
  return vt::run_vorur({"--dir", dir.string()}, kToList + keys);
}

// The 36 cells of the list row of position i: the name in screen order on
// the right of 33 cells, a full stop and the number in two columns.
std::string list_row(int i, const std::string& typed_name) {
  // The name is reversed as pc::Text, where one element is one screen cell. Reversing the UTF-8
  // string instead would tear the two bytes of each Hebrew letter apart.
  pc::Text name = pc::from_utf8(typed_name);
  std::string reversed;
  for (int k = name.length() - 1; k >= 0; --k) reversed += pc::cp862_to_utf8(name[k]);
  std::string number = std::to_string(i);
  if (number.size() < 2) number = " " + number;
  // For position 1 and "game 1" this gives 27 blanks, "1 emag", a full stop and " 1": 27 + 6 + 1 +
  // 2 = 36 cells. It holds for names of up to 33 characters; the test of the long name builds its
  // own expected row.
  return vt::blanks(33 - name.length()) + reversed + "." + number;
}

// The games shown on screen rows 9 to 20, 0 for a blank row; the mark cells.
struct View {
  std::vector<int> rows;  // 12 entries
  bool up = false, down = false;
  int highlighted = -1;  // screen row of the bar, -1 when none
};

// Turns a screen dump into the facts the tests compare, and on the way checks what must hold in
// every state of the list: unknown text, a second bar or a damaged frame fails here, whatever the
// calling test goes on to expect.
View view_of(const nlohmann::json& dump) {
  View v;
  // Screen rows count from 1, the array in the dump from 0.
  auto row = [&](int r) {
    return dump["text"][static_cast<std::size_t>(r - 1)].get<std::string>();
  };
  // The dump holds two hex digits for each cell, so column 3 is found at characters 4 and 5 of the
  // line.
  auto attr = [&](int c, int r) {
    std::string line = dump["attrs"][static_cast<std::size_t>(r - 1)].get<std::string>();
    return std::stoi(line.substr(static_cast<std::size_t>(c - 1) * 2, 2), nullptr, 16);
  };
  for (int r = 9; r <= 20; ++r) {
    std::string cells = vt::cells(row(r), 3, 36);
    int shown = 0;
    // Name and number must both fit the same position. A row that pairs a name with the wrong
    // number matches nothing, stays at 0 and then fails the check for a blank row.
    for (int i = 1; i <= 20; ++i)
      if (cells == list_row(i, game_name(i))) shown = i;
    if (shown == 0) {
      EXPECT_EQ(cells, vt::blanks(36)) << "row " << r;
    }
    v.rows.push_back(shown);
    // The bar has to cover the row to its right end, column 38, and there may be one at most:
    // `highlighted` must still be -1 when a bar is met.
    if (attr(3, r) == kBar) {
      EXPECT_EQ(v.highlighted, -1) << "two bars";
      v.highlighted = r;
      EXPECT_EQ(attr(38, r), kBar);
    } else if (shown != 0) {
      // Blank rows are left out here; ScreenOfFiveGames looks at the attribute of one of them.
      EXPECT_EQ(attr(3, r), kRow) << "row " << r;
    }
  }
  // The marks stand in column 38 of the rows directly above and below the twelve list rows.
  v.up = vt::cells(row(8), 38, 1) == "↑";
  v.down = vt::cells(row(21), 38, 1) == "↓";
  // Anything but the arrow or a blank in a mark cell is an error, not merely an absent mark.
  EXPECT_TRUE(v.up || vt::cells(row(8), 38, 1) == " ");
  EXPECT_TRUE(v.down || vt::cells(row(21), 38, 1) == " ");
  // Columns 3 to 37 beside the marks stay blank, so a scroll that moved one row too many would
  // show up here.
  EXPECT_EQ(vt::cells(row(8), 3, 35), vt::blanks(35));
  EXPECT_EQ(vt::cells(row(21), 3, 35), vt::blanks(35));
  // The frame around the window survives every scroll.
  EXPECT_EQ(vt::cells(row(22), 2, 38), "└" + repeat("─", 36) + "┘");
  return v;
}

// Pads with zeros to twelve entries, the form of View::rows. range(13, 20) gives eight games and
// four blank rows, so comparing the two also proves that nothing is left below the last game.
std::vector<int> range(int first, int last) {
  std::vector<int> r;
  for (int i = first; i <= last; ++i) r.push_back(i);
  while (r.size() < 12) r.push_back(0);
  return r;
}

TEST(GameList, ScreenOfFiveGames) {
  auto dir = library_of("list5", 5);
  vt::Run r = run_list(dir, "");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.mode(), 1);
  // The expected texts are in screen order from left to right, so the Hebrew stands reversed
  // against its typing order.
  EXPECT_EQ(r.row(1), "┌─ הרזחל ESC ───────────── ו ג נ י ב ──┐");
  EXPECT_EQ(vt::cells(r.row(3), 6, 34), " ↑↓ םיצחה ישקמ - םיקחשמה ןיב רבעמל");
  EXPECT_EQ(vt::cells(r.row(5), 6, 34), "  (ENTER) <══╝ -םתרחבש קחשמה רושיא");
  EXPECT_EQ(r.attr(6, 3), 0x1E);
  EXPECT_EQ(r.attr(6, 5), 0x1E);
  EXPECT_EQ(r.attr(2, 7), 0x0E);
  EXPECT_EQ(r.attr(27, 1), 0x71);
  View v = view_of(r.dump);
  EXPECT_EQ(v.rows, range(1, 5));
  EXPECT_FALSE(v.up);
  EXPECT_FALSE(v.down);
  EXPECT_EQ(v.highlighted, 9);
  EXPECT_EQ(r.attr(3, 14), 0x0F);  // the blank rows are written too
  EXPECT_FALSE(r.dump["cursor"]["visible"].get<bool>());
}

// `keys` are typed once the list is open. `first` and `last` go through range(), so the rows below
// `last` are expected to be blank.
struct ListCase {
  const char* what;
  int games;
  std::string keys;
  int first, last;  // shown on rows 9 onwards
  bool up, down;
  int highlighted;  // screen row
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase. It makes a failing case print its description instead of its bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.what;
}

class ListKeys : public testing::TestWithParam<ListCase> {};

TEST_P(ListKeys, ShowWhatTheKeysLeadTo) {
  const ListCase& c = GetParam();
  auto dir = library_of("keys" + std::to_string(c.games), c.games);
  vt::Run r = run_list(dir, c.keys);
  // Stops here if the program ended in some other way, because view_of needs the dump of a screen
  // that shows the list.
  ASSERT_EQ(r.status, 3) << c.what << r.err;
  View v = view_of(r.dump);
  EXPECT_EQ(v.rows, range(c.first, c.last)) << c.what;
  EXPECT_EQ(v.up, c.up) << c.what;
  EXPECT_EQ(v.down, c.down) << c.what;
  EXPECT_EQ(v.highlighted, c.highlighted) << c.what;
}

// Eleven steps take the bar from row 9 to row 20 without a scroll; the twelfth moves the games.
const std::string k11Down = "Down Down Down Down Down Down Down Down Down Down Down ";
const std::string k11Up = "Up Up Up Up Up Up Up Up Up Up Up ";

// With 20 games, PgDn shows 13 to 20 on eight rows. Each Up on the top row then adds one game
// above: after four, games 9 to 20 fill the window, and the fifth pushes game 20 out, giving 8 to
// 19 and the down mark. Home and End move just the bar within the games on show, so Home after a
// scroll leaves 2 to 13 in place. Of the digits, 2, 8, 1 and 7 act as Down, Up, End and Home,
// while 9 and 3 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListKeys,
    testing::Values(
        ListCase{"5: Down on the last game does nothing", 5, "Down Down Down Down Down Down", 1, 5,
                 false, false, 13},
        ListCase{"5: End, PgDn and PgUp", 5, "End PgDn PgUp", 1, 5, false, false, 13},
        ListCase{"5: Up on the first row does nothing", 5, "Up", 1, 5, false, false, 9},
        ListCase{"12: one page, End on its last row", 12, "End Down PgDn", 1, 12, false, false, 20},
        ListCase{"13: the down mark", 13, "", 1, 12, false, true, 9},
        ListCase{"13: Down on row 12 scrolls", 13, (k11Down + "Down"), 2, 13, true, false, 20},
        ListCase{"13: and Up on the top row scrolls back", 13, (k11Down + "Down " + k11Up + "Up"),
                 1, 12, false, true, 9},
        ListCase{"13: Home after the scroll", 13, (k11Down + "Down Home"), 2, 13, true, false, 9},
        ListCase{"20: PgDn", 20, "PgDn", 13, 20, true, false, 9},
        ListCase{"20: End on page 2", 20, "PgDn End", 13, 20, true, false, 16},
        ListCase{"20: Up on row 13 grows the view", 20, "PgDn Up", 12, 20, true, false, 9},
        ListCase{"20: the view grows back to 12 rows", 20, "PgDn Up Up Up Up", 9, 20, true, false,
                 9},
        ListCase{"20: then the last row starts to fall", 20, "PgDn Up Up Up Up Up", 8, 19, true,
                 true, 9},
        ListCase{"20: PgUp returns to page 1", 20, "PgDn Up Up PgUp", 1, 12, false, true, 9},
        ListCase{"20: Down on the last game", 20, "PgDn End Down", 13, 20, true, false, 16},
        ListCase{"20: the keypad digits", 20, "2 2 2 8", 1, 12, false, true, 11},
        ListCase{"20: 1 is End, 7 is Home", 20, "1", 1, 12, false, true, 20},
        ListCase{"20: 7 is Home", 20, "2 2 7", 1, 12, false, true, 9},
        ListCase{"20: 9 and 3 do not page", 20, "2 9 3", 1, 12, false, true, 10},
        ListCase{"20: 2 scrolls like Down", 20, "1 2 2", 3, 14, true, true, 20}));

TEST(GameList, LongNameShowsItsFirst33TypedCharacters) {
  auto dir = vt::temp_dir("list_long");
  const std::string name35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi";
  const std::string hebrew = "שלום";
  // The games are number 7 and 8 but stand at positions 1 and 2, and the rows must show the
  // positions.
  vt::write_catalogue(dir, {game(7, 1, name35), game(8, 2, hebrew)});
  vt::Run r = run_list(dir, "");
  // Starting two characters in from the end drops "hi"; the rest, reversed, runs from "g" back to
  // "A" and fills all 33 name cells.
  std::string first33(name35.rbegin() + 2, name35.rend());
  EXPECT_EQ(vt::cells(r.row(9), 3, 36), first33 + ". 1");
  // A Hebrew name in typing order shows reversed, its first letter rightmost.
  EXPECT_EQ(vt::cells(r.row(10), 3, 36), vt::blanks(29) + "םולש. 2");
}

TEST(GameList, DormantLine) {
  // Corner, 38 dashes and corner make the 40 columns of the screen. The two texts below replace
  // dashes in the middle: 6 + 24 + 8 and 3 + 29 + 6 are both 38.
  const std::string frame = "└" + repeat("─", 38) + "┘";
  struct Case {
    int dormant;
    std::string row25;
  };
  const std::string one = "└" + repeat("─", 6) + "דחא םודר קחשמ ףסונב םייק" + repeat("─", 8) + "┘";
  const std::string seven =
      "└" + repeat("─", 3) + "םימודר םיקחשמ  7 ףסונב םימייק" + repeat("─", 6) + "┘";
  // No dormant game leaves the frame plain, one has a wording of its own without a number, and
  // more are counted in figures.
  for (const Case& c : {Case{0, frame}, Case{1, one}, Case{7, seven}}) {
    auto dir = library_of("dormant" + std::to_string(c.dormant), 3, c.dormant);
    vt::Run r = run_list(dir, "");
    EXPECT_EQ(r.row(25), c.row25) << c.dormant;
    if (c.dormant > 0) {
      // Columns 8 and 20 fall inside the text in both wordings, which span columns 8 to 31 and 5
      // to 33.
      EXPECT_EQ(r.attr(8, 25), 0x0E);
      EXPECT_EQ(r.attr(20, 25), 0x0E);
    }
  }
  // A game with a place but not in use is not counted.
  auto dir = vt::temp_dir("dormant_unused");
  // Game 2 is in use at position 0 and counts as dormant. Game 3 has position 0 too but is not in
  // use, so the line must give the wording for a single game.
  vt::write_catalogue(dir, {game(1, 1, "a"), game(2, 0, "b"), game(3, 0, "c", false)});
  EXPECT_EQ(run_list(dir, "").row(25), one);
}

TEST(GameList, EnterOnAGameWhoseFileIsMissing) {
  auto dir = vt::temp_dir("list_missing");
  std::vector<FixtureGame> games;
  for (int i = 1; i <= 3; ++i) games.push_back(game(100 + i, i, game_name(i)));
  // The catalogue still lists the second game, the one a single Down highlights, but there is no
  // file behind it.
  games[1].write_file = false;
  vt::write_catalogue(dir, games);
  auto box = dir / "box.json";
  // The dump is taken while the message is open; Space then closes it, so that the final dump in
  // `r` shows the list again.
  vt::Run r = run_list(dir, "Down Enter dump=" + box.string() + " Space");
  auto b = vt::read_dump(box);
  // Index 23 is screen row 24.
  std::string message = b["text"][23].get<std::string>();
  EXPECT_NE(message.find("ו/אצמנ אל םי/קחשמ"), std::string::npos) << message;
  // After the key the list starts again at its top, the dormant line back.
  View v = view_of(r.dump);
  EXPECT_EQ(v.rows, range(1, 3));
  // The bar was on row 10 when Enter was pressed, so row 9 shows that the list does not return to
  // the game that failed.
  EXPECT_EQ(v.highlighted, 9);
  EXPECT_EQ(r.mode(), 1);
}

TEST(GameList, EscGoesBackToTheDriveMenu) {
  auto dir = library_of("list_esc", 3);
  vt::Run r = run_list(dir, "Esc");
  EXPECT_EQ(vt::cells(r.row(6), 10, 20), "תויורשפאהמ תחאב ורחב");
  // The top line changes its text beside ESC between the list and the menu, which tells the two
  // screens apart.
  EXPECT_EQ(r.row(1), "┌─ האיציל ESC ──────────── ו ג נ י ב ──┐");
}

// In-process: the chooser itself, on a catalogue set up in memory.
class Chooser : public testing::Test {
 protected:
  // Replaces the whole shared catalogue, so nothing from an earlier test remains in it. The unused
  // places hold -1.
  void fill(int count) {
    library::Catalogue& c = library::catalogue();
    c = library::Catalogue{};
    c.active_games.fill(-1);
    c.active_count = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i) {
      // The numbers start at 50, so a chooser that handed back the game number instead of its
      // position would be noticed.
      c.active_games[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(50 + i);
      c.active_entries[static_cast<std::size_t>(i)].name = pc::from_utf8(game_name(i + 1));
    }
  }
};

TEST_F(Chooser, EscRemovesTheBarAndGivesTheWholeScreenBack) {
  fill(13);
  vt::InProcess pc("Down Down Esc");
  // Starts at a value that is neither a position nor the expected 0, so the check below proves
  // that the chooser wrote its result.
  std::int16_t selected = -1;
  ASSERT_EQ(pc.run([&] {
    pc::text_mode(1);
    library::run_game_chooser(selected);
  }),
            -1);
  EXPECT_EQ(selected, 0);
  // The bar stood on row 11 when Esc was pressed; every list row must be back in the normal
  // attribute.
  for (int r = 9; r <= 20; ++r) EXPECT_EQ(pc.attr(3, r), 0x0F) << r;
  const pc::Machine& m = pc.machine();
  // The chooser scrolls inside a smaller window; later output relies on getting the full 40 by 25
  // screen back.
  EXPECT_EQ(m.window_left, 1);
  EXPECT_EQ(m.window_top, 1);
  EXPECT_EQ(m.window_right, 40);
  EXPECT_EQ(m.window_bottom, 25);
}

TEST_F(Chooser, EnterGivesTheActivePositionAndKeepsTheBar) {
  fill(20);
  struct Case {
    const char* keys;
    int selected;
  };
  // The result counts from 1 through the whole list, not within the page: PgDn and Up bring game
  // 12 to the top row and give 12, while End and one Down scroll on to 13.
  for (const Case& c : {Case{"Enter", 1}, Case{"End Enter", 12}, Case{"PgDn End Enter", 20},
                        Case{"1 2 Enter", 13}, Case{"PgDn Up Enter", 12}}) {
    vt::InProcess pc(c.keys);
    std::int16_t selected = -1;
    pc.run([&] {
      pc::text_mode(1);
      library::run_game_chooser(selected);
    });
    EXPECT_EQ(selected, c.selected) << c.keys;
  }
}

}  // namespace
