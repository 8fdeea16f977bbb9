// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/turn.h"

#include "gfx/graphics.h"
#include "library/game_content.h"
#include "pc/activity.h"
#include "pc/console.h"
#include "pc/key_stroke.h"
#include "pc/random.h"
#include "play/board.h"
#include "play/board_geometry.h"
#include "play/end_screens.h"
#include "play/game_clock.h"
#include "play/play_state.h"
#include "play/vowels.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/pointer_input.h"
#include "ui/text_ops.h"

namespace play {

namespace {

constexpr std::uint8_t kFirstHebrewLetter = 0x80;  // alef
constexpr std::uint8_t kLastHebrewLetter = 0x9A;   // tav

// The cursor's column and row index from its position.
int cursor_column(const PlayState& st) {
  return (st.cursor_x - kCursorOriginX) / kSquareWidth;
}
int cursor_row(const PlayState& st) {
  return (st.cursor_y - kCursorOriginY) / kSquareHeight;
}
void place_cursor(PlayState& st, int c, int r) {
  st.cursor_x = static_cast<std::int16_t>(kCursorOriginX + kSquareWidth * c);
  st.cursor_y = static_cast<std::int16_t>(kCursorOriginY + kSquareHeight * r);
}

// Moves the cursor for a movement key (the value after negation); false for
// any other key. Straight moves wrap round the board; diagonal moves stop at
// its edges.
bool move_cursor(PlayState& st, int key, int n) {
  int c = cursor_column(st);
  int r = cursor_row(st);
  const int last = n - 1;
  switch (key) {
    case pc::kScanRight:
    case '6':
      c = c == last ? 0 : c + 1;
      break;
    case pc::kScanLeft:
    case '4':
      c = c == 0 ? last : c - 1;
      break;
    case pc::kScanUp:
    case '8':
      r = r == 0 ? last : r - 1;
      break;
    case pc::kScanDown:
    case '2':
      r = r == last ? 0 : r + 1;
      break;
    case pc::kScanHome:
    case '7':
      if (r != 0 && c != 0) --r, --c;
      break;
    case pc::kScanPgUp:
    case '9':
      if (r != 0 && c != last) --r, ++c;
      break;
    case pc::kScanEnd:
    case '1':
      if (r != last && c != 0) ++r, --c;
      break;
    case pc::kScanPgDn:
    case '3':
      if (r != last && c != last) ++r, ++c;
      break;
    case '5':  // stays
      break;
    default:
      return false;
  }
  place_cursor(st, c, r);
  return true;
}

// The board's squares (by number) and the footer's hints.
ui::ClickTargets board_targets(int n) {
  ui::ClickTargets t;
  for (int k = 1; k <= n * n; ++k)
    t.add_pixels(square_left(k), square_top(k), square_left(k) + kSquareWidth,
                 square_top(k) + kSquareHeight, k);
  add_footer_hints(t);
  t.secondary = true;
  return t;
}

bool line_covered(std::span<const std::int16_t, 26> covered, int first, int step, int n) {
  for (int m = 0; m < n; ++m) {
    if (covered[slot(first + m * step)] != 1) return false;
  }
  return true;
}

}  // namespace

bool has_hebrew_letter(const pc::Text& text) {
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] >= kFirstHebrewLetter && text[i] <= kLastHebrewLetter) return true;
  }
  return false;
}

void line_squares(int line_code, int n, int& first, int& step) {
  if (line_code >= 1 && line_code <= n) {
    first = (line_code - 1) * n + 1;
    step = 1;
  } else if (line_code > n && line_code <= 2 * n) {
    first = line_code - n;
    step = n;
  } else if (line_code == 2 * n + 1) {
    first = 1;
    step = n + 1;
  } else {
    first = n;
    step = n - 1;
  }
}

int pick_question() {
  const BoardState& b = board_state();
  const int n = shell::program_state().board_size;
  int q = 0;
  do {
    q = pc::random_below(n * n) + 1;
  } while (b.answered[slot(q)] != 0);
  return q;
}

void show_question(int q) {
  const library::GameContent& game = library::game_content();
  gfx::set_window(1, 181, 320, 200);
  gfx::clear_window();
  gfx::set_window(0, 0, 320, 200);
  pc::text_colour(1);
  pc::goto_xy(1, 24);

  const pc::Text& question = game.questions[entry(q)];
  pc::report_screen(pc::Screen::kQuestion, question);
  pc::Text line;
  if (has_hebrew_letter(question)) {
    // Right-aligned: the first typed character in column 40.
    line = ui::pad_text(' ', 40, ui::PadSide::kLeft, ui::reverse_text(question));
  } else if (game.has_slide) {
    line = ui::reverse_text(question);
    if (line.length() > 0 && line[0] == ' ') {
      line.erase(0);
      while (line.length() > 1 && line[0] == ' ') line.erase(0);
    }
  } else {
    line = ui::reverse_text(question);
  }
  pc::write_text(line);

  const pc::Text& codes = game.question_vowels[entry(q)];
  if (!codes.empty()) {
    pc::Text blanks;
    blanks.resize(12, ' ');
    draw_vowel_marks(40, 24, codes, 40, blanks);
  }
}

ChoiceOutcome choose_square() {
  const shell::ProgramState& ps = shell::program_state();
  PlayState& st = play_state();
  const GameClock& gc = game_clock();
  const int n = ps.board_size;

  draw_cursor(ps.board_origin_x + st.cursor_x, ps.board_origin_y + st.cursor_y, ps.cursor_colour);
  const ui::ClickTargets targets = board_targets(n);
  for (;;) {
    // The wait polls: the clock and its bar on every pass, then the keyboard
    // (which yields to the host while no key is there).
    // Once the limit is reached no key is taken, not even one that is waiting.
    update_clock();
    if (gc.time_up) return ChoiceOutcome::timed_out;
    tell_next_clock_change();
    if (!ui::input_waiting(targets)) continue;

    const ui::Input in = ui::read_input(targets);
    int key = in.key;
    if (in.kind == ui::Input::Kind::click) {
      if (in.target == ui::kEscapeHintTarget) {
        key = ui::kKeyEsc;
      } else if (in.target == ui::kHelpHintTarget) {
        key = ui::kKeyF1;
      } else {
        // A click on a square is Enter there: a click on another square
        // first moves the cursor, as the arrows would.
        if (in.target != square_at(st.cursor_x, st.cursor_y)) {
          restore_square(st.cursor_x, st.cursor_y);
          place_cursor(st, (in.target - 1) % n, (in.target - 1) / n);
          st.enter_count = 0;
          draw_cursor(ps.board_origin_x + st.cursor_x, ps.board_origin_y + st.cursor_y,
                      ps.cursor_colour);
        }
        key = ui::kKeyEnter;
      }
    } else if (in.kind != ui::Input::Kind::key) {
      key = ui::kKeyEsc;
    }
    // Kept (docs/quirks.md, Screens and keys): the fifth and every further
    // Enter in a row beeps, across turns.
    if (key == ui::kKeyEnter) {
      ++st.enter_count;
      if (st.enter_count > 4) pc::write_char(7);
    } else {
      st.enter_count = 0;
    }
    if (key == ui::kKeyEsc) return ChoiceOutcome::escape;
    if (key == ui::kKeyF1) return ChoiceOutcome::help;
    if (key < 0) key = -key;

    // Kept (docs/quirks.md, Screens and keys): the test is made on the value
    // after negation, so the capital letters that share scan codes with the
    // cursor keys (G H I K M O P Q) move the cursor too.
    PlayState moved = st;
    if (move_cursor(moved, key, n)) {
      restore_square(st.cursor_x, st.cursor_y);
      st.cursor_x = moved.cursor_x;
      st.cursor_y = moved.cursor_y;
      draw_cursor(ps.board_origin_x + st.cursor_x, ps.board_origin_y + st.cursor_y,
                  ps.cursor_colour);
    }
    if (key == ui::kKeyEnter) break;
  }
  restore_square(st.cursor_x, st.cursor_y);
  return ChoiceOutcome::chosen;
}

void judge_choice(int q) {
  const shell::ProgramState& ps = shell::program_state();
  PlayState& st = play_state();
  BoardState& b = board_state();
  const int n = ps.board_size;
  const int k = square_at(st.cursor_x, st.cursor_y);

  // Kept (docs/quirks.md, Screens and keys): a covered square is judged as
  // any other, so choosing one again is a wrong answer.
  if (b.square_question[slot(k)] == q) {
    cover_square(ps.board_origin_x + st.cursor_x, ps.board_origin_y + st.cursor_y);
    b.answered[slot(q)] = 1;
    b.covered[slot(k)] = 1;
    st.bingo = find_complete_line(st.complete_line);
    return;
  }
  if (!ps.flash_on_error) return;
  for (int m = 1; m <= n * n; ++m) {
    if (b.square_question[slot(m)] != q) continue;
    const int left = square_left(m);
    const int top = square_top(m);
    flash_square(left, top);
    gfx::draw_block(b.answer_images[slot(q)], left, top + kSquareHeight);
    return;
  }
}

bool find_complete_line(std::int16_t& line_code) {
  return complete_line(board_state().covered, shell::program_state().board_size, line_code);
}

bool complete_line(std::span<const std::int16_t, 26> covered, int n, std::int16_t& line_code) {
  if (n < 1 || n > kLargestBoard) return false;
  for (int f = 1; f < n * n; f += n) {
    if (line_covered(covered, f, 1, n)) {
      line_code = static_cast<std::int16_t>(f / n + 1);
      return true;
    }
  }
  for (int c = 1; c <= n; ++c) {
    if (line_covered(covered, c, n, n)) {
      line_code = static_cast<std::int16_t>(n + c);
      return true;
    }
  }
  if (line_covered(covered, 1, n + 1, n)) {
    line_code = static_cast<std::int16_t>(2 * n + 1);
    return true;
  }
  if (line_covered(covered, n, n - 1, n)) {
    line_code = static_cast<std::int16_t>(2 * n + 2);
    return true;
  }
  return false;
}

}  // namespace play
