// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: the time bar's columns, the limit reached while the cursor
// waits, games across midnight, boards without a bar, and a bingo in the turn
// in which the limit passes.
#include <gtest/gtest.h>

#include "play/end_screens.h"
#include "play/game_clock.h"
#include "play/turn.h"
#include "support/in_process.h"
#include "support/play_board.h"
#include "support/play_in_process.h"

namespace {

using namespace vt::board;

const std::string kTimeUp = "רבע םכנמז ,רעטצמ";

// The last column of the bar (249..309), 0 when it is not a proper bar: every
// column from 249 to it in colour 1 on rows 2..9, none after it.
int bar_end(const Pixels& px) {
  int end = 0;
  for (int x = 249; x <= 309; ++x) {
    if (px(x, 2) != 1 || px(x, 5) != 1 || px(x, 9) != 1) break;
    end = x;
  }
  for (int x = end + 1; x <= 309; ++x)
    if (px(x, 5) != 0) return 0;
  return end;
}

bool frame_drawn(const Pixels& px) {
  for (int x = 248; x <= 310; ++x)
    if (px(x, 1) != 3 || px(x, 10) != 3) return false;
  for (int y = 1; y <= 10; ++y)
    if (px(248, y) != 3 || px(310, y) != 3) return false;
  return true;
}

struct BarCase {
  int time_choice;
  std::string clock;
  std::vector<std::pair<double, int>> waits;  // wait, then the bar's end
  double last_wait;                           // then the limit
  std::string end_clock;
};

class TimeBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(TimeBar, GrowsToTheLimit) {
  const BarCase& c = GetParam();
  static const auto dir = game_dir("time_bar", numbered_game(16));
  const auto dumps = vt::temp_dir("time_bar_dumps");
  std::string keys = "dump=" + (dumps / "d0.json").string();
  for (std::size_t i = 0; i < c.waits.size(); ++i)
    keys += " wait=" + std::to_string(c.waits[i].first) +
            " dump=" + (dumps / ("d" + std::to_string(i + 1) + ".json")).string();
  keys += " wait=" + std::to_string(c.last_wait);
  const vt::Run r = vt::run_vorur(direct(dir, c.time_choice, false, 2, c.clock), keys);
  ASSERT_EQ(r.status, 3) << r.err;

  const nlohmann::json d0 = vt::read_dump(dumps / "d0.json");
  EXPECT_TRUE(frame_drawn(Pixels(d0)));
  EXPECT_EQ(bar_end(Pixels(d0)), 249) << "one column at the start";
  for (std::size_t i = 0; i < c.waits.size(); ++i) {
    const nlohmann::json d = vt::read_dump(dumps / ("d" + std::to_string(i + 1) + ".json"));
    EXPECT_EQ(bar_end(Pixels(d)), c.waits[i].second) << "after wait " << i + 1;
    EXPECT_FALSE(at_game_end(d)) << "after wait " << i + 1;
  }
  ASSERT_TRUE(at_game_end(r.dump));
  EXPECT_EQ(cells_at(r.dump, 24, 12, 16), kTimeUp);
  EXPECT_EQ(bar_end(Pixels(r.dump)), 309);
  EXPECT_TRUE(frame_drawn(Pixels(r.dump)));
  EXPECT_EQ(r.beeps(), 1);
  if (!c.end_clock.empty()) {
    EXPECT_EQ(r.dump["clock"].get<std::string>(), c.end_clock);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TimeBar,
    ::testing::Values(
        // 3 minutes: a column every 3 seconds. The board of 16 squares takes
        // 1.92 s to draw, so the clock starts at 10:00:01.
        BarCase{1, "", {{3, 250}, {174, 308}, {1.5, 308}}, 1, ""},
        // 15 minutes: a column every 15 seconds.
        BarCase{5, "", {{15, 250}, {870, 308}}, 15, ""},
        // Started at 10:55:00 with 9 minutes: time is up at 11:04:00.
        BarCase{3, "10:54:58.080", {{9, 250}, {530.9, 308}}, 0.1, "11:04:00.000"},
        // Across midnight: started at 23:59:00, the limit comes at 00:02:00.
        BarCase{1, "23:58:58.080", {{60, 269}, {60, 289}, {59.9, 308}}, 0.1, "00:02:00.000"}));

TEST(Clock, TheLeavePanelDoesNotReadTheClock) {
  // A 3-minute game: the panel stays open for 200 s. The bar stands still
  // meanwhile; after No the next turn's first reading finds the limit.
  const auto dir = game_dir("panel_clock", numbered_game(16));
  const auto dumps = vt::temp_dir("panel_clock_dumps");
  const vt::Run r =
      vt::run_vorur(direct(dir, 1, false, 2),
                    "wait=30 Esc wait=200 dump=" + (dumps / "open.json").string() + " n");
  ASSERT_EQ(r.status, 3) << r.err;
  const nlohmann::json open = vt::read_dump(dumps / "open.json");
  EXPECT_FALSE(at_game_end(open));
  EXPECT_EQ(bar_end(Pixels(open)), 249 + 30 / 3);
  EXPECT_EQ(cells_at(open, 13, 17, 2), "אל");
  ASSERT_TRUE(at_game_end(r.dump));
  EXPECT_EQ(cells_at(r.dump, 24, 12, 16), kTimeUp);
  EXPECT_EQ(bar_end(Pixels(r.dump)), 309);
}

TEST(Clock, NoLimitMeansNoBarAndNoTimeOut) {
  const auto dir = game_dir("no_limit", numbered_game(16));
  const vt::Run r = vt::run_vorur(direct(dir, 6, false, 2), "wait=3600");
  ASSERT_EQ(r.status, 3);
  EXPECT_FALSE(at_game_end(r.dump));
  const Pixels px(r.dump);
  for (int x = 248; x <= 310; ++x) EXPECT_EQ(px(x, 5), 0) << x;
  EXPECT_EQ(px(248, 1), 0);
  EXPECT_GT(question_number(r.dump), 0);
}

TEST(Clock, FiveByFiveBoardHasNoBarButTimesOut) {
  const auto dir = game_dir("five_limit", numbered_game(25));
  const auto mid = vt::temp_dir("five_limit_dump") / "mid.json";
  const vt::Run r =
      vt::run_vorur(direct(dir, 1, false, 3), "wait=90 dump=" + mid.string() + " wait=91");
  ASSERT_EQ(r.status, 3);
  ASSERT_TRUE(at_game_end(r.dump));
  EXPECT_EQ(cells_at(r.dump, 24, 12, 16), kTimeUp);
  // The empty top rows of squares 4 and 5: no frame, no bar.
  for (const nlohmann::json& d : {vt::read_dump(mid), r.dump}) {
    const Pixels px(d);
    for (int x = 249; x <= 309; ++x) {
      if (x == 256) continue;       // the outline between squares 4 and 5
      EXPECT_EQ(px(x, 1), 0) << x;  // above the answers' first text row
      EXPECT_EQ(px(x, 5), 0) << x;
    }
  }
}

TEST(Clock, TimeUsedAcrossMidnight) {
  vt::InProcess pc("", "23:59:30");
  vt::play_setup::text_game(4, {}, 1);
  ASSERT_EQ(pc.run([] { play::start_clock(); }), -1);
  EXPECT_EQ(play::game_clock().start_seconds, 86370);
  play::game_clock().now_seconds = 20;  // 00:00:20
  EXPECT_EQ(play::time_used(), 50);
  play::game_clock().now_seconds = 86399;
  EXPECT_EQ(play::time_used(), 29);
}

TEST(Clock, BingoInTheTurnOfTheLimitEndsAsABingo) {
  vt::InProcess pc;
  vt::play_setup::text_game(3, vt::play_setup::numbered_pairs(9), 1);
  bool bingo = false, time_up = false;
  const int status = pc.run([&] {
    play::reset_board();
    play::draw_text_board();
    play::start_clock();
    play::BoardState& b = play::board_state();
    // Squares 1 and 2 covered; the cursor on square 3; the limit has passed.
    for (int k : {1, 2}) {
      b.covered[static_cast<std::size_t>(k)] = 1;
      b.answered[static_cast<std::size_t>(b.square_question[static_cast<std::size_t>(k)])] = 1;
    }
    play::play_state().cursor_x = 160;
    play::game_clock().start_seconds -= 180;
    play::judge_choice(b.square_question[3]);
    play::update_clock();
    bingo = play::play_state().bingo;
    time_up = play::game_clock().time_up;
    play::show_game_end();
  });
  EXPECT_EQ(status, 3);  // the ending waits for a key
  EXPECT_TRUE(bingo);
  EXPECT_TRUE(time_up);
  EXPECT_EQ(play::play_state().complete_line, 1);
  EXPECT_NE(pc.row(23).find("ןמזב וגניב !דובכה לכ"), std::string::npos);
  EXPECT_NE(pc.row(23).find(" 3:00 "), std::string::npos);
  EXPECT_EQ(pc.row(24).find(kTimeUp), std::string::npos);
}

}  // namespace
