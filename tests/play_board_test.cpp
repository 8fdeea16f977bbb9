// SPDX-License-Identifier: GPL-3.0-or-later
// The board: the deal, the geometry of squares and cursor, text answers in
// two reversed lines, slide tiles, restoring and covering squares, the right
// border of a 5 x 5 board.
#include "support/play_board.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "gfx/graphics.h"
#include "gfx/screen_image.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "play/board.h"
#include "support/in_process.h"
#include "support/play_in_process.h"

namespace {

using vt::InProcess;
using namespace vt::play_setup;

std::uint16_t block_word(const std::array<std::uint8_t, play::kAnswerImageBytes>& b, int i) {
  return static_cast<std::uint16_t>(b[static_cast<std::size_t>(2 * i)] |
                                    (b[static_cast<std::size_t>(2 * i + 1)] << 8));
}

TEST(Board, ResetDealsAPermutationWithZerosBeyond) {
  for (int n = 3; n <= 5; ++n) {
    InProcess pc("", n == 4 ? "08:00:00" : "13:30:00");
    text_game(n, numbered_pairs(25));
    play::board_state().square_question.fill(9);
    play::board_state().covered.fill(1);
    ASSERT_EQ(pc.run([] { play::reset_board(); }), -1);
    const play::BoardState& b = play::board_state();
    std::multiset<int> dealt;
    for (int k = 1; k <= n * n; ++k) dealt.insert(b.square_question[static_cast<std::size_t>(k)]);
    std::multiset<int> expected;
    for (int q = 1; q <= n * n; ++q) expected.insert(q);
    EXPECT_EQ(dealt, expected);
    for (int k = n * n + 1; k <= 25; ++k)
      EXPECT_EQ(b.square_question[static_cast<std::size_t>(k)], 0);
    for (int k = 1; k <= 25; ++k) {
      EXPECT_EQ(b.covered[static_cast<std::size_t>(k)], 0);
      EXPECT_EQ(b.answered[static_cast<std::size_t>(k)], 0);
    }
  }
}

TEST(Board, SquareSixOfAFourByFourBoard) {
  InProcess pc;
  text_game(4, numbered_pairs(16));
  EXPECT_EQ(play::square_left(6), 96);
  EXPECT_EQ(play::square_top(6), 54);
  EXPECT_EQ(play::square_at(96, 54), 6);
  EXPECT_EQ(play::square_at(32, 18), 1);
  EXPECT_EQ(play::square_at(224, 126), 16);

  // Covering fills exactly the interior (97, 55)-(159, 89).
  ASSERT_EQ(pc.run([] {
    gfx::enter_graphics_mode();
    play::cover_square(32 + 96, 18 + 54);
  }),
            -1);
  for (int y = 50; y <= 95; ++y)
    for (int x = 90; x <= 166; ++x) {
      const bool inside = x >= 97 && x <= 159 && y >= 55 && y <= 89;
      ASSERT_EQ(pc.pixel(x, y), inside ? 2 : 0) << x << "," << y;
    }

  // The cursor frame: two pixels thick, its outer edge the interior's edge.
  ASSERT_EQ(pc.run([] {
    gfx::enter_graphics_mode();
    play::draw_cursor(128, 72, 1);
  }),
            -1);
  for (int y = 50; y <= 95; ++y)
    for (int x = 90; x <= 166; ++x) {
      const bool outer = x >= 97 && x <= 159 && y >= 55 && y <= 89;
      const bool inner = x >= 99 && x <= 157 && y >= 57 && y <= 87;
      ASSERT_EQ(pc.pixel(x, y), outer && !inner ? 1 : 0) << x << "," << y;
    }
}

TEST(Board, FiveByFiveRightEdgeAndImageWidths) {
  InProcess pc;
  text_game(5, numbered_pairs(25));
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
  }),
            -1);
  // Square 5's outline runs from (256, 0) to (319, 36).
  for (int x = 256; x <= 319; ++x) {
    EXPECT_EQ(pc.pixel(x, 0), 3) << x;
    EXPECT_EQ(pc.pixel(x, 36), 3) << x;
  }
  for (int y = 0; y <= 180; ++y) EXPECT_EQ(pc.pixel(319, y), 3) << y;
  const play::BoardState& b = play::board_state();
  for (int k = 1; k <= 25; ++k) {
    const auto& image =
        b.answer_images[static_cast<std::size_t>(b.square_question[static_cast<std::size_t>(k)])];
    EXPECT_EQ(block_word(image, 1), k % 5 == 0 ? 64 : 65) << "square " << k;
    EXPECT_EQ(block_word(image, 2), 37) << "square " << k;
  }
}

TEST(Board, TextAnswersAreWrittenReversedInTwoLines) {
  InProcess pc;
  text_game(3, {{"q1", "abc"}, {"q2", "abcdefghijkl"}, {"q3", ""}, {"q4", "abcdefg"}});
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
  }),
            -1);
  struct Case {
    int q;
    std::string first, second;
  };
  for (const Case& c : {Case{1, "   cba", "      "}, Case{2, "fedcba", "lkjihg"},
                        Case{3, "      ", "      "}, Case{4, "fedcba", "     g"}}) {
    const int k = square_of_question(c.q);
    const int column = vt::board::text_column(3, k);
    const int row = vt::board::text_row(3, k);
    EXPECT_EQ(pc.row(row).substr(static_cast<std::size_t>(column - 1), 6), c.first) << "q" << c.q;
    EXPECT_EQ(pc.row(row + 2).substr(static_cast<std::size_t>(column - 1), 6), c.second)
        << "q" << c.q;
  }
  // The answers in text colour 15: glyphs in pixel value 3.
  std::set<int> lit;
  for (int y = 5 * 8; y < 17 * 8; ++y)
    for (int x = 9 * 8 + 1; x < 31 * 8; ++x)
      if (x % 64 != 0 && y % 36 != 0 && pc.pixel(x, y) > 0) lit.insert(pc.pixel(x, y));
  EXPECT_EQ(lit, std::set<int>{3});
  // Text game: palette 2 (bright, set 0), the outlines in the line colour.
  EXPECT_EQ(pc.machine().colour_select & 0x30, 0x10);
  EXPECT_EQ(pc.pixel(64, 36), 3);
  EXPECT_EQ(pc.pixel(256, 144), 3);
}

TEST(Board, AnswerVowelPointsFollowTheTwoLines) {
  InProcess pc;
  text_game(3, {{"q1", "abcdefgh"}});
  library::game_content().has_vowel_codes = true;
  library::game_content().answer_vowels[0] = pc::Text("88888888");
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
  }),
            -1);
  const int k = square_of_question(1);
  const int column = vt::board::text_column(3, k);
  const int row = vt::board::text_row(3, k);
  // A hirik (dot at X + 3, rows T + 8..T + 9) under field characters 1..6,
  // from the line's last column leftwards, and under 7..8 on the second line.
  auto hirik = [&](int col, int r) {
    const int X = (col - 1) * 8;
    const int y = r * 8;
    return pc.pixel(X + 3, y) == 3 && pc.pixel(X + 4, y + 1) == 3 && pc.pixel(X + 2, y) == 0;
  };
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(hirik(column + 5 - i, row)) << i;
  EXPECT_TRUE(hirik(column + 5, row + 2));
  EXPECT_TRUE(hirik(column + 4, row + 2));
  EXPECT_FALSE(hirik(column + 3, row + 2));
}

TEST(Board, RestoreCoveredAndUncoveredSquares) {
  InProcess pc;
  text_game(4, numbered_pairs(16));
  std::vector<std::uint8_t> drawn;
  ASSERT_EQ(pc.run([&] {
    play::reset_board();
    play::draw_text_board();
    drawn.assign(pc.machine().video.begin(), pc.machine().video.end());
    // Uncovered: the cursor disappears, the square is as drawn.
    play::draw_cursor(32 + 96, 18 + 54, 1);
    play::restore_square(96, 54);
  }),
            -1);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), pc.machine().video.begin()));

  ASSERT_EQ(pc.run([] {
    play::board_state().covered[6] = 1;
    play::draw_cursor(32 + 96, 18 + 54, 1);
    play::restore_square(96, 54);
  }),
            -1);
  // Covered: the interior in the fill colour, the outline kept, no answer.
  for (int y = 55; y <= 89; ++y)
    for (int x = 97; x <= 159; ++x) ASSERT_EQ(pc.pixel(x, y), 2) << x << "," << y;
  for (int x = 96; x <= 160; ++x) {
    EXPECT_EQ(pc.pixel(x, 54), 3);
    EXPECT_EQ(pc.pixel(x, 90), 3);
  }
}

TEST(Board, LeavingACoveredFifthColumnSquareRedrawsTheBorder) {
  InProcess pc;
  text_game(5, numbered_pairs(25));
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
    play::board_state().covered[5] = 1;
    play::cover_square(288, 18);
  }),
            -1);
  // The fill paints over the border; restoring the square puts it back.
  EXPECT_EQ(pc.pixel(319, 10), 2);
  ASSERT_EQ(pc.run([] { play::restore_square(288, 18); }), -1);
  for (int y = 0; y <= 180; ++y) EXPECT_EQ(pc.pixel(319, y), 3) << y;
  EXPECT_EQ(pc.pixel(318, 10), 2);
}

// The bytes the program wrote to the mode-control port (a fresh machine has none).
std::vector<int> mode_control_writes(const pc::Machine& m) {
  return {m.mode_control_writes.begin(),
          m.mode_control_writes.begin() + static_cast<std::ptrdiff_t>(m.mode_control_write_count)};
}

TEST(Board, MissingSlideIsReported) {
  const auto dir = vt::temp_dir("no_slide");
  InProcess pc("", "10:00:00", dir);
  text_game(3, numbered_pairs(9));
  library::game_content().has_slide = true;
  library::game_content().slide_name = pc::Text("FARM.SLG");
  bool ok = true;
  ASSERT_EQ(pc.run([&] { ok = play::draw_slide_board(); }), -1);
  EXPECT_FALSE(ok);
  // The display went off for the loading and is on again.
  EXPECT_EQ(mode_control_writes(pc.machine()), (std::vector<int>{0x02, 0x0A}));
  EXPECT_EQ(vt::board::trim(pc.row(1)), "FARM.SLG: רזנלפ ךסמ םייק אל");
}

using vt::board::noise;
using vt::board::write_slide;

vt::FixtureGame slide_game() {
  vt::FixtureGame g = vt::board::numbered_game(25);
  g.pairs[0].second = " farm.SLG ";
  g.pairs[24].second = "23";  // cursor colour 2, line colour 3
  for (int i = 9; i < 25; ++i) g.pairs[static_cast<std::size_t>(i)].first.clear();
  return g;
}

// The slide tile whose interior (inside the two-pixel cursor ring) square k shows.
int tile_shown(const vt::board::Pixels& px, int n, int k) {
  int found = 0;
  for (int t = 1; t <= 25; ++t) {
    const int tx = 64 * ((t - 1) % 5);
    const int ty = 36 * ((t - 1) / 5);
    bool same = true;
    for (int dy = 3; dy <= 33 && same; ++dy)
      for (int dx = 3; dx <= 61 && same; ++dx)
        same = px(vt::board::left(n, k) + dx, vt::board::top(n, k) + dy) == noise(tx + dx, ty + dy);
    if (same) found = found == 0 ? t : -1;
  }
  return found;
}

TEST(Board, SlideTilesAreCutFromTheirPlaces) {
  for (int n = 3; n <= 5; ++n) {
    const auto dir = vt::board::game_dir("slide" + std::to_string(n), slide_game());
    write_slide(dir / "farm.slg");
    const vt::Run r = vt::run_vorur(vt::board::direct(dir, 6, false, n - 2), "");
    ASSERT_EQ(r.status, 3) << r.err;
    ASSERT_EQ(r.mode(), 4);
    // The slide's own colours stay for the game.
    EXPECT_EQ(r.dump["colour_select"].get<int>(), 0x11);
    std::set<int> tiles;
    const vt::board::Pixels px(r.dump);
    for (int k = 1; k <= n * n; ++k) {
      const int t = tile_shown(px, n, k);
      EXPECT_GE(t, 1) << "square " << k;
      tiles.insert(t);
      // Outlines in the line colour, over the tile.
      EXPECT_EQ(px(vt::board::left(n, k) + 20, vt::board::top(n, k)), 3);
      EXPECT_EQ(px(vt::board::left(n, k), vt::board::top(n, k) + 20), 3);
    }
    std::set<int> expected;
    for (int t = 1; t <= n * n; ++t) expected.insert(t);
    EXPECT_EQ(tiles, expected) << "a game of " << n << " uses tiles 1 to " << n * n;
    // The cursor in the game's cursor colour on square 1.
    EXPECT_EQ(px(vt::board::left(n, 1) + 1, vt::board::top(n, 1) + 18), 2);
    if (n == 5) {
      for (int y = 0; y <= 180; y += 7) EXPECT_EQ(px(319, y), 3) << y;
    }
  }
}

TEST(Board, SlideTileOfQuestionSevenInAThreeByThreeGame) {
  const auto dir = vt::temp_dir("slide_q7");
  write_slide(dir / "FARM.SLG");
  InProcess pc("", "10:00:00", dir);
  text_game(3, numbered_pairs(9));
  library::game_content().has_slide = true;
  library::game_content().slide_name = pc::Text("FARM.SLG");
  bool ok = false;
  ASSERT_EQ(pc.run([&] {
    play::reset_board();
    ok = play::draw_slide_board();
  }),
            -1);
  ASSERT_TRUE(ok);
  const int k = square_of_question(7);
  const int left = vt::board::left(3, k);
  const int top = vt::board::top(3, k);
  for (int dy = 1; dy <= 35; ++dy)
    for (int dx = 1; dx <= 63; ++dx)
      ASSERT_EQ(pc.pixel(left + dx, top + dy), noise(64 + dx, 36 + dy)) << dx << "," << dy;
  // Off while the slide is loaded and cut, on again before the board is drawn.
  EXPECT_EQ(mode_control_writes(pc.machine()), (std::vector<int>{0x02, 0x0A}));

  // Tiles of the slide's fifth column: the picture's last pixel column (319)
  // was set to 0 before the cut, so their last interior column is 0.
  for (int q : {5}) {
    const int kq = square_of_question(q);
    const int lq = vt::board::left(3, kq);
    const int tq = vt::board::top(3, kq);
    const int tile_top = 36 * ((q - 1) / 5);
    int noisy = 0;
    for (int dy = 1; dy <= 35; ++dy) {
      for (int dx = 1; dx <= 62; ++dx)
        ASSERT_EQ(pc.pixel(lq + dx, tq + dy), noise(256 + dx, tile_top + dy)) << dx << "," << dy;
      EXPECT_EQ(pc.pixel(lq + 63, tq + dy), 0) << "row " << dy;
      noisy += noise(319, tile_top + dy) != 0;
    }
    EXPECT_GT(noisy, 10) << "the slide's own column 319 is not blank";
  }
}

// --- the board built square by square ---------------------------------------------

struct BuildCase {
  int n;
  bool slide;
};

class BuildUp : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildUp, EachSquareIsFinishedBeforeItsWait) {
  const BuildCase& c = GetParam();
  const int n = c.n;
  const auto dir = vt::temp_dir("build_up" + std::to_string(n) + (c.slide ? "s" : "t"));
  if (c.slide) write_slide(dir / "FARM.SLG");
  InProcess pc("", "10:00:00", dir);
  text_game(n, numbered_pairs(25));
  shell::program_state().line_colour = 1;  // unlike the slide's noise everywhere
  library::GameContent& game = library::game_content();
  game.has_slide = c.slide;
  game.slide_name = pc::Text("FARM.SLG");
  play::board_state() = play::BoardState{};
  ASSERT_EQ(pc.run([] { play::reset_board(); }), -1);

  // The corner pixel (right, bottom) of square k's outline belongs to no
  // square drawn before it.
  auto corner = [n](int k) {
    const int x = std::min(vt::board::left(n, k) + 64, 319);
    return vt::play_setup::pixel_now(x, vt::board::top(n, k) + 36);
  };
  const play::BoardState& b = play::board_state();
  std::vector<std::uint32_t> waits;
  {
    vt::play_setup::DelayWatch watch(pc.host(), [&](std::uint32_t ms) {
      const int d = static_cast<int>(waits.size()) + 1;  // the square just drawn
      waits.push_back(ms);
      EXPECT_EQ(pc.machine().mode_control & 0x08, 0x08) << "the display is on at wait " << d;
      for (int k = 1; k <= n * n; ++k) {
        const int q = b.square_question[static_cast<std::size_t>(k)];
        const auto& image = b.answer_images[static_cast<std::size_t>(q)];
        if (k <= d) {
          EXPECT_EQ(corner(k), 1) << "square " << k << " at wait " << d;
        } else if (k == d + 1) {
          EXPECT_EQ(corner(k), 0) << "square " << k << " at wait " << d;
        }
        // A text game captures each square right after drawing it.
        if (!c.slide) {
          EXPECT_EQ(block_word(image, 2) != 0, k <= d) << k << " at wait " << d;
        }
      }
    });
    bool ok = true;
    ASSERT_EQ(pc.run([&] {
      if (c.slide)
        ok = play::draw_slide_board();
      else
        play::draw_text_board();
    }),
              -1);
    EXPECT_TRUE(ok);
  }
  ASSERT_EQ(waits.size(), static_cast<std::size_t>(n * n));
  const std::uint32_t wait = static_cast<std::uint32_t>((c.slide ? 200 : 240) - 30 * n);
  for (std::uint32_t ms : waits) EXPECT_EQ(ms, wait);
  EXPECT_EQ(pc.clock_ms(), 10u * 3600000u + static_cast<std::uint32_t>(n * n) * wait);

  // The stored pictures carry the outline: drawn on a blank screen, each
  // shows its top and left lines in the line colour.
  ASSERT_EQ(pc.run([&] { gfx::enter_graphics_mode(); }), -1);
  for (int q = 1; q <= n * n; ++q) {
    ASSERT_EQ(pc.run([&] {
      gfx::clear_window();
      gfx::draw_block(b.answer_images[static_cast<std::size_t>(q)], 0, 36);
    }),
              -1);
    for (int x = 0; x <= 63; ++x) EXPECT_EQ(pc.pixel(x, 0), 1) << "picture " << q << " x " << x;
    for (int y = 0; y <= 36; ++y) EXPECT_EQ(pc.pixel(0, y), 1) << "picture " << q << " y " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BuildUp,
                         ::testing::Values(BuildCase{3, false}, BuildCase{4, false},
                                           BuildCase{5, false}, BuildCase{3, true},
                                           BuildCase{4, true}, BuildCase{5, true}),
                         [](const ::testing::TestParamInfo<BuildCase>& p) {
                           return (p.param.slide ? "slide" : "text") + std::to_string(p.param.n);
                         });

}  // namespace
