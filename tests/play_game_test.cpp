// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games in direct mode, played by reading the board from the dump: the
// deal, the turns, right choices covering squares, the bingo and its message,
// and a game that runs out of time.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/play_board.h"

namespace {

using namespace vt::board;

const std::string kMinutes = "   תוקד";
const std::string kBingo = "ןמזב וגניב !דובכה לכ";
const std::string kTimeUp = "רבע םכנמז ,רעטצמ";

// One game directory and bingo script per board size, found once (the runs
// are deterministic).
struct BingoGame {
  std::filesystem::path dir;
  BingoScript script;
};

const BingoGame& bingo_game(int n) {
  static std::map<int, BingoGame> games;
  auto it = games.find(n);
  if (it != games.end()) return it->second;
  BingoGame g;
  g.dir = game_dir("bingo" + std::to_string(n), numbered_game(n * n));
  std::string failure;
  const bool ok = play_to_bingo(direct(g.dir, 6, false, n - 2), n, g.script, failure);
  EXPECT_TRUE(ok) << failure;
  return games[n] = g;
}
const BingoScript& bingo_script(int n) {
  return bingo_game(n).script;
}
const std::filesystem::path& bingo_dir(int n) {
  return bingo_game(n).dir;
}

TEST(PlayGame, DealIsAPermutationOfTheQuestions) {
  for (int n = 3; n <= 5; ++n) {
    const auto dir = game_dir("deal" + std::to_string(n), numbered_game(25));
    const vt::Run r = vt::run_vorur(direct(dir, 6, false, n - 2), "");
    ASSERT_EQ(r.status, 3) << r.err;
    ASSERT_EQ(r.mode(), 4);
    std::set<std::string> shown;
    for (int k = 1; k <= n * n; ++k) shown.insert(square_answer(r.dump, n, k));
    std::set<std::string> expected;
    for (int q = 1; q <= n * n; ++q) expected.insert(numbered("a", q));
    // Only the first n x n pairs are dealt, each to exactly one square.
    EXPECT_EQ(shown, expected) << "n = " << n;
    const int q = question_number(r.dump);
    EXPECT_GE(q, 1);
    EXPECT_LE(q, n * n);
  }
}

TEST(PlayGame, SameClockAndScriptGiveTheSameDeal) {
  const auto dir = game_dir("same_deal", numbered_game(16));
  const vt::Run a = vt::run_vorur(direct(dir, 6, false, 2, "11:12:13"), "Right");
  const vt::Run b = vt::run_vorur(direct(dir, 6, false, 2, "11:12:13"), "Right");
  EXPECT_EQ(a.video(), b.video());
  const vt::Run c = vt::run_vorur(direct(dir, 6, false, 2, "11:12:14"), "Right");
  std::string deal_a, deal_c;
  for (int k = 1; k <= 16; ++k) {
    deal_a += square_answer(a.dump, 4, k) + ",";
    deal_c += square_answer(c.dump, 4, k) + ",";
  }
  EXPECT_NE(deal_a, deal_c) << "the deal follows the time of day";
}

TEST(PlayGame, ScriptedGameToBingo) {
  for (int n = 3; n <= 5; ++n) {
    const BingoScript& script = bingo_script(n);
    ASSERT_FALSE(script.squares.empty());
    const std::string keys = script.keys();
    const vt::Run end = vt::run_vorur(direct(bingo_dir(n), 6, false, n - 2), keys);
    ASSERT_EQ(end.status, 3);
    ASSERT_TRUE(at_game_end(end.dump));
    // Every chosen square is covered; the ending stands on row 23 below a
    // 3 x 3 or 4 x 4 board and on row 24 below a 5 x 5 one.
    const Pixels px(end.dump);
    for (int k : script.squares) EXPECT_TRUE(covered(px, n, k)) << "square " << k;
    const int row = n == 5 ? 24 : 23;
    EXPECT_EQ(cells_at(end.dump, row, 1, 35), kMinutes + "  " + " 0:00" + " " + kBingo)
        << "n = " << n;
    EXPECT_EQ(end.beeps(), 1);
    // The messages in text colour 1; the footer is gone.
    EXPECT_EQ(lit_colours(px, 1, row, 35), std::set<int>{1});
    EXPECT_EQ(lit_colours(px, 2, 25, 14), std::set<int>{1});
    // Below a 5 x 5 board only rows 181..199 are cleared: its bottom line stays.
    if (n < 5) {
      EXPECT_EQ(trim(cells_at(end.dump, 1, 1, 40)), "") << "n = " << n;
    } else {
      for (int x = 0; x < 320; ++x) EXPECT_EQ(px(x, 180), 3) << x;
    }
    // Palette set 1, bright, for the ending.
    EXPECT_EQ(end.dump["colour_select"].get<int>() & 0x30, 0x30);
    // A key ends the game, and direct mode ends with it.
    const vt::Run after = vt::run_vorur(direct(bingo_dir(n), 6, false, n - 2), keys + " x");
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.mode(), 3);
  }
}

TEST(PlayGame, EachTurnCoversTheChosenSquareOnly) {
  const BingoScript& script = bingo_script(4);
  ASSERT_GE(script.squares.size(), 4u);
  std::string keys;
  for (std::size_t t = 0; t + 1 < script.squares.size(); ++t) {
    keys += script.turn_moves[t] + " Enter";
    const vt::Run r = vt::run_vorur(direct(bingo_dir(4), 6, false, 2), keys);
    ASSERT_EQ(r.status, 3);
    const Pixels px(r.dump);
    for (int k = 1; k <= 16; ++k) {
      const bool chosen = std::find(script.squares.begin(), script.squares.begin() + t + 1, k) !=
                          script.squares.begin() + t + 1;
      EXPECT_EQ(covered(px, 4, k), chosen) << "turn " << t + 1 << ", square " << k;
    }
    // The cursor keeps its place from turn to turn.
    EXPECT_TRUE(cursor_in(px, 4, script.squares[t]));
  }
}

struct BingoTime {
  double wait;
  std::string shown;  // the time as the message shows it, with its blanks
};

class BingoMessage : public ::testing::TestWithParam<BingoTime> {};

TEST_P(BingoMessage, ShowsTheTimeUsed) {
  const BingoScript& script = bingo_script(3);
  const std::string keys = script.keys("wait=" + std::to_string(GetParam().wait));
  const vt::Run r = vt::run_vorur(direct(bingo_dir(3), 6, false, 1), keys);
  ASSERT_EQ(r.status, 3);
  EXPECT_EQ(cells_at(r.dump, 23, 1, 40),
            kMinutes + "  " + GetParam().shown + " " + kBingo + std::string(40 - 35, ' '));
  EXPECT_EQ(cells_at(r.dump, 25, 1, 40), " " + kAnyKey + std::string(25, ' '));
}

INSTANTIATE_TEST_SUITE_P(Times, BingoMessage,
                         ::testing::Values(BingoTime{9, " 0:09"}, BingoTime{65, " 1:05"},
                                           BingoTime{600, "10:00"}));

TEST(PlayGame, GameToTheTimeLimit) {
  const auto dir = game_dir("time_limit", numbered_game(16));
  // A 3-minute game on a 4 x 4 board; the pupil does nothing.
  const vt::Run r = vt::run_vorur(direct(dir, 1, true, 2), "wait=181");
  ASSERT_EQ(r.status, 3);
  ASSERT_TRUE(at_game_end(r.dump));
  EXPECT_EQ(cells_at(r.dump, 24, 12, 16), kTimeUp);
  EXPECT_EQ(trim(cells_at(r.dump, 23, 1, 40)), "");
  EXPECT_EQ(trim(cells_at(r.dump, 24, 1, 40)), kTimeUp);
  EXPECT_EQ(lit_colours(Pixels(r.dump), 12, 24, 16), std::set<int>{1});
  EXPECT_EQ(r.beeps(), 1);
  // The footer is cleared up to x = 210; the time bar and its frame stay.
  EXPECT_EQ(trim(cells_at(r.dump, 1, 1, 27)), "");
  EXPECT_EQ(lit_colours(Pixels(r.dump), 1, 1, 27), std::set<int>{});
  for (int x = 248; x <= 310; ++x) EXPECT_EQ(r.pixel(x, 1), 3) << x;
  for (int x = 249; x <= 309; ++x) EXPECT_EQ(r.pixel(x, 5), 1) << x;
  // No square was judged, the cursor stays drawn, the palette is the game's.
  for (int k = 1; k <= 16; ++k) EXPECT_FALSE(covered(r.dump, 4, k));
  EXPECT_TRUE(cursor_in(r.dump, 4, 1));
  EXPECT_EQ(r.dump["colour_select"].get<int>() & 0x30, 0x10);
  const vt::Run after = vt::run_vorur(direct(dir, 1, true, 2), "wait=181 Enter");
  EXPECT_EQ(after.status, 0);
}

TEST(PlayGame, LimitPassedDuringAWrongChoicesFlashEndsTheGameAtOnce) {
  // A 3-minute game on a 4 x 4 board, drawn in 1.92 s: the clock starts at
  // 10:00:01 and the limit comes at 10:03:01. A wrong choice at 10:03:00.82
  // flashes for 3 x 160 ms, and the clock read after it finds the limit.
  const auto dir = game_dir("limit_in_flash", numbered_game(16));
  const vt::Run first = vt::run_vorur(direct(dir, 1, true, 2), "");
  ASSERT_EQ(first.status, 3);
  const int right = square_of(first.dump, 4, question_number(first.dump));
  ASSERT_GT(right, 0);
  const int wrong = right == 6 ? 11 : 6;
  const std::string keys = "wait=178.9" + moves(4, 1, wrong) + " Enter";
  const vt::Run r = vt::run_vorur(direct(dir, 1, true, 2), keys);
  ASSERT_EQ(r.status, 3);
  ASSERT_TRUE(at_game_end(r.dump));
  EXPECT_EQ(cells_at(r.dump, 24, 12, 16), kTimeUp);
  EXPECT_EQ(r.dump["clock"].get<std::string>(), "10:03:01.300");
  // The chosen square was restored before the judging, and no next turn drew
  // the cursor again.
  const Pixels px(r.dump);
  for (int k = 1; k <= 16; ++k) {
    EXPECT_FALSE(cursor_in(px, 4, k)) << k;
    EXPECT_FALSE(covered(px, 4, k)) << k;
  }
  // Without the flash the same choice leaves time for another turn.
  const vt::Run no_flash = vt::run_vorur(direct(dir, 1, false, 2), keys);
  ASSERT_EQ(no_flash.status, 3);
  EXPECT_FALSE(at_game_end(no_flash.dump));
  EXPECT_TRUE(cursor_in(no_flash.dump, 4, wrong));
}

TEST(PlayGame, TimeLimitAfterSomeRightChoices) {
  const BingoScript& script = bingo_script(4);
  ASSERT_GE(script.squares.size(), 3u);
  // Two right choices, then the limit of a 3-minute game.
  const std::string keys = script.turn_moves[0] + " Enter" + script.turn_moves[1] + " Enter";
  const vt::Run r = vt::run_vorur(direct(bingo_dir(4), 1, false, 2), keys + " wait=200");
  ASSERT_EQ(r.status, 3);
  ASSERT_TRUE(at_game_end(r.dump));
  EXPECT_EQ(cells_at(r.dump, 24, 12, 16), kTimeUp);
  EXPECT_TRUE(covered(r.dump, 4, script.squares[0]));
  EXPECT_TRUE(covered(r.dump, 4, script.squares[1]));
}

}  // namespace
