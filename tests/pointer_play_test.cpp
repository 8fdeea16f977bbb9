// SPDX-License-Identifier: GPL-3.0-or-later
// Playing by the pointer: a game to its bingo by clicks alone, a wrong click
// and its flash, the fifth Enter by clicks, the footer's hints and the
// secondary click, the leave panel, clicks that hit nothing, a click made
// during a flash, and the board's targets as the host is told them. What a
// click does must leave the screen exactly as the keys that do the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/graphics.h"
#include "pc/keyboard.h"
#include "pc/pointer.h"
#include "play/board.h"
#include "play/game_clock.h"
#include "play/play_state.h"
#include "play/turn.h"
#include "support/in_process.h"
#include "support/play_board.h"
#include "support/play_in_process.h"

namespace {

using namespace vt::board;

std::string click_at(int x, int y, const char* kind = "click") {
  std::string s(kind);
  s += "=" + std::to_string(x) + "," + std::to_string(y);
  return s;
}

// A click on square k of an n x n board, (dx, dy) from its top-left corner.
std::string click_square(int n, int k, int dx = 32, int dy = 18) {
  return click_at(left(n, k) + dx, top(n, k) + dy);
}

// The leave panel's choices and the footer's hints.
const std::string kClickNo = click_at(130, 100);
const std::string kClickYes = click_at(170, 100);
const std::string kClickLeaveHint = click_at(20, 4);
const std::string kClickHelpHint = click_at(130, 4);

// Two runs of the same game show the same screen, the same bells and clock.
void expect_same_run(const vt::Run& keys, const vt::Run& clicks, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(keys.status, clicks.status) << clicks.err;
  EXPECT_EQ(keys.video(), clicks.video());
  EXPECT_EQ(keys.dump["mode"], clicks.dump["mode"]);
  EXPECT_EQ(keys.dump["text"], clicks.dump["text"]);
  EXPECT_EQ(keys.beeps(), clicks.beeps());
  EXPECT_EQ(keys.dump["clock"], clicks.dump["clock"]);
}

TEST(PointerPlay, GameToBingoByClicksAlone) {
  // Each turn's click lands somewhere else in its square: the centre, the
  // corners, the edges shared with the next square.
  const int spots[][2] = {{32, 18}, {0, 0}, {63, 35}, {1, 34}, {62, 1}, {0, 35}, {63, 0}};
  for (int n = 3; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const auto dir = game_dir("click_bingo" + std::to_string(n), numbered_game(n * n));
    const auto options = direct(dir, 6, false, n - 2);
    BingoScript script;
    std::string failure;
    ASSERT_TRUE(play_to_bingo(options, n, script, failure)) << failure;
    std::string clicks;
    for (std::size_t t = 0; t < script.squares.size(); ++t) {
      const auto& spot = spots[t % std::size(spots)];
      clicks += " " + click_square(n, script.squares[t], spot[0], spot[1]);
    }
    const vt::Run by_keys = vt::run_vorur(options, script.keys());
    const vt::Run by_clicks = vt::run_vorur(options, clicks);
    ASSERT_TRUE(at_game_end(by_clicks.dump));
    expect_same_run(by_keys, by_clicks, "the bingo");
    for (int k : script.squares) EXPECT_TRUE(covered(by_clicks.dump, n, k)) << k;
    // The pointer stands where the last click was; it is never drawn.
    EXPECT_TRUE(by_keys.dump["pointer"].is_null());
    EXPECT_TRUE(by_clicks.dump["pointer"].is_object());
    // A click ends the game as a key does.
    const vt::Run after = vt::run_vorur(options, clicks + " " + click_at(300, 190));
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.mode(), 3);
  }
}

// The first question of a flash game on a 4 x 4 board, the square that
// answers it and a square that does not (not square 1, where the cursor is).
struct FirstTurn {
  std::vector<std::string> options;
  int right = 0, wrong = 0;
};

const FirstTurn& first_turn() {
  static const FirstTurn turn = [] {
    FirstTurn t;
    t.options = direct(game_dir("click_flash", numbered_game(16)), 1, true, 2);
    const vt::Run r = vt::run_vorur(t.options, "");
    t.right = square_of(r.dump, 4, question_number(r.dump));
    for (int k = 2; k <= 16 && t.wrong == 0; ++k)
      if (k != t.right) t.wrong = k;
    return t;
  }();
  return turn;
}

TEST(PointerPlay, WrongClickFlashesTheRightSquareAsTheKeysDo) {
  const FirstTurn& t = first_turn();
  ASSERT_NE(t.right, 0);
  const vt::Run by_keys = vt::run_vorur(t.options, moves(4, 1, t.wrong) + " Enter");
  const vt::Run by_click = vt::run_vorur(t.options, click_square(4, t.wrong));
  expect_same_run(by_keys, by_click, "a wrong click");
  // Nothing is covered; the cursor waits on the square clicked.
  const Pixels px(by_click.dump);
  EXPECT_FALSE(covered(px, 4, t.right));
  EXPECT_FALSE(covered(px, 4, t.wrong));
  EXPECT_TRUE(cursor_in(px, 4, t.wrong));
  // The three frames of the flash took their time, 3 x 160 ms at time choice
  // 1, after the board's build-up (16 squares of 120 ms).
  EXPECT_EQ(vt::run_vorur(t.options, "").dump["clock"], "10:00:01.920");
  EXPECT_EQ(by_click.dump["clock"], "10:00:02.400");
}

TEST(PointerPlay, ClicksCountEntersAsTheKeysDo) {
  // A click on the square under the cursor is Enter: the fifth in a row
  // beeps. A click elsewhere moves first, which starts the count again.
  const FirstTurn& t = first_turn();
  const std::string here = click_square(4, 1);
  const std::string there = click_square(4, 6);
  struct Case {
    std::string keys, clicks;
    int beeps;
  };
  const std::string four_here = here + " " + here + " " + here + " " + here;
  const Case cases[] = {
      {"Enter Enter Enter Enter Enter", four_here + " " + here, 1},
      {"Enter Enter Enter Enter" + moves(4, 1, 6) + " Enter", four_here + " " + there, 0},
      {"Enter Enter Enter Enter" + moves(4, 1, 6) + " Enter Enter Enter Enter Enter",
       four_here + " " + there + " " + there + " " + there + " " + there + " " + there, 1},
  };
  for (const Case& c : cases) {
    const vt::Run by_keys = vt::run_vorur(t.options, c.keys);
    const vt::Run by_clicks = vt::run_vorur(t.options, c.clicks);
    expect_same_run(by_keys, by_clicks, c.clicks);
    EXPECT_EQ(by_clicks.beeps(), c.beeps) << c.clicks;
  }
}

TEST(PointerPlay, HintsSecondaryClickAndTheLeavePanel) {
  const FirstTurn& t = first_turn();
  struct Case {
    const char* what;
    std::string keys, clicks;
  };
  const Case cases[] = {
      {"the leave hint opens the panel", "Esc", kClickLeaveHint},
      {"a secondary click opens the panel", "Esc", click_at(200, 120, "rclick")},
      {"No goes back to the board", "Esc Enter", kClickLeaveHint + " " + kClickNo},
      {"a secondary click in the panel is Esc", "Esc Esc", kClickLeaveHint + " rclick=5,5"},
      {"a click beside the choices does nothing", "Esc",
       kClickLeaveHint + " " + click_at(160, 100) + " " + click_at(100, 80)},
      {"Yes leaves the game", "Esc Right Enter", kClickLeaveHint + " " + kClickYes},
  };
  for (const Case& c : cases) {
    const vt::Run by_keys = vt::run_vorur(t.options, c.keys);
    const vt::Run by_clicks = vt::run_vorur(t.options, c.clicks);
    expect_same_run(by_keys, by_clicks, c.what);
  }
  // With a help picture (which also shows once before the game starts).
  const auto with_help = game_dir("click_help", numbered_game(16));
  vt::write_solid_picture(with_help / "Vorur.slb", 2);
  const auto help_options = direct(with_help, 1, true, 2);
  const Case help_cases[] = {
      {"the help hint shows help", "Enter F1", click_at(5, 5) + " " + kClickHelpHint},
      {"help ends at a click", "Enter F1 Enter",
       click_at(5, 5) + " " + kClickHelpHint + " " + click_at(10, 10)},
  };
  for (const Case& c : help_cases) {
    const vt::Run by_keys = vt::run_vorur(help_options, c.keys);
    const vt::Run by_clicks = vt::run_vorur(help_options, c.clicks);
    expect_same_run(by_keys, by_clicks, c.what);
  }
  EXPECT_NE(vt::run_vorur(help_options, "Enter F1").video(),
            vt::run_vorur(help_options, "Enter").video());

  // Leaving ends direct mode; staying keeps the board.
  EXPECT_EQ(vt::run_vorur(t.options, kClickLeaveHint + " " + kClickYes).status, 0);
  EXPECT_EQ(vt::run_vorur(t.options, kClickLeaveHint + " " + kClickNo).mode(), 4);
}

TEST(PointerPlay, NoFooterOnTheLargestBoardSoItsTopLeftIsASquare) {
  const auto options = direct(game_dir("click_corner5", numbered_game(25)), 6, false, 3);
  const vt::Run by_keys = vt::run_vorur(options, "Enter");
  const vt::Run by_click = vt::run_vorur(options, kClickLeaveHint);
  expect_same_run(by_keys, by_click, "square 1 of a 5 x 5 board");
}

TEST(PointerPlay, ClicksOnNothingAreDropped) {
  // Beside, below and above the 4 x 4 board (origin 32, 18), on the question
  // line, between the footer's hints, off the screen: none of them is a key,
  // so the Enter after them chooses the square under the cursor.
  const FirstTurn& t = first_turn();
  const std::string misses = click_at(5, 100) + " " + click_at(300, 100) + " " +
                             click_at(100, 170) + " " + click_at(100, 190) + " " + click_at(90, 4) +
                             " " + click_at(250, 4) + " " + click_at(320, 50) + " " +
                             click_at(100, 200) + " " + click_at(-1, -1) + " wheel=3";
  const vt::Run by_keys = vt::run_vorur(t.options, "Enter");
  const vt::Run with_misses = vt::run_vorur(t.options, misses + " Enter");
  expect_same_run(by_keys, with_misses, "misses, then Enter");
  // Nothing but the misses: the board waits as it was drawn.
  const vt::Run only_misses = vt::run_vorur(t.options, misses);
  const vt::Run nothing = vt::run_vorur(t.options, "");
  expect_same_run(nothing, only_misses, "misses alone");
}

TEST(PointerPlay, ClickDuringAFlashActsAfterItOnTheSquareUnderIt) {
  vt::InProcess pc;
  vt::play_setup::text_game(4, vt::play_setup::numbered_pairs(16), 1, true);
  using vt::play_setup::square_of_question;
  auto click = [](int k) {
    pc::InputEvent e;
    e.kind = pc::InputKind::click;
    e.x = static_cast<std::int16_t>(left(4, k) + 10);
    e.y = static_cast<std::int16_t>(top(4, k) + 10);
    pc::pointer_push(e);
  };
  bool flashing = false;
  int flash_waits = 0;
  int clicked = 0;
  std::vector<bool> cursor_stayed;
  {
    vt::play_setup::DelayWatch watch(pc.host(), [&](std::uint32_t) {
      if (!flashing) return;
      // The pupil clicks the next question's square at the first frame.
      if (flash_waits++ == 0) click(clicked);
      cursor_stayed.push_back(
          play::square_at(play::play_state().cursor_x, play::play_state().cursor_y) != clicked &&
          play::board_state().covered[static_cast<std::size_t>(clicked)] == 0);
    });
    ASSERT_EQ(pc.run([&] {
      gfx::enter_graphics_mode();
      play::reset_board();
      play::draw_text_board();
      play::start_clock();
      const int right = square_of_question(1);
      clicked = square_of_question(2);
      int wrong = 1;
      while (wrong == right || wrong == clicked) ++wrong;
      click(wrong);
      ASSERT_EQ(play::choose_square(), play::ChoiceOutcome::chosen);
      flashing = true;
      play::judge_choice(1);
      flashing = false;
      // The click made during the flash waits in the queue, taken by nothing.
      EXPECT_EQ(pc::keyboard_count(), 1u);
      play::show_question(2);
      ASSERT_EQ(play::choose_square(), play::ChoiceOutcome::chosen);
      play::judge_choice(2);
    }),
              -1);
  }
  EXPECT_EQ(flash_waits, 3) << "the flash ran whole";
  EXPECT_EQ(cursor_stayed, std::vector<bool>(3, true));
  EXPECT_EQ(play::square_at(play::play_state().cursor_x, play::play_state().cursor_y), clicked);
  EXPECT_EQ(play::board_state().covered[static_cast<std::size_t>(clicked)], 1);
}

TEST(PointerPlay, TheHostIsToldTheBoardsTargets) {
  for (int n : {4, 5}) {
    SCOPED_TRACE(n);
    vt::InProcess pc;
    vt::play_setup::text_game(n, vt::play_setup::numbered_pairs(n * n));
    // The script ends while the board waits for a choice.
    EXPECT_EQ(pc.run([] {
      gfx::enter_graphics_mode();
      play::reset_board();
      play::choose_square();
    }),
              3);
    const auto& targets = pc.host().pointer_targets();
    const std::size_t hints = n == 5 ? 0 : 2;
    ASSERT_EQ(targets.size(), static_cast<std::size_t>(n * n) + hints);
    for (int k = 1; k <= n * n; ++k) {
      const pc::PointerTarget& t = targets[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(t, (pc::PointerTarget{left(n, k), top(n, k), left(n, k) + 64, top(n, k) + 36, k}));
    }
    // The footer's "ESC- to end" (cells 1-10) and "F1- for help" (13-21).
    if (hints > 0) {
      EXPECT_EQ(targets[16].left, 0);
      EXPECT_EQ(targets[16].right, 80);
      EXPECT_EQ(targets[17].left, 96);
      EXPECT_EQ(targets[17].right, 168);
      EXPECT_EQ(targets[17].bottom, 8);
    }
  }
}

}  // namespace
