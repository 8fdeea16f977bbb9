// SPDX-License-Identifier: GPL-3.0-or-later
// The whole interactive program in one run: title, drive menu, splash, list,
// settings, a game to its end, the list again, Esc, the menu, the quit question.
#include <gtest/gtest.h>

#include <string>

#include "gfx/screen_image.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/play_board.h"
#include "support/run_vorur.h"
#include "support/screen_cells.h"

namespace {

// Turns a screen row counted from 1 into the dump's index counted from 0.
std::string row_of(const nlohmann::json& d, int r) {
  return d["text"][static_cast<std::size_t>(r - 1)].get<std::string>();
}

bool shows_menu(const nlohmann::json& d) {
  return d["mode"] == 1 && vt::cells(row_of(d, 6), 10, 20) == "תויורשפאהמ תחאב ורחב";
}

bool shows_list(const nlohmann::json& d) {
  return d["mode"] == 1 && vt::cells(row_of(d, 5), 6, 34) == "  (ENTER) <══╝ -םתרחבש קחשמה רושיא";
}

// One run passes through every stage, since what a stage leaves behind could disturb the next. The
// screens are saved on the way and checked afterwards.
TEST(Interactive, FromTheMenuThroughAGameToTheQuitQuestion) {
  auto dir = vt::temp_dir("interactive_whole");
  vt::FixtureGame first = vt::board::numbered_game(25);
  first.number = 8;
  first.position = 1;
  first.name = "numbers";
  vt::FixtureGame second = vt::board::numbered_game(9);
  second.number = 2;
  second.position = 2;
  second.name = "small";
  vt::write_catalogue(dir, {first, second});
  // The two pictures have different fill colours, so pixel 2 proves the title and pixel 3 the
  // splash.
  vt::write_solid_picture(dir / "Vorur.slg", 2);
  vt::write_solid_picture(dir / "Vorur.slb", 3);

  auto at = [&](const std::string& name) { return (dir / (name + ".json")).string(); };
  // Each dump stands before the key that leaves its screen. The two Enters after "time" accept the
  // first two settings, and Down picks the second board size. The wait of 181 seconds just passes
  // the limit of 3 minutes, or 180 seconds.
  const std::string keys = "dump=" + at("title") + " Space dump=" + at("menu") +
                           " Enter dump=" + at("splash") + " Space dump=" + at("list") +
                           " Enter dump=" + at("time") + " Enter Enter dump=" + at("board") +
                           " Down Enter dump=" + at("play") + " wait=181 dump=" + at("end") +
                           " Enter dump=" + at("list2") + " Esc dump=" + at("menu2") +
                           " Esc dump=" + at("quit") + " Right Enter";
  vt::Run r = vt::run_vorur({"--dir", dir.string()}, keys);
  // Status 0 means the program ended by itself; a script used up at a key wait would give 3.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.mode(), 3);

  auto title = vt::read_dump(at("title"));
  EXPECT_EQ(title["mode"], 4);
  EXPECT_EQ(vt::dump_pixel(title, 100, 100), 2);
  EXPECT_TRUE(shows_menu(vt::read_dump(at("menu"))));
  auto splash = vt::read_dump(at("splash"));
  EXPECT_EQ(vt::dump_pixel(splash, 100, 100), 3);

  auto list = vt::read_dump(at("list"));
  ASSERT_TRUE(shows_list(list));
  // Both rows fill 36 cells: 26 blanks and 10 characters here, 28 and 8 below, so the numbers line
  // up at the right edge.
  EXPECT_EQ(vt::cells(row_of(list, 9), 3, 36), vt::blanks(26) + "srebmun. 1");
  EXPECT_EQ(vt::cells(row_of(list, 10), 3, 36), vt::blanks(28) + "llams. 2");

  auto time = vt::read_dump(at("time"));
  EXPECT_EQ(vt::cells(row_of(time, 8), 14, 22), " קחשמה ןמז ךשמ תא ורחב");
  EXPECT_EQ(vt::cells(row_of(time, 3), 30, 7), "srebmun");
  auto board = vt::read_dump(at("board"));
  EXPECT_EQ(vt::cells(row_of(board, 21), 13, 16), "תוצבשמ 25 ןב חול");

  // The game on the 4 x 4 board chosen, ended by its 3-minute limit.
  auto play = vt::read_dump(at("play"));
  EXPECT_EQ(play["mode"], 4);
  EXPECT_TRUE(vt::board::cursor_in(play, 4, 1));
  auto end = vt::read_dump(at("end"));
  EXPECT_TRUE(vt::board::at_game_end(end));
  EXPECT_EQ(vt::board::cells_at(end, 24, 12, 16), "רבע םכנמז ,רעטצמ");

  // Back to the list, from its top; Esc leads to the menu, then the question.
  auto list2 = vt::read_dump(at("list2"));
  ASSERT_TRUE(shows_list(list2));
  // Each cell takes two hex digits, so column 3 starts at offset (3 - 1) * 2 = 4; element 8 is row
  // 9, the first game. The value 30 is the bar.
  EXPECT_EQ(list2["attrs"][8].get<std::string>().substr(4, 2), "30");
  EXPECT_TRUE(shows_menu(vt::read_dump(at("menu2"))));
  auto quit = vt::read_dump(at("quit"));
  EXPECT_EQ(vt::cells(row_of(quit, 11), 11, 17), "? קחשל םתמייס םאה");
}

}  // namespace
