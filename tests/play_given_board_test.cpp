// SPDX-License-Identifier: GPL-3.0-or-later
// A given board (what a class pupil's page draws) against the player's own
// board of the same deal (vorur --headless --deal): the same pixels and
// colours, for a text game and a picture game; and --deal's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "class_disk.h"
#include "pc/cga.h"
#include "pc/video.h"
#include "play/board_geometry.h"
#include "play/given_board.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

// Past the title and the help screen, once the board is drawn.
constexpr const char* kToTheBoard = "Enter wait=3 Enter wait=10";

// The given board of a deal of the game's pairs (question numbers), as a
// pupil's page gets it.
play::GivenBoard given(const vclass::ClassGame& g, const std::vector<int>& deal, int n) {
  play::GivenBoard b;
  b.size = n;
  b.slide = g.slide;
  b.vowel_codes = g.vowel_codes;
  b.colour_select = g.colour_select;
  b.cursor_colour = g.cursor_colour;
  b.line_colour = g.line_colour;
  b.fill_colour = g.fill_colour;
  b.cursor = 1;  // where the game's cursor starts
  for (std::size_t k = 0; k < deal.size(); ++k) {
    const auto& pair = *std::find_if(g.pairs.begin(), g.pairs.end(),
                                     [&](const auto& p) { return p.number == deal[k]; });
    b.answers[k] = pair.answer;
    b.answer_vowels[k] = pair.answer_vowels;
    b.tiles[k] = pair.tile;
  }
  return b;
}

TEST(GivenBoard, EqualsThePlayersBoardOfTheSameDeal) {
  vclass::ClassDisk disk;
  std::string error;
  ASSERT_TRUE(vclass::read_class_disk(VORUR_SAMPLE_GAMES, disk, error)) << error;
  bool picture = false, text = false;
  for (std::size_t place = 0; place < disk.games.size(); ++place) {
    const vclass::ClassGame& g = disk.games[place];
    if ((g.slide && picture) || (!g.slide && text)) continue;
    (g.slide ? picture : text) = true;
    const int n = g.boards().front();
    // The last pairs of the board first: a deal unlike the random one.
    std::vector<int> deal;
    for (int q = n * n; q >= 1; --q) deal.push_back(q);
    std::string deal_text;
    for (int q : deal) deal_text += (deal_text.empty() ? "" : ",") + std::to_string(q);
    const vt::Run native =
        vt::run_vorur({"--dir", VORUR_SAMPLE_GAMES, "--deal", deal_text, std::to_string(place + 1),
                       "6", "y", std::to_string(n - 2)},
                      kToTheBoard);
    ASSERT_EQ(native.status, 3) << native.err;

    vt::InProcess pc;
    ASSERT_EQ(pc.run([&] { play::draw_given_board(given(g, deal, n)); }), -1);
    const int ox = play::board_origin_x(n), oy = play::board_origin_y(n);
    const std::vector<std::uint8_t> video = native.video();
    int differ = 0;
    for (int y = oy; y < oy + n * play::kSquareHeight; ++y) {
      for (int x = ox; x < std::min(320, ox + n * play::kSquareWidth + 1); ++x) {
        const int theirs = (video[pc::pixel_offset(x, y)] >> pc::pixel_shift(x)) & 3;
        differ += theirs != pc.pixel(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0) << g.name << (g.slide ? " (picture)" : " (text)");
    EXPECT_EQ(native.dump["colour_select"], pc.dump()["colour_select"]) << g.name;
  }
  EXPECT_TRUE(picture && text) << "the sample library has a text game and a picture game";
}

TEST(GivenBoard, FlashAndCoverAsTheGameDrawsThem) {
  vclass::ClassDisk disk;
  std::string error;
  ASSERT_TRUE(vclass::read_class_disk(VORUR_SAMPLE_GAMES, disk, error)) << error;
  const auto& g =
      *std::find_if(disk.games.begin(), disk.games.end(), [](const auto& x) { return !x.slide; });
  play::GivenBoard b = given(g, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3);
  b.covered[4] = true;
  b.flash = 9;
  b.flash_colour = 2;
  vt::InProcess pc;
  pc.run([&] { play::draw_given_board(b); });
  const int ox = play::board_origin_x(3), oy = play::board_origin_y(3);
  // Square 5, covered, is filled with the fill colour; square 9's inner
  // outline shows the flash's colour.
  EXPECT_EQ(pc.pixel(ox + 64 + 32, oy + 36 + 18), g.fill_colour);
  EXPECT_EQ(pc.pixel(ox + 2 * 64 + 1, oy + 2 * 36 + 10), 2);
}

TEST(DealOption, RefusesWhatIsNotAWholeBoard) {
  for (const char* bad : {"1,2,3", "1,2,3,4,5,6,7,8,8", "0,1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8,26",
                          "1,2,3,4,5,6,7,8,x", ""}) {
    const vt::Run r = vt::run_vorur({"--deal", bad}, "");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--deal"), std::string::npos) << bad << ": " << r.err;
  }
  const vt::Run window = vt::run_vorur_plain({"--deal", "1,2,3,4,5,6,7,8,9"});
  EXPECT_EQ(window.status, 2);
}

TEST(DealOption, ABoardOfAnotherSizeKeepsTheRandomDeal) {
  // A deal of 9 on a game of 25 squares: the random deal, as without it.
  const vt::Run with = vt::run_vorur(
      {"--dir", VORUR_SAMPLE_GAMES, "--deal", "1,2,3,4,5,6,7,8,9", "1", "6", "y", "3"},
      kToTheBoard);
  const vt::Run without =
      vt::run_vorur({"--dir", VORUR_SAMPLE_GAMES, "1", "6", "y", "3"}, kToTheBoard);
  EXPECT_EQ(with.video(), without.video());
}

}  // namespace
