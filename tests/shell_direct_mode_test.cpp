// SPDX-License-Identifier: GPL-3.0-or-later
// Direct mode: four arguments name one game by its active position, which is
// played after the title and splash screens; every failure on the way ends
// the program in 80 x 25 text mode with status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/screen_image.h"
#include "library/catalogue_format.h"
#include "library/game_content.h"
#include "library/game_format.h"
#include "library/game_open.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "shell/program_main.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "support/run_vorur.h"
#include "support/screen_cells.h"

namespace {

using vt::FixtureGame;

FixtureGame game(int number, int position, bool with_file = true) {
  FixtureGame g;
  g.number = number;
  g.position = position;
  g.name = "game " + std::to_string(number);
  g.write_file = with_file;
  for (int i = 1; i <= 25; ++i)
    g.pairs.push_back(
        {"g" + std::to_string(number) + "q" + std::to_string(i), "a" + std::to_string(i)});
  return g;
}

// Three active games: numbers 12, 5 and 9 at positions 1, 2 and 3.
std::vector<FixtureGame> three_games(bool files = true) {
  return {game(12, 1, files), game(5, 2, files), game(9, 3, files), game(7, 0, files)};
}

std::vector<std::string> args(std::filesystem::path dir, std::vector<std::string> program) {
  std::vector<std::string> v{"--dir", dir.string()};
  v.insert(v.end(), program.begin(), program.end());
  return v;
}

TEST(DirectMode, PlaysTheThirdActiveGameAfterTitleAndSplash) {
  auto dir = vt::temp_dir("direct_play");
  auto games = three_games(false);
  games[2].write_file = true;  // only game 9, the third active one, has its file
  vt::write_catalogue(dir, games);
  vt::write_solid_picture(dir / "Vorur.slg", 2, 192);
  vt::write_solid_picture(dir / "Vorur.slb", 3, 200);
  auto title = dir / "title.json";
  auto splash = dir / "splash.json";
  vt::Run r = vt::run_vorur(args(dir, {"3", "1", "y", "2"}),
                            "dump=" + title.string() + " Space dump=" + splash.string() + " Space");

  auto t = vt::read_dump(title);
  EXPECT_EQ(t["mode"], 4);
  EXPECT_EQ(vt::dump_pixel(t, 100, 100), 2);
  EXPECT_NE(vt::screen_text(t).find(" 2.5 הרודהמ "), std::string::npos) << vt::screen_text(t);
  auto s = vt::read_dump(splash);
  EXPECT_EQ(vt::dump_pixel(s, 100, 100), 3);

  // The game is being played (its key wait used up the script): no file
  // message on the way, so game 9's file was the one opened.
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.beeps(), 0);
  EXPECT_EQ(r.mode(), 4);
  // Game 9's question is asked (its texts read "g9q<n>", shown reversed),
  // on a 4 x 4 board: answers 1 to 16 are dealt, answer 17 is not.
  const std::string board = vt::screen_text(r.dump);
  EXPECT_NE(board.find("q9g"), std::string::npos) << board;
  EXPECT_NE(board.find("61a"), std::string::npos) << board;
  EXPECT_EQ(board.find("71a"), std::string::npos) << board;
}

TEST(DirectMode, CommandLineBoardSizeReplacesTheOneTheContentFills) {
  // Question 10 is empty, so the game fills only 3 x 3; argument 4 = 3 plays 5 x 5.
  auto dir = vt::temp_dir("direct_board");
  auto games = three_games();
  games[0].pairs[9].first = "";
  vt::write_catalogue(dir, games);
  vt::Run r = vt::run_vorur(args(dir, {"1", "6", "N", "3"}), "");
  EXPECT_EQ(r.status, 3) << r.err;
  const std::string board = vt::screen_text(r.dump);
  EXPECT_NE(board.find("52a"), std::string::npos) << board;
}

TEST(DirectMode, ReadsTheGamesOfTheStartDirectory) {
  // Started in C:\GAMES: the catalogue and game files are looked for there.
  auto dir = vt::temp_dir("direct_start_dir");
  std::filesystem::create_directory(dir / "GAMES");
  vt::write_catalogue(dir / "GAMES", three_games());
  vt::Run r =
      vt::run_vorur({"--dir", dir.string(), "--start", "C:\\GAMES", "2", "1", "y", "2"}, "");
  EXPECT_EQ(r.status, 3) << "game 5 is being played: " << r.err;
  EXPECT_NE(vt::screen_text(r.dump).find("q5g"), std::string::npos) << vt::screen_text(r.dump);
}

TEST(DirectMode, PositionsOutsideTheListEndWithoutAMessage) {
  auto dir = vt::temp_dir("direct_outside");
  vt::write_catalogue(dir, three_games());
  for (const char* position : {"0", "-2", "4"}) {
    // No title or splash file and no keys: a message or a key wait would
    // end the run with status 3.
    vt::Run r = vt::run_vorur(args(dir, {position, "1", "y", "2"}), "");
    EXPECT_EQ(r.status, 0) << position << r.err;
    EXPECT_EQ(r.mode(), 3) << position;
    EXPECT_EQ(r.beeps(), 0) << position;
  }
}

TEST(DirectMode, NoActiveGamesEndsWithoutAMessage) {
  auto dir = vt::temp_dir("direct_none_active");
  vt::write_catalogue(dir, {game(1, 0), game(2, 0)});
  vt::Run r = vt::run_vorur(args(dir, {"1", "1", "y", "2"}), "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.mode(), 3);
}

TEST(DirectMode, MissingGameFileBeepsShowsItsMessageForThreeSecondsAndEnds) {
  auto dir = vt::temp_dir("direct_missing_file");
  vt::write_catalogue(dir, three_games(false));
  vt::Run r = vt::run_vorur(args(dir, {"2", "1", "y", "2", "--clock", "09:00:00"}), "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.beeps(), 1);
  EXPECT_EQ(r.dump["clock"], "09:00:03.000");
  EXPECT_EQ(r.mode(), 3);
}

TEST(DirectMode, MissingGameFileMessageIsLegibleAfterAGraphicsTitle) {
  // The title and splash leave mode 4; the message is shown on the 40 x 25
  // text screen, white on black at column 20 of row 24.
  auto dir = vt::temp_dir("direct_missing_legible");
  vt::write_catalogue(dir, three_games(false));
  vt::InProcess pc("", "10:00:00", dir);
  bool failed = false;
  int status = pc.run([&] {
    pc::bios_set_mode(4);
    shell::program_state().data_dir = pc::Text("C:\\");
    library::open_game_by_position(1, failed);
  });
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(pc.machine().video_mode, 1);
  EXPECT_EQ(pc.row(24), std::string(19, ' ') + "! םייק אל ץבוק" + std::string(7, ' '));
  for (int column = 20; column < 34; ++column) EXPECT_EQ(pc.attr(column, 24), 0x0F) << column;
  EXPECT_EQ(pc.beeps(), 1u);
  EXPECT_EQ(pc.clock_ms(), 10u * 3600 * 1000 + 3000);
  EXPECT_TRUE(pc.machine().files.empty());
}

TEST(DirectMode, StartDirectoryThatFailsItsCheckLeavesTheDataDirectoryEmpty) {
  // The current directory has gone: the check reports it, and files are then
  // looked for in the current directory (an empty prefix), where the
  // catalogue is missing too. Both messages wait for a key; then the end.
  auto dir = vt::temp_dir("direct_start_gone");
  vt::InProcess pc("dump=" + (dir / "check.json").string() +
                       " Enter dump=" + (dir / "catalogue.json").string() + " Enter",
                   "10:00:00", dir);
  pc::set_current_directory('C', "\\GONE");
  int exit_code = -1;
  EXPECT_EQ(pc.run([&] { exit_code = shell::program_main({"1", "1", "y", "1"}); }), -1);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(shell::program_state().start_dir, pc::Text("C:\\GONE"));
  EXPECT_TRUE(shell::program_state().data_dir.empty());
  EXPECT_NE(vt::screen_text(vt::read_dump(dir / "check.json")).find("הז םשב הירפס/ןנוכ אצמנ אל"),
            std::string::npos);
  EXPECT_NE(vt::screen_text(vt::read_dump(dir / "catalogue.json")).find("רפסמ היעב"),
            std::string::npos)
      << vt::screen_text(vt::read_dump(dir / "catalogue.json"));
  EXPECT_EQ(pc.machine().video_mode, 3);
}

TEST(DirectMode, OpensTheFileOfTheGameNumberNotOfThePosition) {
  auto dir = vt::temp_dir("direct_number");
  vt::write_catalogue(dir, three_games());
  vt::InProcess pc("", "10:00:00", dir);
  bool failed = true;
  pc.run([&] {
    shell::program_state().data_dir = pc::Text("C:\\");
    library::open_game_by_position(2, failed);
  });
  ASSERT_FALSE(failed);
  ASSERT_EQ(pc.machine().files.size(), 1u) << "only the game file stays open";
  EXPECT_EQ(pc.machine().file_mode, 0x20);
  // Game 5 is the second active game; its file is the one open.
  bool ok = false;
  pc.run([&] { library::load_game(ok); });
  ASSERT_TRUE(ok);
  EXPECT_EQ(library::game_content().questions[0], pc::Text("g5q1"));
}

TEST(DirectMode, MissingCatalogueIsReportedThenTheProgramEnds) {
  auto dir = vt::temp_dir("direct_no_catalogue");
  vt::write_solid_picture(dir / "Vorur.slg", 2, 192);
  auto message = dir / "message.json";
  vt::Run r =
      vt::run_vorur(args(dir, {"1", "1", "y", "1"}), "Space dump=" + message.string() + " Enter");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.mode(), 3) << "the end is in 80 x 25 text mode";
  auto m = vt::read_dump(message);
  EXPECT_EQ(m["mode"], 1) << "the error is shown on the 40 x 25 text screen";
  EXPECT_NE(vt::screen_text(m).find("ו/אצמנ אל םי/קחשמ"), std::string::npos) << vt::screen_text(m);
}

TEST(DirectMode, NamesFileShorterThanAListedGameIsReportedThenTheProgramEnds) {
  auto dir = vt::temp_dir("direct_short_names");
  vt::write_catalogue(dir, three_games());
  std::filesystem::resize_file(dir / library::kNamesFileName, 6 * library::kNamesRecordBytes);
  auto message = dir / "message.json";
  vt::Run r = vt::run_vorur(args(dir, {"1", "1", "y", "1"}), "dump=" + message.string() + " Enter");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.mode(), 3);
  EXPECT_NE(vt::screen_text(vt::read_dump(message)).find("ןוטילקתמ האירק תויעב"),
            std::string::npos);
}

TEST(DirectMode, GameFileShorterThanItsPairsIsReportedAndNotPlayed) {
  auto dir = vt::temp_dir("direct_short_game");
  vt::write_catalogue(dir, three_games());
  std::filesystem::resize_file(dir / "ZUdud12.dat", 20 * library::kGameRecordBytes);
  auto message = dir / "message.json";
  vt::Run r = vt::run_vorur(args(dir, {"1", "1", "y", "1"}), "dump=" + message.string() + " Enter");
  EXPECT_EQ(r.status, 0) << "ended after the message, without a game: " << r.err;
  EXPECT_EQ(r.mode(), 3);
  auto m = vt::read_dump(message);
  EXPECT_EQ(m["mode"], 1);
  EXPECT_NE(vt::screen_text(m).find("ןוטילקתמ האירק תויעב"), std::string::npos)
      << vt::screen_text(m);
}

}  // namespace
