// SPDX-License-Identifier: GPL-3.0-or-later
// The screens around the turns: the footer, F1 help over the splash picture,
// the leave panel with its keys and its exact restore, the line flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gfx/graphics.h"
#include "gfx/screen_image.h"
#include "pc/machine.h"
#include "play/end_screens.h"
#include "support/in_process.h"
#include "support/play_board.h"
#include "support/play_in_process.h"

namespace {

using namespace vt::board;

const std::string kFooter = "םויסל -ESC  הרזעל -F1";

bool same_board(const Pixels& a, const Pixels& b) {
  for (int y = 0; y <= 180; ++y)
    for (int x = 0; x < 320; ++x)
      if (a(x, y) != b(x, y)) return false;
  return true;
}

// --- the footer -----------------------------------------------------------------

TEST(Screens, FooterOnlyBelowFiveByFive) {
  const auto dir = game_dir("footer", numbered_game(25));
  for (int size = 1; size <= 3; ++size)
    for (int time : {1, 6}) {
      const vt::Run r = vt::run_vorur(direct(dir, time, false, size), "");
      ASSERT_EQ(r.status, 3);
      const Pixels px(r.dump);
      if (size < 3) {
        EXPECT_EQ(cells_at(r.dump, 1, 1, 21), kFooter);
        // Text colour 5: the glyphs in pixel value 1.
        int lit = 0;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 168; ++x)
            if (px(x, y) != 0) {
              ++lit;
              EXPECT_EQ(px(x, y), 1) << x << "," << y;
            }
        EXPECT_GT(lit, 50);
      } else {
        EXPECT_EQ(r.row(1).find("ESC"), std::string::npos);
      }
      // The frame of the time bar only with a limit and below 5 x 5.
      const bool frame = size < 3 && time < 6;
      EXPECT_EQ(px(248, 5) == 3 && px(310, 5) == 3 && px(280, 1) == 3, frame)
          << "size " << size << " time " << time;
    }
}

// --- help ---------------------------------------------------------------------------

void write_image(const std::filesystem::path& file, std::uint16_t mode, std::uint16_t palette,
                 std::uint16_t background, std::uint8_t fill) {
  std::vector<std::uint8_t> video(pc::kVideoBytes, fill);
  gfx::ScreenImageHeader h;
  h.video_mode = mode;
  h.palette_code = palette;
  h.background = background;
  vt::write_screen_image(file, h, video);
}

TEST(Screens, HelpWithoutASplashChangesNothing) {
  const auto dir = game_dir("help_none", numbered_game(16));
  const auto before = vt::temp_dir("help_none_dumps") / "before.json";
  const vt::Run r =
      vt::run_vorur(direct(dir, 6, false, 2), "Right dump=" + before.string() + " F1");
  ASSERT_EQ(r.status, 3);
  const nlohmann::json b = vt::read_dump(before);
  EXPECT_TRUE(same_board(Pixels(b), Pixels(r.dump)));
  EXPECT_EQ(r.dump["colour_select"], b["colour_select"]);
  EXPECT_EQ(r.mode(), 4);
  EXPECT_TRUE(cursor_in(r.dump, 4, 2));
  EXPECT_GT(question_number(r.dump), 0);
}

struct HelpCase {
  std::string name;
  bool slide;
  std::uint16_t splash_mode, splash_palette, splash_background;
  int game_colour_select;
};

class Help : public ::testing::TestWithParam<HelpCase> {};

TEST_P(Help, ShowsTheSplashAndRestoresTheGame) {
  const HelpCase& c = GetParam();
  vt::FixtureGame g = numbered_game(25);
  if (c.slide) {
    g.pairs[0].second = "PIC.SLG";
    g.pairs[24].second = "13";  // cursor colour 1, line colour 3
  }
  const auto dir = game_dir("help_" + c.name, g);
  // The slide's background 13: all four bits of it come back after help.
  if (c.slide) write_image(dir / "PIC.SLG", 4, 3, 13, 0x1B);
  write_image(dir / "Vorur.slb", c.splash_mode, c.splash_palette, c.splash_background, 0x6C);
  const auto dumps = vt::temp_dir("help_dumps_" + c.name);
  // The first key ends the splash that direct mode shows before the game.
  const std::string keys = "Enter Down dump=" + (dumps / "before.json").string() +
                           " F1 dump=" + (dumps / "help.json").string() + " Enter";
  const vt::Run r = vt::run_vorur(direct(dir, 6, false, 2), keys);
  ASSERT_EQ(r.status, 3) << r.err;
  const nlohmann::json before = vt::read_dump(dumps / "before.json");
  const nlohmann::json help = vt::read_dump(dumps / "help.json");
  EXPECT_EQ(before["colour_select"].get<int>(), c.game_colour_select);
  // The help screen is the splash picture, in its own mode.
  EXPECT_EQ(help["mode"].get<int>(), c.splash_mode);
  const auto help_video = vt::dump_video(help);
  EXPECT_EQ(help_video[100], 0x6C);
  EXPECT_EQ(help_video[9000], 0x6C);
  // After a key: graphics mode, the game's palette and background, the board as it was.
  EXPECT_EQ(r.mode(), 4);
  EXPECT_EQ(r.dump["colour_select"].get<int>(), c.game_colour_select);
  EXPECT_TRUE(same_board(Pixels(before), Pixels(r.dump)));
  EXPECT_TRUE(cursor_in(Pixels(r.dump), 4, 5));
  // The next turn writes its question on the graphics screen again.
  EXPECT_GT(question_number(r.dump), 0);
  EXPECT_EQ(lit_colours(Pixels(r.dump), 1, 24, 40), std::set<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Splashes, Help,
                         ::testing::Values(HelpCase{"text_game", false, 4, 2, 4, 0x10},
                                           HelpCase{"text_splash", false, 3, 1, 1, 0x10},
                                           HelpCase{"slide_game", true, 4, 0, 0, 0x3D}),
                         [](const ::testing::TestParamInfo<HelpCase>& p) { return p.param.name; });

// --- the leave panel ---------------------------------------------------------------

struct LeaveCase {
  std::string keys;
  bool leaves;
};

class LeavePanel : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavePanel, KeysChooseAndClose) {
  static const auto dir = game_dir("leave_keys", numbered_game(16));
  const vt::Run r = vt::run_vorur(direct(dir, 6, false, 2), GetParam().keys);
  if (GetParam().leaves) {
    // Yes: the game ends at once, without an ending and without a key.
    EXPECT_EQ(r.status, 0) << GetParam().keys;
    EXPECT_EQ(r.mode(), 3);
    EXPECT_EQ(r.beeps(), 0);
  } else {
    // No: the next question, the cursor where it was, the panel gone.
    ASSERT_EQ(r.status, 3) << GetParam().keys;
    EXPECT_EQ(r.mode(), 4);
    EXPECT_TRUE(cursor_in(r.dump, 4, 1)) << GetParam().keys;
    EXPECT_EQ(r.row(11).find("קחשמה"), std::string::npos) << GetParam().keys;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LeavePanel,
    ::testing::Values(LeaveCase{"Esc y", true}, LeaveCase{"Esc f", true}, LeaveCase{"Esc Y", true},
                      LeaveCase{"Esc F", true}, LeaveCase{"Esc n", false},
                      LeaveCase{"Esc k", false}, LeaveCase{"Esc N", false},
                      LeaveCase{"Esc K", false}, LeaveCase{"Esc Left Enter", true},
                      LeaveCase{"Esc Right Enter", true}, LeaveCase{"Esc 4 Enter", true},
                      LeaveCase{"Esc 6 6 Enter", false}, LeaveCase{"Esc Enter", false},
                      LeaveCase{"Esc Esc", false}, LeaveCase{"Esc Left Esc", false},
                      LeaveCase{"Esc Left x 2 Enter", true}, LeaveCase{"Esc Left n", false},
                      LeaveCase{"Esc Right Left y", true},
                      // An extended key whose code's low byte is one of the letters
                      // closes the panel too, but chooses nothing: Shift-F11 (-135,
                      // low byte "y") and Ctrl-Ins (-146, low byte "n").
                      LeaveCase{"Esc scan=135", false}, LeaveCase{"Esc Left scan=135", true},
                      LeaveCase{"Esc Left scan=146", true}, LeaveCase{"Esc scan=146", false}));

TEST(Screens, LeavePanelIsDrawnAndItsBoxMoves) {
  const auto dir = game_dir("leave_panel", numbered_game(16));
  const auto dumps = vt::temp_dir("leave_panel_dumps");
  const vt::Run r = vt::run_vorur(direct(dir, 6, false, 2),
                                  "Esc dump=" + (dumps / "open.json").string() + " Left");
  ASSERT_EQ(r.status, 3);
  const nlohmann::json open = vt::read_dump(dumps / "open.json");
  // The cursor stays drawn under the panel's question (square 1 lies outside it).
  EXPECT_TRUE(cursor_in(open, 4, 1));
  EXPECT_EQ(
      cells_at(open, 10, 8, 26), "┌" + [] {
        std::string s;
        for (int i = 0; i < 24; ++i) s += "─";
        return s;
      }() + "┐");
  EXPECT_EQ(cells_at(open, 11, 8, 1), "│");
  EXPECT_EQ(cells_at(open, 13, 33, 1), "│");
  EXPECT_EQ(cells_at(open, 14, 8, 1), "└");
  EXPECT_EQ(cells_at(open, 14, 33, 1), "┘");
  EXPECT_EQ(cells_at(open, 11, 12, 19), " ? קחשמה חולמ תאצל ");
  EXPECT_EQ(cells_at(open, 13, 17, 2), "אל");
  EXPECT_EQ(cells_at(open, 13, 22, 2), "ןכ");
  // Box around "no" from (124, 94) to (150, 106) in colour 1.
  const Pixels po(open);
  for (int x = 124; x <= 150; ++x) {
    EXPECT_EQ(po(x, 94), 1) << x;
    EXPECT_EQ(po(x, 106), 1) << x;
  }
  for (int y = 94; y <= 106; ++y) {
    EXPECT_EQ(po(124, y), 1) << y;
    EXPECT_EQ(po(150, y), 1) << y;
    EXPECT_EQ(po(164, y), 0) << y;
  }
  // The frame's glyphs in colour 3, the texts in colour 2, cleared around them.
  // Board outlines inside the panel's rectangle are cleared, those outside stay.
  EXPECT_EQ(po(96, 71), 0);
  EXPECT_EQ(po(224, 112), 0);
  EXPECT_EQ(po(96, 69), 3);
  EXPECT_EQ(po(224, 113), 3);
  bool text_in_2 = false;
  for (int x = 136; x < 152; ++x)
    for (int y = 96; y < 104; ++y) text_in_2 = text_in_2 || po(x, y) == 2;
  EXPECT_TRUE(text_in_2);
  // Left: the box goes to "yes", from (164, 94) to (190, 106).
  const Pixels pm(r.dump);
  for (int y = 94; y <= 106; ++y) {
    EXPECT_EQ(pm(164, y), 1) << y;
    EXPECT_EQ(pm(190, y), 1) << y;
    EXPECT_EQ(pm(124, y), 0) << y;
  }
}

TEST(Screens, LeavePanelRestoresTheBoardExactly) {
  for (int size : {1, 2, 3}) {
    const auto dir = game_dir("leave_restore" + std::to_string(size), numbered_game(25));
    const auto before = vt::temp_dir("leave_restore_dumps" + std::to_string(size)) / "b.json";
    const vt::Run r = vt::run_vorur(direct(dir, 6, false, size),
                                    "Down Right dump=" + before.string() + " Esc Left Left n");
    ASSERT_EQ(r.status, 3);
    EXPECT_TRUE(same_board(Pixels(vt::read_dump(before)), Pixels(r.dump))) << "size " << size;
  }
}

TEST(Screens, LeavePanelClearsExactlyItsRectangleOverASlide) {
  // Every pixel of a slide board is busy, so the panel's edges show to the pixel.
  vt::FixtureGame g = numbered_game(25);
  g.pairs[0].second = "NOISE.SLG";
  g.pairs[24].second = "13";
  const auto dir = game_dir("leave_slide", g);
  write_slide(dir / "NOISE.SLG");
  const auto dumps = vt::temp_dir("leave_slide_dumps");
  const vt::Run r = vt::run_vorur(direct(dir, 6, false, 2),
                                  "Right dump=" + (dumps / "before.json").string() +
                                      " Esc dump=" + (dumps / "open.json").string() + " n");
  ASSERT_EQ(r.status, 3) << r.err;
  const Pixels before(vt::read_dump(dumps / "before.json"));
  const Pixels open(vt::read_dump(dumps / "open.json"));
  int busy = 0;
  for (int y = 69; y <= 113; ++y)
    for (int x = 54; x <= 266; ++x) {
      const bool outside = x == 54 || x == 266 || y == 69 || y == 113;
      // Inside the rectangle (55, 70)-(265, 112), beyond the frame's text
      // cells (56, 72)-(263, 111), everything is cleared.
      const bool margin = !outside && (x < 56 || x > 263 || y < 72 || y > 111);
      if (outside) {
        ASSERT_EQ(open(x, y), before(x, y)) << x << "," << y;
        busy += before(x, y) != 0;
      } else if (margin) {
        ASSERT_EQ(open(x, y), 0) << x << "," << y;
      }
    }
  EXPECT_GT(busy, 100) << "the board around the panel is not blank";
  // Row 12 inside the frame holds nothing but the choice box's lines.
  EXPECT_EQ(lit_colours(open, 9, 12, 7), std::set<int>{});
  EXPECT_EQ(lit_colours(open, 20, 12, 13), std::set<int>{});
  EXPECT_EQ(lit_colours(open, 8, 12, 1), std::set<int>{3});  // the frame's side
  // No: the board as it was.
  EXPECT_TRUE(same_board(before, Pixels(r.dump)));
}

// --- the bingo line flash ---------------------------------------------------------------

TEST(Screens, CompleteLineFlashEndsInTheFillColour) {
  vt::InProcess pc;
  vt::play_setup::text_game(4, vt::play_setup::numbered_pairs(16));
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
  }),
            -1);
  const std::uint32_t start = pc.clock_ms();
  ASSERT_EQ(pc.run([] { play::flash_complete_line(10); }), -1);
  // Squares 4, 7, 10 and 13, three flashes of 10 ms each.
  EXPECT_EQ(pc.clock_ms() - start, 4u * 30u);
  for (int k = 1; k <= 16; ++k) {
    const bool on_line = k == 4 || k == 7 || k == 10 || k == 13;
    const int l = left(4, k), t = top(4, k);
    EXPECT_EQ(pc.pixel(l + 1, t + 1) == 2 && pc.pixel(l + 63, t + 35) == 2, on_line) << k;
    EXPECT_EQ(pc.pixel(l, t + 10), 3) << "outline of square " << k;
  }
}

// The colour of square k's whole interior, or -1 when it is not of one colour.
int interior_colour(int n, int k) {
  const int l = left(n, k), t = top(n, k);
  const int c = vt::play_setup::pixel_now(l + 1, t + 1);
  for (int y = t + 1; y <= t + 35; ++y)
    for (int x = l + 1; x <= l + 63 && x < 320; ++x)
      if (vt::play_setup::pixel_now(x, y) != c) return -1;
  return c;
}

struct FlashCase {
  int n, line_code, fill;
  std::vector<int> squares;  // in the order they flash
};

class LineFlash : public ::testing::TestWithParam<FlashCase> {};

TEST_P(LineFlash, RunsSquareBySquareFromTheFirst) {
  const FlashCase& c = GetParam();
  vt::InProcess pc;
  vt::play_setup::text_game(c.n, vt::play_setup::numbered_pairs(c.n * c.n));
  shell::program_state().fill_colour = static_cast<std::int16_t>(c.fill);
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
  }),
            -1);
  // At every wait: the wait's length and the interior colour of every square.
  std::vector<std::pair<std::uint32_t, std::vector<int>>> seen;
  {
    vt::play_setup::DelayWatch watch(pc.host(), [&](std::uint32_t ms) {
      std::vector<int> colours;
      for (int k = 1; k <= c.n * c.n; ++k) colours.push_back(interior_colour(c.n, k));
      seen.emplace_back(ms, colours);
    });
    ASSERT_EQ(pc.run([&] { play::flash_complete_line(c.line_code); }), -1);
  }
  ASSERT_EQ(seen.size(), 3 * c.squares.size());
  for (std::size_t d = 0; d < seen.size(); ++d) {
    const std::size_t m = d / 3;
    EXPECT_EQ(seen[d].first, 10u) << "wait " << d;
    for (int k = 1; k <= c.n * c.n; ++k) {
      const auto at = std::find(c.squares.begin(), c.squares.end(), k);
      const std::size_t place = static_cast<std::size_t>(at - c.squares.begin());
      int want = -1;  // not flashed yet: the answer still shows
      if (at != c.squares.end() && place < m) want = c.fill;
      if (at != c.squares.end() && place == m) want = static_cast<int>(d % 3) + 1;
      EXPECT_EQ(seen[d].second[static_cast<std::size_t>(k - 1)], want)
          << "wait " << d << ", square " << k;
    }
  }
  for (int k : c.squares) EXPECT_EQ(interior_colour(c.n, k), c.fill) << "square " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineFlash,
    ::testing::Values(FlashCase{4, 10, 2, {4, 7, 10, 13}},  // the other diagonal
                      FlashCase{4, 9, 3, {1, 6, 11, 16}}, FlashCase{3, 2, 3, {4, 5, 6}},
                      FlashCase{3, 8, 2, {3, 5, 7}}, FlashCase{5, 8, 2, {3, 8, 13, 18, 23}},
                      FlashCase{5, 5, 3, {21, 22, 23, 24, 25}}),
    [](const ::testing::TestParamInfo<FlashCase>& p) {
      return "n" + std::to_string(p.param.n) + "_line" + std::to_string(p.param.line_code);
    });

TEST(Screens, BingoEndingWritesItsMessageAndChangesThePaletteBeforeTheFlash) {
  vt::InProcess pc;
  vt::play_setup::text_game(4, vt::play_setup::numbered_pairs(16), 6);
  std::vector<std::string> row23, row25;
  std::vector<int> palette_bits;
  int status = 0;
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
    play::start_clock();
  }),
            -1);
  {
    vt::play_setup::DelayWatch watch(pc.host(), [&](std::uint32_t) {
      row23.push_back(pc.row(23));
      row25.push_back(pc.row(25));
      palette_bits.push_back(pc.machine().colour_select & 0x30);
    });
    play::play_state().bingo = true;
    play::play_state().complete_line = 10;
    status = pc.run([] { play::show_game_end(); });
  }
  EXPECT_EQ(status, 3);  // waits for a key after the flash
  ASSERT_EQ(row23.size(), 12u);
  for (std::size_t d = 0; d < row23.size(); ++d) {
    EXPECT_EQ(palette_bits[d], 0x30) << "wait " << d;
    EXPECT_NE(row23[d].find("ןמזב וגניב !דובכה לכ"), std::string::npos) << "wait " << d;
    // The continue prompt follows the flash.
    EXPECT_EQ(row25[d].find(kAnyKey), std::string::npos) << "wait " << d;
  }
  EXPECT_EQ(pc.row(25).substr(0, 1 + kAnyKey.size()), " " + kAnyKey);
  EXPECT_EQ(pc.beeps(), 1u);
}

}  // namespace
