// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer on the text screens and the any-key screens: the drive menu,
// the game list (rows, a second click, the wheel, the scroll marks), the
// settings menus, the quit box, the line editor, the message box, the title.
// Each click must leave the screen exactly as the keys that do the same; a
// click on nothing is dropped; --no-mouse turns the pointer off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/play_board.h"
#include "support/run_vorur.h"

namespace {

std::string click_at(int x, int y, const char* kind = "click") {
  std::string s(kind);
  s += "=" + std::to_string(x) + "," + std::to_string(y);
  return s;
}

// The centre of text cell (column, row), 1-based.
std::string click_cell(int column, int row, const char* kind = "click") {
  return click_at((column - 1) * 8 + 4, (row - 1) * 8 + 4, kind);
}

std::string repeat(const std::string& token, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += (s.empty() ? "" : " ") + token;
  return s;
}

// A library of twenty active games of 25 pairs each, without pictures.
const std::filesystem::path& library_dir() {
  static const std::filesystem::path dir = [] {
    std::vector<vt::FixtureGame> games;
    for (int k = 1; k <= 20; ++k) {
      vt::FixtureGame g = vt::board::numbered_game(25);
      g.number = k;
      g.name = vt::board::numbered("game ", k);
      g.position = k;
      games.push_back(g);
    }
    const auto d = vt::temp_dir("click_library");
    vt::write_catalogue(d, games);
    return d;
  }();
  return dir;
}

std::vector<std::string> options(bool mouse = true) {
  std::vector<std::string> o{"--dir", library_dir().string()};
  if (!mouse) o.push_back("--no-mouse");
  return o;
}

// Places of the screens.
const std::string kEscHint = click_cell(4, 1);
std::string drive_item(int k) {
  return click_cell(12, 8 + 2 * (k - 1));
}
std::string list_row(int i) {  // the i-th row of the page, 0 the first
  return click_cell(20, 9 + i);
}
const std::string kUpMark = click_cell(38, 8);
const std::string kDownMark = click_cell(38, 21);
std::string time_item(int k) {
  return click_cell(16, 10 + 2 * (k - 1));
}
std::string flash_item(int k) {
  return click_cell(20, 17 + 2 * (k - 1));
}
std::string board_item(int k) {
  return click_cell(16, 17 + 2 * (k - 1));
}
const std::string kQuitNo = click_cell(15, 13);
const std::string kQuitYes = click_cell(24, 13);

struct Case {
  const char* what;
  std::string keys, clicks;
};

void expect_same(const std::vector<std::string>& opts, const Case& c) {
  SCOPED_TRACE(c.what);
  const vt::Run by_keys = vt::run_vorur(opts, c.keys);
  const vt::Run by_clicks = vt::run_vorur(opts, c.clicks);
  EXPECT_EQ(by_keys.status, by_clicks.status) << by_clicks.err;
  EXPECT_EQ(by_keys.mode(), by_clicks.mode());
  EXPECT_EQ(by_keys.video(), by_clicks.video());
  EXPECT_EQ(by_keys.dump["cursor"], by_clicks.dump["cursor"]);
  EXPECT_EQ(by_keys.beeps(), by_clicks.beeps());
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(by_keys.row(row), by_clicks.row(row)) << "row " << row;
}

void expect_all_same(const std::vector<Case>& cases) {
  for (const Case& c : cases) expect_same(options(), c);
}

TEST(PointerScreens, DriveMenuAndQuitBox) {
  expect_all_same({
      {"the first item", "Enter", drive_item(1)},
      {"the second item", "Down Enter", drive_item(2)},
      {"the Esc hint asks to quit", "Esc", kEscHint},
      {"a secondary click asks to quit", "Esc", click_at(160, 190, "rclick")},
      {"No stays", "Esc Enter", kEscHint + " " + kQuitNo},
      {"the Esc hint in the quit box is No", "Esc Esc", kEscHint + " " + kEscHint},
      {"Yes quits", "Esc Right Enter", kEscHint + " " + kQuitYes},
      {"between the items nothing", "", click_cell(12, 9) + " " + click_cell(5, 8)},
  });
  const vt::Run quit = vt::run_vorur(options(), kEscHint + " " + kQuitYes);
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(quit.mode(), 3);
}

TEST(PointerScreens, ListChosenAndScrolledByClicks) {
  const std::string list = drive_item(1);
  expect_all_same({
      {"a click moves the highlight", "Enter Down Down Down", list + " " + list_row(3)},
      {"a second click starts the game", "Enter Down Down Down Enter",
       list + " " + list_row(3) + " " + list_row(3)},
      {"a click on the highlighted row starts it", "Enter Enter", list + " " + list_row(0)},
      {"the wheel towards the user is Down", "Enter " + repeat("Down", 13), list + " wheel=-13"},
      {"and away from the user Up", "Enter " + repeat("Down", 13) + " Up Up",
       list + " wheel=-13 wheel=2"},
      {"the wheel wraps nothing at the top", "Enter Up", list + " wheel=5"},
      {"the down mark turns the page", "Enter PgDn", list + " " + kDownMark},
      {"the up mark turns it back", "Enter PgDn Down PgUp",
       list + " " + kDownMark + " " + list_row(1) + " " + kUpMark},
      {"the marks are gone when there is nothing to turn", "Enter Down",
       list + " " + kUpMark + " " + list_row(1)},
      {"the second page's last game", "Enter PgDn End Enter",
       list + " " + kDownMark + " " + list_row(7) + " " + list_row(7)},
      {"empty rows of the page are nothing", "Enter PgDn",
       list + " " + kDownMark + " " + list_row(8) + " " + list_row(11)},
      {"the Esc hint goes back", "Enter Esc", list + " " + kEscHint},
      {"a secondary click goes back", "Enter Esc", list + " " + click_at(10, 190, "rclick")},
      {"the frame and the help lines are nothing", "Enter",
       list + " " + click_cell(1, 12) + " " + click_cell(10, 3) + " " + click_cell(20, 22)},
  });
  // The game started by a double click is the one clicked.
  const vt::Run r = vt::run_vorur(options(), list + " " + list_row(4) + " " + list_row(4));
  EXPECT_NE(r.row(3).find("5 emag"), std::string::npos) << r.row(3);
}

TEST(PointerScreens, SettingsMenusByClicks) {
  const std::string settings = drive_item(1) + " " + list_row(0) + " " + list_row(0);
  expect_all_same({
      {"time, flash and board chosen", "Enter Enter Up Enter Down Enter Down Enter",
       settings + " " + time_item(6) + " " + flash_item(2) + " " + board_item(2)},
      {"the wheel moves the bar", "Enter Enter Down Down Enter",
       settings + " wheel=-2 " + time_item(3)},
      {"the Esc hint goes back to the list", "Enter Enter Esc", settings + " " + kEscHint},
      {"a click beside the items is nothing", "Enter Enter",
       settings + " " + click_cell(5, 12) + " " + click_cell(16, 11)},
  });
}

TEST(PointerScreens, LineEditorAndMessageBox) {
  // The fourth item opens the typing panel with "C:\" in the field from
  // column 4 of row 20.
  const std::string panel = drive_item(4);
  expect_all_same({
      {"a click places the cursor on a character", "Up Enter Home Right X",
       panel + " " + click_cell(5, 20) + " X"},
      {"a click past the text places it at the end", "Up Enter End X",
       panel + " " + click_cell(30, 20) + " X"},
      {"a click beside the field is nothing", "Up Enter X",
       panel + " " + click_cell(3, 20) + " " + click_cell(10, 19) + " X"},
      {"the Esc hint leaves the field", "Up Enter Esc", panel + " " + kEscHint},
      {"a click answers the message box", "Up Enter z z z Enter Enter",
       panel + " z z z Enter " + click_cell(20, 5)},
      {"a click off the screen does not", "Up Enter z z z Enter",
       panel + " z z z Enter " + click_at(320, 5)},
  });
}

TEST(PointerScreens, TitleAndNoMouse) {
  // The sample library shows its title picture until a key or a click.
  const std::vector<std::string> samples{"--dir", VORUR_BINARY_DIR "/data/games"};
  expect_same(samples, {"the title ends at a click", "Enter", click_at(300, 190)});
  expect_same(samples, {"a click off the screen is nothing", "", click_at(320, 100)});
  // --no-mouse: clicks and wheel turns are passed over; keys work as ever.
  const vt::Run title = vt::run_vorur({"--dir", VORUR_BINARY_DIR "/data/games", "--no-mouse"},
                                      click_at(100, 100) + " rclick=5,5 wheel=1");
  const vt::Run nothing = vt::run_vorur(samples, "");
  EXPECT_EQ(title.status, 3);
  EXPECT_EQ(title.video(), nothing.video());
  EXPECT_TRUE(title.dump["pointer"].is_null());
  // The settings key mouse = false does the same.
  const auto settings = vt::temp_dir("click_settings") / "settings.toml";
  std::ofstream(settings) << "mouse = false\n";
  const vt::Run set_off =
      vt::run_vorur({"--dir", VORUR_BINARY_DIR "/data/games", "--settings", settings.string()},
                    click_at(100, 100));
  EXPECT_EQ(set_off.video(), nothing.video());
  EXPECT_TRUE(set_off.dump["pointer"].is_null());
  expect_same(options(false), {"the drive menu by keys alone", "Down Enter",
                               drive_item(1) + " Down " + drive_item(3) + " Enter"});
}

}  // namespace
