// SPDX-License-Identifier: GPL-3.0-or-later
// One turn: the question line, the cursor keys, Enter and its beep, right and
// wrong choices with the flash, and the bingo test.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "gfx/graphics.h"
#include "pc/console.h"
#include "pc/random.h"
#include "play/play_state.h"
#include "play/turn.h"
#include "support/in_process.h"
#include "support/play_board.h"
#include "support/play_in_process.h"

namespace {

using namespace vt::board;
using vt::InProcess;

// --- the cursor -------------------------------------------------------------

struct MoveCase {
  int n;
  std::string keys;
  int square;  // where the cursor ends, from square 1
};

class CursorMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoves, EndOnTheirSquare) {
  const MoveCase& c = GetParam();
  static std::map<int, std::filesystem::path> dirs;
  if (!dirs.count(c.n)) dirs[c.n] = game_dir("moves" + std::to_string(c.n), numbered_game(25));
  const vt::Run r = vt::run_vorur(direct(dirs[c.n], 6, false, c.n - 2), c.keys);
  ASSERT_EQ(r.status, 3) << r.err;
  const Pixels px(r.dump);
  for (int k = 1; k <= c.n * c.n; ++k)
    EXPECT_EQ(cursor_in(px, c.n, k), k == c.square) << c.keys << ": square " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, CursorMoves,
    ::testing::Values(
        MoveCase{3, "", 1}, MoveCase{3, "Right", 2}, MoveCase{3, "Right Right", 3},
        MoveCase{3, "Right Right Right", 1},  // wraps to the first column
        MoveCase{3, "Right Right PgUp", 3},   // top-right: no move
        MoveCase{3, "Right Right Up", 9},     // top row to bottom row
        MoveCase{3, "Left", 3}, MoveCase{3, "Up", 7}, MoveCase{3, "Down", 4},
        MoveCase{3, "Down Down Down", 1}, MoveCase{3, "Home", 1}, MoveCase{3, "End", 1},
        MoveCase{3, "PgDn", 5}, MoveCase{3, "PgDn Home", 1}, MoveCase{3, "PgDn PgUp", 3},
        MoveCase{3, "PgDn End", 7}, MoveCase{3, "PgDn PgDn PgDn", 9}, MoveCase{3, "Up End", 7},
        MoveCase{3, "Up PgDn", 7},
        // Diagonal moves stop at either edge they would cross, wherever
        // the other coordinate stands.
        MoveCase{3, "Down Home", 4}, MoveCase{3, "Right Home", 2}, MoveCase{3, "Down Left PgUp", 6},
        MoveCase{3, "Right PgUp", 2}, MoveCase{3, "Right End", 4}, MoveCase{3, "Up Right End", 8},
        MoveCase{3, "Left End", 5}, MoveCase{3, "Left PgDn", 3}, MoveCase{3, "Down Down Home", 7},
        MoveCase{3, "Down Down Right PgUp", 6}, MoveCase{4, "Left", 4}, MoveCase{4, "Up", 13},
        MoveCase{4, "PgDn PgDn PgDn PgDn", 16}, MoveCase{5, "Left Up", 25},
        MoveCase{5, "Left Left PgDn", 10}, MoveCase{5, "Left End End End End", 21}));

INSTANTIATE_TEST_SUITE_P(KeypadDigits, CursorMoves,
                         ::testing::Values(MoveCase{3, "6", 2}, MoveCase{3, "4", 3},
                                           MoveCase{3, "8", 7}, MoveCase{3, "2", 4},
                                           MoveCase{3, "3", 5}, MoveCase{3, "3 7", 1},
                                           MoveCase{3, "3 9", 3}, MoveCase{3, "3 1", 7},
                                           MoveCase{3, "3 5", 5}, MoveCase{3, "7 9 1", 1},
                                           MoveCase{3, "2 9 1", 4}));

INSTANTIATE_TEST_SUITE_P(
    SharedScanCodes, CursorMoves,
    ::testing::Values(MoveCase{3, "M", 2}, MoveCase{3, "K", 3}, MoveCase{3, "H", 7},
                      MoveCase{3, "P", 4}, MoveCase{3, "Q", 5}, MoveCase{3, "Q G", 1},
                      MoveCase{3, "Q I", 3}, MoveCase{3, "Q O", 7},
                      // Lower case and other keys are ignored.
                      MoveCase{3, "m k h p q x Space Tab F2 Ins", 1},
                      // An extended key whose scan code is a digit's value acts as the digit.
                      MoveCase{3, "scan=54", 2}, MoveCase{3, "scan=50 scan=51", 8}));

TEST(Turn, CursorFrameIsRemovedWhereItWas) {
  const auto dir = game_dir("cursor_restore", numbered_game(16));
  const vt::Run before = vt::run_vorur(direct(dir, 6, false, 2), "");
  const vt::Run after = vt::run_vorur(direct(dir, 6, false, 2), "Right Left 5");
  // Back on square 1 after moving away: the picture is the same pixel for pixel.
  EXPECT_EQ(before.video(), after.video());
}

// --- Enter ------------------------------------------------------------------

struct EnterCase {
  std::string keys;
  int beeps;
};

class EnterBeeps : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterBeeps, FromTheFifthInARow) {
  static const auto dir = game_dir("enter_beeps", numbered_game(9));
  const vt::Run r = vt::run_vorur(direct(dir, 6, false, 1), GetParam().keys);
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.beeps(), GetParam().beeps) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, EnterBeeps,
    ::testing::Values(EnterCase{"Enter Enter Enter Enter", 0},
                      EnterCase{"Enter Enter Enter Enter Enter", 1},
                      EnterCase{"Enter Enter Enter Enter Enter Enter Enter", 3},
                      EnterCase{"Enter Enter Enter Enter x Enter", 0},
                      EnterCase{"Enter Enter Enter Enter Right Enter Enter Enter Enter", 0},
                      EnterCase{"Enter Enter Enter Enter 5 Enter Enter Enter Enter Enter", 1}));

// --- judging ------------------------------------------------------------------

TEST(Turn, WrongChoiceFlashesTheRightSquareAndRestoresIt) {
  const auto dir = game_dir("wrong_choice", numbered_game(9));
  for (bool flash : {true, false}) {
    const vt::Run first = vt::run_vorur(direct(dir, 6, flash, 1), "");
    ASSERT_EQ(first.status, 3);
    const int q = question_number(first.dump);
    const int right = square_of(first.dump, 3, q);
    ASSERT_GT(right, 0);
    const int wrong = right == 5 ? 1 : 5;
    const std::string to_wrong = moves(3, 1, wrong);
    const std::filesystem::path before = vt::temp_dir("wrong_before") / "d.json";
    const vt::Run r =
        vt::run_vorur(direct(dir, 6, flash, 1), to_wrong + " dump=" + before.string() + " Enter");
    ASSERT_EQ(r.status, 3);
    const nlohmann::json b = vt::read_dump(before);
    // Nothing on the board changed: the right square is as it was, the wrong
    // one not covered, the cursor still on it.
    const Pixels pb(b), pa(r.dump);
    for (int y = 0; y <= 180; ++y)
      for (int x = 0; x < 320; x += 1)
        ASSERT_EQ(pb(x, y), pa(x, y)) << x << "," << y << " flash " << flash;
    EXPECT_TRUE(cursor_in(r.dump, 3, wrong));
    EXPECT_EQ(r.beeps(), 0);
    // The flash takes three waits of time_choice x 160 ms.
    const std::string clock_before = b["clock"].get<std::string>();
    const std::string clock_after = r.dump["clock"].get<std::string>();
    auto ms = [](const std::string& c) {
      return ((std::stoi(c.substr(0, 2)) * 60 + std::stoi(c.substr(3, 2))) * 60 +
              std::stoi(c.substr(6, 2))) *
                 1000 +
             std::stoi(c.substr(9, 3));
    };
    EXPECT_EQ(ms(clock_after) - ms(clock_before), flash ? 3 * 6 * 160 : 0);
  }
}

TEST(Turn, ChoosingACoveredSquareIsWrong) {
  const auto dir = game_dir("covered_choice", numbered_game(9));
  const vt::Run first = vt::run_vorur(direct(dir, 1, true, 1), "");
  const int right = square_of(first.dump, 3, question_number(first.dump));
  ASSERT_GT(right, 0);
  const std::string cover = moves(3, 1, right) + " Enter";
  const vt::Run second = vt::run_vorur(direct(dir, 1, true, 1), cover);
  ASSERT_TRUE(covered(second.dump, 3, right));
  // The next question's square flashes when the covered square is chosen again.
  const std::string again = cover + " Enter";
  const vt::Run third = vt::run_vorur(direct(dir, 1, true, 1), again);
  ASSERT_EQ(third.status, 3);
  EXPECT_TRUE(covered(third.dump, 3, right));
  for (int k = 1; k <= 9; ++k)
    if (k != right) {
      EXPECT_FALSE(covered(third.dump, 3, k)) << k;
    }
  auto ms = [](const nlohmann::json& d) {
    const std::string c = d["clock"].get<std::string>();
    return ((std::stoi(c.substr(0, 2)) * 60 + std::stoi(c.substr(3, 2))) * 60 +
            std::stoi(c.substr(6, 2))) *
               1000 +
           std::stoi(c.substr(9, 3));
  };
  EXPECT_EQ(ms(third.dump) - ms(second.dump), 3 * 160);
}

TEST(Turn, FlashSquareLeavesItsLastFrame) {
  InProcess pc;
  vt::play_setup::text_game(5, vt::play_setup::numbered_pairs(25), 2);
  // Two frames inside square 10 (left 256, top 36): (257, 37)-(319, 71) and
  // (258, 38)-(318, 70).
  auto on_frames = [](int x, int y) {
    const bool outer =
        (x == 257 || x == 319 || y == 37 || y == 71) && x >= 257 && x <= 319 && y >= 37 && y <= 71;
    const bool inner =
        (x == 258 || x == 318 || y == 38 || y == 70) && x >= 258 && x <= 318 && y >= 38 && y <= 70;
    return outer || inner;
  };
  // The frames' colour at each wait: 3, then 2, then 1, each wait 2 x 160 ms.
  std::vector<std::pair<std::uint32_t, std::set<int>>> waits;
  {
    vt::play_setup::DelayWatch watch(pc.host(), [&](std::uint32_t ms) {
      std::set<int> colours;
      for (int y = 36; y <= 72; ++y)
        for (int x = 256; x <= 318; ++x)
          if (on_frames(x, y)) colours.insert(vt::play_setup::pixel_now(x, y));
      waits.emplace_back(ms, colours);
    });
    ASSERT_EQ(pc.run([] {
      gfx::enter_graphics_mode();
      play::redraw_right_edge();
      play::flash_square(256, 36);
    }),
              -1);
  }
  ASSERT_EQ(waits.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(waits[static_cast<std::size_t>(i)].first, 320u);
    EXPECT_EQ(waits[static_cast<std::size_t>(i)].second, std::set<int>{3 - i}) << "wait " << i;
  }
  // The frames of colour 1 stay; nothing else of the square changes.
  for (int y = 30; y <= 78; ++y)
    for (int x = 250; x <= 318; ++x)
      ASSERT_EQ(pc.pixel(x, y), on_frames(x, y) ? 1 : 0) << x << "," << y;
  // The fifth column of a 5 x 5 board: the border comes back.
  for (int y = 0; y <= 180; ++y) EXPECT_EQ(pc.pixel(319, y), 3) << y;
}

// --- the bingo test -----------------------------------------------------------

struct LineCase {
  int n;
  std::vector<int> covered;
  bool complete;
  int line_code;
};

class CompleteLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CompleteLine, IsFoundInOrder) {
  const LineCase& c = GetParam();
  vt::play_setup::text_game(c.n, {});
  play::board_state() = play::BoardState{};
  for (int k : c.covered) play::board_state().covered[static_cast<std::size_t>(k)] = 1;
  std::int16_t code = -7;
  EXPECT_EQ(play::find_complete_line(code), c.complete);
  EXPECT_EQ(code, c.complete ? c.line_code : -7);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CompleteLine,
    ::testing::Values(LineCase{4, {4, 7, 10, 13}, true, 10},         // the other diagonal
                      LineCase{4, {2, 6, 10, 14}, true, 6},          // column 2
                      LineCase{4, {1, 2, 3, 4, 5, 9, 13}, true, 1},  // row 1 before column 1
                      LineCase{4, {1, 6, 11, 16}, true, 9}, LineCase{4, {13, 14, 15, 16}, true, 4},
                      LineCase{4, {2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 15, 16}, false, 0},
                      LineCase{4, {}, false, 0}, LineCase{3, {3, 6, 9}, true, 6},
                      LineCase{3, {3, 5, 7}, true, 8}, LineCase{3, {1, 5, 9}, true, 7},
                      LineCase{3, {7, 8, 9}, true, 3}, LineCase{3, {1, 2, 4, 6, 8}, false, 0},
                      LineCase{5, {5, 9, 13, 17, 21}, true, 12},
                      LineCase{5, {21, 22, 23, 24, 25}, true, 5},
                      LineCase{5, {1, 7, 13, 19, 25, 5, 10, 15, 20}, true, 10},
                      LineCase{5, {1, 2, 3, 4, 6, 7, 8, 9, 11, 12}, false, 0}));

TEST(Turn, LineSquares) {
  struct Case {
    int code, n, first, step;
  };
  for (const Case& c :
       {Case{1, 4, 1, 1}, Case{3, 4, 9, 1}, Case{6, 4, 2, 4}, Case{9, 4, 1, 5}, Case{10, 4, 4, 3},
        Case{5, 5, 21, 1}, Case{12, 5, 5, 4}, Case{7, 3, 1, 4}, Case{8, 3, 3, 2}}) {
    int first = 0, step = 0;
    play::line_squares(c.code, c.n, first, step);
    EXPECT_EQ(first, c.first) << c.code;
    EXPECT_EQ(step, c.step) << c.code;
  }
}

// --- the question line -----------------------------------------------------------

struct QuestionCase {
  std::string question;  // UTF-8, typing order
  bool slide;
  std::string shown;  // row 24 from column 1, trailing blanks cut
  int cursor_column;  // where the console cursor stands after the line (0: not checked)
};

class QuestionLine : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(QuestionLine, IsWrittenInScreenOrder) {
  const QuestionCase& c = GetParam();
  InProcess pc;
  vt::play_setup::text_game(3, {{c.question, "a"}});
  library::game_content().has_slide = c.slide;
  int column = 0;
  ASSERT_EQ(pc.run([&] {
    gfx::enter_graphics_mode();
    gfx::fill_rectangle(0, 170, 319, 183, 3);  // the band is cleared first
    play::show_question(1);
    column = pc::where_x();
  }),
            -1);
  std::string row = pc.row(24);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  EXPECT_EQ(row, c.shown);
  // The question in text colour 1.
  std::set<int> lit;
  for (int y = 184; y < 192; ++y)
    for (int x = 0; x < 320; ++x)
      if (pc.pixel(x, y) > 0) lit.insert(pc.pixel(x, y));
  EXPECT_EQ(lit, vt::board::trim(c.shown).empty() ? std::set<int>{} : std::set<int>{1});
  if (c.cursor_column > 0) {
    EXPECT_EQ(column, c.cursor_column);
  }
  // Rows 181..199 from column 1 are cleared before the text is written;
  // column 0 above the text row and row 180 keep what they had.
  EXPECT_EQ(pc.pixel(0, 182), 3);
  EXPECT_EQ(pc.pixel(100, 180), 3);
  EXPECT_EQ(pc.pixel(100, 181), 0);
  EXPECT_EQ(pc.pixel(319, 183), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, QuestionLine,
    ::testing::Values(
        // Ten characters with a Hebrew letter: right-aligned, the first typed in column 40.
        QuestionCase{"אבג de 123", false, std::string(30, ' ') + "321 ed גבא", 0},
        QuestionCase{"אבג de 123", true, std::string(30, ' ') + "321 ed גבא", 0},
        QuestionCase{"abcdefghij", false, "jihgfedcba", 11},
        QuestionCase{"ab   ", false, "   ba", 6}, QuestionCase{"ab   ", true, "ba", 3},
        QuestionCase{" ", true, "", 1}, QuestionCase{"  ", true, "", 2},
        QuestionCase{"", false, "", 1},
        // The Hebrew letters run from alef (0x80) to tav (0x9A); 0x9B is not one.
        QuestionCase{"א 12", false, std::string(36, ' ') + "21 א", 0},
        QuestionCase{"ת 12", false, std::string(36, ' ') + "21 ת", 0},
        QuestionCase{"¢ 12", false, "21 ¢", 5}));

TEST(Turn, QuestionVowelPointsRunFromColumnForty) {
  InProcess pc;
  vt::play_setup::text_game(3, {{"אבג", "a"}});
  library::game_content().question_vowels[0] = pc::Text("1b8");
  ASSERT_EQ(pc.run([] {
    gfx::enter_graphics_mode();
    play::show_question(1);
  }),
            -1);
  // Column 40: patah; column 39: the dot alone, in colour 2; column 38: hirik.
  EXPECT_EQ(pc.pixel(39 * 8 + 1, 192), 3);
  EXPECT_EQ(pc.pixel(39 * 8 + 5, 193), 3);
  EXPECT_EQ(pc.pixel(38 * 8 + 1, 186), 2);
  EXPECT_EQ(pc.pixel(38 * 8 + 1, 192), 0);
  EXPECT_EQ(pc.pixel(37 * 8 + 3, 192), 3);
}

TEST(Turn, TheQuestionLineHasNoFinalKafShift) {
  // The question's own letters are not consulted: a final kaf with code "i"
  // keeps its sheva at the normal place (column X + 3).
  InProcess pc;
  vt::play_setup::text_game(3, {{"ך", "a"}});
  library::game_content().question_vowels[0] = pc::Text("i");
  ASSERT_EQ(pc.run([] {
    gfx::enter_graphics_mode();
    play::show_question(1);
  }),
            -1);
  const int X = 39 * 8;                // column 40
  EXPECT_EQ(pc.pixel(X + 1, 186), 2);  // the dot inside the letter
  for (int y : {192, 193, 195, 196}) {
    EXPECT_EQ(pc.pixel(X + 3, y), 3) << y;
    EXPECT_EQ(pc.pixel(X + 2, y), 0) << y;
  }
}

TEST(Turn, QuestionsAreDrawnFromASeedTakenWhenTheClockStarts) {
  // The first question follows the generator seeded from the time of day at
  // the end of the board drawing, not the one that dealt the board.
  for (const char* start :
       {"10:00:00", "11:22:33.440", "08:15:59.990", "13:00:00.500", "23:59:58", "07:07:07.070"}) {
    InProcess pc("", start);
    vt::play_setup::text_game(3, vt::play_setup::numbered_pairs(9));
    ASSERT_EQ(pc.run([] { play::play_game(); }), 3);  // stops at the first key wait
    const int question = play::play_state().question;
    const std::uint32_t at = pc.clock_ms();
    ASSERT_EQ(at % 86400000u, (*host::parse_clock(start) + 9u * 150u) % 86400000u);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u.%03u", at / 3600000u % 24u,
                  at / 60000u % 60u, at / 1000u % 60u, at % 1000u);
    InProcess again("", clock);
    int expected = 0;
    ASSERT_EQ(again.run([&] {
      pc::randomize();
      expected = pc::random_below(9) + 1;
    }),
              -1);
    EXPECT_EQ(question, expected) << start;
  }
}

// --- the key wait --------------------------------------------------------------

TEST(Turn, ChooseSquareOutcomes) {
  struct Case {
    std::string keys;
    play::ChoiceOutcome outcome;
    int cursor_x, cursor_y, enter_count;
  };
  for (const Case& c : {Case{"Right Enter", play::ChoiceOutcome::chosen, 96, 18, 1},
                        Case{"Down Esc", play::ChoiceOutcome::escape, 32, 54, 0},
                        Case{"Left F1", play::ChoiceOutcome::help, 160, 18, 0},
                        Case{"wait=200 Enter", play::ChoiceOutcome::timed_out, 32, 18, 0}}) {
    InProcess pc(c.keys);
    vt::play_setup::text_game(3, vt::play_setup::numbered_pairs(9), 1);
    play::ChoiceOutcome outcome{};
    ASSERT_EQ(pc.run([&] {
      play::reset_board();
      play::draw_text_board();
      play::start_clock();
      outcome = play::choose_square();
    }),
              -1)
        << c.keys;
    EXPECT_EQ(outcome, c.outcome) << c.keys;
    EXPECT_EQ(play::play_state().cursor_x, c.cursor_x) << c.keys;
    EXPECT_EQ(play::play_state().cursor_y, c.cursor_y) << c.keys;
    EXPECT_EQ(play::play_state().enter_count, c.enter_count) << c.keys;
  }
}

}  // namespace
