// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/given_board.h"

#include <vector>

#include "gfx/graphics.h"
#include "library/game_content.h"
#include "pc/video.h"
#include "play/turn.h"
#include "state/program_state.h"

namespace play {

namespace {

constexpr std::uint8_t kColourSelectBackgroundBits = 0x1F;  // the colour and its intensity
constexpr std::uint8_t kColourSelectPaletteBit = 0x20;

// The centre of square k on the board, as the cursor's place.
int square_centre_x(int k, int n) {
  // Column (k - 1) % n, row (k - 1) / n. For n = 3, square 5 has its centre at (64 + 32 + 64, 36 +
  // 18 + 36) = (160, 90). The origin must already be set in the program state, and n must not be
  // 0.
  return shell::program_state().board_origin_x + kCursorOriginX + kSquareWidth * ((k - 1) % n);
}
int square_centre_y(int k, int n) {
  return shell::program_state().board_origin_y + kCursorOriginY + kSquareHeight * ((k - 1) / n);
}

}  // namespace

void draw_given_board(const GivenBoard& g) {
  shell::ProgramState& ps = shell::program_state();
  library::GameContent& game = library::game_content();
  // Any size outside 3 to 5 becomes 0, which makes the loops over n * n below do nothing.
  const int n = g.size >= 3 && g.size <= kLargestBoard ? g.size : 0;

  // Without a board the records still get a valid size, 5, with its origin at (0, 0).
  ps.board_size = static_cast<std::int16_t>(n == 0 ? kLargestBoard : n);
  ps.board_origin_x = static_cast<std::int16_t>(board_origin_x(ps.board_size));
  ps.board_origin_y = static_cast<std::int16_t>(board_origin_y(ps.board_size));
  ps.cursor_colour = g.cursor_colour;
  ps.line_colour = g.line_colour;
  ps.fill_colour = g.fill_colour;

  // Replaces the whole content, so nothing of a game loaded earlier remains.
  game = library::GameContent{};
  game.has_slide = g.slide;
  game.has_vowel_codes = g.vowel_codes;
  std::vector<std::int16_t> deal;
  // Square k is dealt question k, so answer k lands on square k.
  for (int k = 1; k <= n * n; ++k) {
    game.answers[entry(k)] = g.answers[entry(k)];
    game.answer_vowels[entry(k)] = g.answer_vowels[entry(k)];
    deal.push_back(static_cast<std::int16_t>(k));
  }
  // The question always goes into the first entry, whatever its number in the real game, to match
  // show_question(1) below.
  game.questions[entry(1)] = g.question;
  game.question_vowels[entry(1)] = g.question_vowels;
  // Clears the covered marks, so it must come before the loop that sets them.
  deal_board(deal);

  if (n == 0) {
    gfx::enter_graphics_mode();
    gfx::set_palette(2);
  } else if (g.slide) {
    gfx::enter_graphics_mode();
    pc::bios_colour_select(pc::kSetPaletteSet, (g.colour_select & kColourSelectPaletteBit) ? 1 : 0);
    pc::bios_colour_select(pc::kSetBackground, g.colour_select & kColourSelectBackgroundBits);
    BoardState& b = board_state();
    // Tiles count from 0 and answer_images from 1. They must be in place before
    // draw_slide_squares, which draws from them.
    for (int k = 1; k <= n * n; ++k) b.answer_images[slot(k)] = g.tiles[entry(k)];
    draw_slide_squares();
  } else {
    draw_text_board();
  }

  // Runs after the squares are drawn, or they would paint over the covers.
  for (int k = 1; k <= n * n; ++k) {
    if (!g.covered[entry(k)]) continue;
    board_state().covered[slot(k)] = 1;
    cover_square(square_centre_x(k, n), square_centre_y(k, n));
  }
  if (n > 0 && g.cursor >= 1 && g.cursor <= n * n)
    draw_cursor(square_centre_x(g.cursor, n), square_centre_y(g.cursor, n), ps.cursor_colour);
  if (n > 0 && g.flash >= 1 && g.flash <= n * n)
    draw_flash_outline(square_left(g.flash), square_top(g.flash), g.flash_colour);
  // An empty question leaves the question line untouched, not cleared.
  if (!g.question.empty()) show_question(1);
}

}  // namespace play
