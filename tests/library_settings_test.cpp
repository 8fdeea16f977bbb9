// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialogs: the screen with the game's name and description, the
// time, flash and board dialogs in their two colour sets, the board question
// only for bigger contents, Esc from each dialog back to the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/catalogue.h"
#include "library/settings.h"
#include "pc/console.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "support/run_vorur.h"
#include "support/screen_cells.h"

namespace {

using vt::FixtureGame;

// Drive menu item 1, then Enter on the first game of the list.
const std::string kToSettings = "Enter Enter ";

// Builds a fixture game whose pairs are q1, q2 and so on, all answered "a". For these tests the
// number of pairs is what matters, because it limits the board: 9 pairs fill just a 3 x 3 board,
// 16 also allow 4 x 4, and 25 also allow 5 x 5.
FixtureGame game(int number, int position, std::string name, std::string description, int pairs) {
  FixtureGame g;
  g.number = number;
  g.position = position;
  g.name = std::move(name);
  g.description = std::move(description);
  for (int k = 1; k <= pairs; ++k) g.pairs.push_back({"q" + std::to_string(k), "a"});
  return g;
}

// Writes a catalogue with a single game, so the second Enter of kToSettings is sure to land on it.
// The number 31 differs from the position 1 on purpose of the fixture: the list shows the
// position.
std::filesystem::path one_game(const std::string& dir_name, int pairs,
                               const std::string& name = "Animals",
                               const std::string& description = "by Dana") {
  auto dir = vt::temp_dir(dir_name);
  vt::write_catalogue(dir, {game(31, 1, name, description, pairs)});
  return dir;
}

// The keys given here start at the time dialog, since kToSettings has already passed the drive
// menu and the list. With no keys the run ends while that dialog waits, which the tests see as
// status 3.
vt::Run run_settings(const std::filesystem::path& dir, const std::string& keys) {
  return vt::run_vorur({"--dir", dir.string()}, kToSettings + keys);
}

// Screen rows count from 1 and the dump's array from 0, so row 10 is element 9. Used for a dump
// saved in the middle of a run, while the Run itself shows the final screen.
std::string text_of(const nlohmann::json& dump, int row) {
  return dump["text"][static_cast<std::size_t>(row - 1)].get<std::string>();
}

TEST(Settings, TimeDialogOverTheGameTexts) {
  auto dir = one_game("settings_screen", 25);
  vt::Run r = run_settings(dir, "");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.mode(), 1);
  // Hebrew is compared in screen order, left to right by column, so each text reads backwards
  // here.
  EXPECT_EQ(r.row(1), "┌─ הרזחל ESC ───────────── ו ג נ י ב ──┐");
  EXPECT_EQ(vt::cells(r.row(2), 35, 5), ":קחשמ");
  // An attribute holds the background in its high digit and the foreground in its low one: 0x13 is
  // cyan on blue.
  EXPECT_EQ(r.attr(35, 2), 0x13);
  // A 7-character name ends in column 36, after 28 blanks from column 2.
  EXPECT_EQ(vt::cells(r.row(3), 2, 36), vt::blanks(28) + "slaminA" + " ");
  // The 28 blanks fill columns 2 to 29, so column 30 holds the name's last letter.
  EXPECT_EQ(r.attr(30, 3), 0x1E);
  EXPECT_EQ(vt::cells(r.row(4), 6, 34), " : ויבתוכ תומש וא קחשמה ןכותל רבסה");
  EXPECT_EQ(r.attr(6, 4), 0x13);
  EXPECT_EQ(vt::cells(r.row(5), 2, 36), vt::blanks(28) + "anaD yb" + " ");

  // The time dialog, active: black box, yellow frame and title, white items.
  EXPECT_EQ(vt::cells(r.row(7), 12, 1), "┌");
  EXPECT_EQ(vt::cells(r.row(21), 37, 1), "┘");
  EXPECT_EQ(r.attr(12, 7), 0x0E);
  EXPECT_EQ(vt::cells(r.row(8), 14, 22), " קחשמה ןמז ךשמ תא ורחב");
  EXPECT_EQ(r.attr(14, 8), 0x0E);
  const char* items[] = {" תוקד  3 -ל לבגומ קחשמ", " תוקד  6 -ל לבגומ קחשמ",
                         " תוקד  9 -ל לבגומ קחשמ", " תוקד 12 -ל לבגומ קחשמ",
                         " תוקד 15 -ל לבגומ קחשמ", "    ןמז תלבגה אלל קחשמ"};
  // Items stand on every second row: k = 0 is row 10, k = 5 is row 20. The first one carries the
  // bar.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(vt::cells(r.row(10 + 2 * k), 14, 22), items[k]);
    EXPECT_EQ(r.attr(14, 10 + 2 * k), k == 0 ? 0x30 : 0x0F) << k;
  }
  // The title is 22 cells wide from column 14, so the bar's last cell is column 14 + 22 - 1 = 35.
  EXPECT_EQ(r.attr(35, 10), 0x30);
  EXPECT_EQ(r.attr(36, 10), 0x00);  // the bar is the title's width
  EXPECT_EQ(r.attr(20, 11), 0x00);
}

TEST(Settings, AnsweredDialogsTurnBlueUnderTheNextOne) {
  auto dir = vt::temp_dir("settings_colours");
  vt::write_catalogue(dir, {game(31, 1, "Animals", "", 9)});
  auto flash = dir / "flash.json";
  // The dump is taken after the time is answered and while the flash dialog waits. The last Enter
  // then answers that dialog, so r holds a later screen than f.
  vt::Run r = run_settings(dir, "Down Enter dump=" + flash.string() + " Enter");
  auto f = vt::read_dump(flash);
  // Each cell is two hex digits in its row's string: column 12 starts at offset 22.
  auto attr = [&](const nlohmann::json& d, int c, int row) {
    std::string line = d["attrs"][static_cast<std::size_t>(row - 1)].get<std::string>();
    return std::stoi(line.substr(static_cast<std::size_t>(c - 1) * 2, 2), nullptr, 16);
  };
  // The time dialog answered: blue box, 0x1E frame and title, 0x1F items.
  EXPECT_EQ(attr(f, 12, 7), 0x1E);
  EXPECT_EQ(attr(f, 14, 8), 0x1E);
  // Column 36 lies just past the title, so this checks that the empty inside of the box turned
  // blue too.
  EXPECT_EQ(attr(f, 36, 8), 0x10);
  // The flash dialog, active, on top of it.
  EXPECT_EQ(vt::cells(text_of(f, 10), 10, 1), "┌");
  EXPECT_EQ(attr(f, 10, 10), 0x0E);
  EXPECT_EQ(vt::cells(text_of(f, 11), 13, 20), "      האיגש לש הרקמב");
  EXPECT_EQ(vt::cells(text_of(f, 13), 13, 20), "         בהבהי בשחמה");
  EXPECT_EQ(vt::cells(text_of(f, 15), 13, 20), ": הנוכנה הבושתה ביבס");
  EXPECT_EQ(vt::cells(text_of(f, 17), 18, 6), "  ןכ  ");
  EXPECT_EQ(vt::cells(text_of(f, 19), 18, 6), "  אל  ");
  EXPECT_EQ(attr(f, 18, 17), 0x30);
  EXPECT_EQ(attr(f, 23, 17), 0x30);
  EXPECT_EQ(attr(f, 24, 17), 0x00);
  EXPECT_EQ(attr(f, 20, 19), 0x0F);
  // An empty description leaves rows 4 and 5 blue and blank.
  EXPECT_EQ(vt::cells(text_of(f, 4), 2, 38), vt::blanks(38));
  EXPECT_EQ(vt::cells(text_of(f, 5), 2, 38), vt::blanks(38));
  // The mask keeps the background bits, as a blank cell's foreground colour cannot be seen.
  EXPECT_EQ(attr(f, 6, 4) & 0x70, 0x10);
  EXPECT_EQ(attr(f, 6, 5) & 0x70, 0x10);
  // A 3 x 3 content: after the flash answer the game starts, no board question.
  EXPECT_EQ(r.mode(), 4);
}

TEST(Settings, BoardDialogHasTwoOrThreeItems) {
  struct Case {
    int pairs;
    bool third;
  };
  // 16 pairs offer boards of 9 and 16 squares, 25 pairs add the third. The box keeps its size
  // either way, and row 21 stays blank when there are two items.
  for (const Case& c : {Case{16, false}, Case{25, true}}) {
    auto dir = one_game("settings_board" + std::to_string(c.pairs), c.pairs);
    vt::Run r = run_settings(dir, "Enter Enter");
    ASSERT_EQ(r.mode(), 1) << c.pairs;
    // The flash dialog answered, the board dialog active on top.
    EXPECT_EQ(r.attr(10, 10), 0x1E) << c.pairs;
    EXPECT_EQ(vt::cells(r.row(14), 8, 1), "┌");
    EXPECT_EQ(vt::cells(r.row(23), 33, 1), "┘");
    EXPECT_EQ(vt::cells(r.row(15), 13, 16), ": קחשמה חול לדוג");
    EXPECT_EQ(vt::cells(r.row(17), 13, 16), "תוצבשמ  9 ןב חול");
    EXPECT_EQ(vt::cells(r.row(19), 13, 16), "תוצבשמ 16 ןב חול");
    EXPECT_EQ(vt::cells(r.row(21), 13, 16), c.third ? "תוצבשמ 25 ןב חול" : vt::blanks(16));
    EXPECT_EQ(r.attr(13, 17), 0x30);
    EXPECT_EQ(r.attr(28, 17), 0x30);
  }
}

TEST(Settings, UpOnTheFirstTimeWrapsToTheLast) {
  auto dir = one_game("settings_up", 25);
  vt::Run r = run_settings(dir, "Up");
  // Row 20 is the sixth item, 10 + 2 * 5.
  EXPECT_EQ(r.attr(14, 20), 0x30);
  EXPECT_EQ(r.attr(14, 10), 0x0F);
}

TEST(Settings, LongAndShortNames) {
  const std::string name35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi";
  // Latin names are also drawn from right to left, so the expected text is reversed. Reversing
  // bytes works because the name is ASCII.
  const std::string reversed35(name35.rbegin(), name35.rend());
  auto dir = vt::temp_dir("settings_names");
  vt::write_catalogue(dir, {game(1, 1, name35, "0123456789", 9), game(2, 2, "שלום", "", 9)});
  vt::Run lng = run_settings(dir, "");
  // One blank, then the name, ending in column 37.
  EXPECT_EQ(vt::cells(lng.row(3), 2, 37), " " + reversed35 + " ");
  // 25 blanks and 10 digits end in column 36, like the short names, while the 35-character name
  // reaches column 37.
  EXPECT_EQ(vt::cells(lng.row(5), 2, 36), vt::blanks(25) + "9876543210" + " ");
  // The second game needs a Down in the list, so kToSettings cannot be used.
  vt::Run shrt = vt::run_vorur({"--dir", dir.string()}, "Enter Down Enter");
  EXPECT_EQ(vt::cells(shrt.row(3), 2, 36), vt::blanks(31) + "םולש" + " ");
}

struct EscCase {
  const char* what;
  int pairs;
  const char* keys;
};

// GoogleTest finds this by the argument's type and prints the case by its description when a test
// fails.
void PrintTo(const EscCase& c, std::ostream* os) {
  *os << c.what;
}

class EscInADialog : public testing::TestWithParam<EscCase> {};

// Whichever dialog Esc closes, the final screen must be the same: the list, with the bar on the
// game that was chosen.
TEST_P(EscInADialog, GoesBackToTheList) {
  const EscCase& c = GetParam();
  auto dir = one_game("settings_esc" + std::to_string(c.pairs), c.pairs);
  vt::Run r = run_settings(dir, c.keys);
  ASSERT_EQ(r.status, 3) << c.what;
  EXPECT_EQ(r.mode(), 1) << c.what;
  EXPECT_EQ(vt::cells(r.row(5), 6, 34), "  (ENTER) <══╝ -םתרחבש קחשמה רושיא") << c.what;
  EXPECT_EQ(vt::cells(r.row(9), 29, 10), "slaminA. 1") << c.what;
  EXPECT_EQ(r.attr(3, 9), 0x30) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, EscInADialog,
                         testing::Values(EscCase{"time dialog", 25, "Esc"},
                                         EscCase{"flash dialog", 25, "Down Enter Esc"},
                                         EscCase{"board dialog", 25, "Enter Enter Esc"},
                                         EscCase{"board dialog of 16", 16,
                                                 "Enter Enter Down Esc"}));

// Down had moved the time to the second item before Esc. The dialog must open again with the bar
// on row 10, not row 12, so the abandoned answer is not offered.
TEST(Settings, AfterEscTheSameGameStartsAgainAtTheTimeDialog) {
  auto dir = one_game("settings_again", 25);
  vt::Run r = run_settings(dir, "Down Enter Esc Enter");
  EXPECT_EQ(vt::cells(r.row(8), 14, 22), " קחשמה ןמז ךשמ תא ורחב");
  EXPECT_EQ(r.attr(14, 10), 0x30);
  EXPECT_EQ(r.attr(12, 7), 0x0E);
  EXPECT_EQ(vt::cells(r.row(11), 13, 20), vt::blanks(20));  // no flash dialog
}

// The values the dialogs leave in ProgramState, in-process.
struct ValueCase {
  const char* keys;
  int content_board;  // board_size as load_game left it
  bool cancelled;
  // In each case the step is three times the time choice, also for the sixth choice, which has no
  // time limit.
  int time_choice, bar_step;
  bool flash;
  // Not compared when the case is cancelled, and neither are bar_step and flash; their values in
  // those rows have no effect.
  int board_size;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.keys << " / " << c.content_board;
}

class SettingValues : public testing::TestWithParam<ValueCase> {};

TEST_P(SettingValues, AreSetAsAnswered) {
  const ValueCase& c = GetParam();
  library::Catalogue& cat = library::catalogue();
  // The catalogue and the program state are shared by the whole process, so each case sets up what
  // it uses rather than inherit it from the case before.
  cat = library::Catalogue{};
  cat.active_count = 1;
  cat.active_games.fill(-1);
  cat.active_games[0] = 4;
  cat.active_entries[0].name = pc::from_utf8("Colours");
  shell::ProgramState& state = shell::program_state();
  state.selected_entry = 1;
  state.board_size = static_cast<std::int16_t>(c.content_board);
  state.time_choice = 0;
  // Starts as the opposite of the expected answer, so the check passes only if the dialog really
  // stores one.
  state.flash_on_error = !c.flash;

  vt::InProcess pc(c.keys);
  bool cancelled = false;
  // The result -1 goes with choose_settings returning by itself, so each case's keys must suffice
  // to answer or leave the last dialog.
  ASSERT_EQ(pc.run([&] {
    pc::text_mode(1);
    library::choose_settings(cancelled);
  }),
            -1);
  EXPECT_EQ(cancelled, c.cancelled);
  // Checked after Esc as well: the time is stored as soon as it is answered, so "Down Enter Esc"
  // leaves 2, while Esc in the time dialog leaves the initial 0.
  EXPECT_EQ(state.time_choice, c.time_choice);
  if (!c.cancelled) {
    EXPECT_EQ(state.bar_step_seconds, c.bar_step);
    EXPECT_EQ(state.flash_on_error, c.flash);
    EXPECT_EQ(state.board_size, c.board_size);
  }
  EXPECT_FALSE(pc.dump()["cursor"]["visible"].get<bool>());
  // With bigger contents the board dialog covers part of the flash dialog, including rows 17 and
  // 19, so these cells can be checked only for a 3 x 3 content.
  if (!c.cancelled && c.content_board == 3) {
    // The flash dialog is left drawn in the answered colours.
    EXPECT_EQ(pc.attr(10, 10), 0x1E);
    EXPECT_EQ(pc.attr(13, 11), 0x1E);
    EXPECT_EQ(pc.attr(20, 17), 0x1F);
    EXPECT_EQ(pc.attr(20, 19), 0x1F);
    EXPECT_EQ(pc.attr(11, 12), 0x10);
  }
}

// The digits act as the keypad's arrows: "2 2 Enter 1 Enter Down Enter" goes down twice to time 3,
// jumps to the last flash item, No, and takes the second board, 4. A first board item replaces a
// loaded size of 4 or 5 by 3, and Up from it wraps to the largest board offered.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingValues,
    testing::Values(ValueCase{"Enter Enter", 3, false, 1, 3, true, 3},
                    ValueCase{"End Enter Down Enter", 3, false, 6, 18, false, 3},
                    ValueCase{"Up Enter Enter", 3, false, 6, 18, true, 3},
                    ValueCase{"2 2 Enter 1 Enter Down Enter", 4, false, 3, 9, false, 4},
                    ValueCase{"Enter Enter Enter", 4, false, 1, 3, true, 3},
                    ValueCase{"Enter Enter Up Enter", 4, false, 1, 3, true, 4},
                    ValueCase{"Enter Enter End Enter", 5, false, 1, 3, true, 5},
                    ValueCase{"Enter Enter Enter", 5, false, 1, 3, true, 3},
                    ValueCase{"Esc", 5, true, 0, 0, false, 0},
                    ValueCase{"Down Enter Esc", 5, true, 2, 6, false, 0}));

}  // namespace
