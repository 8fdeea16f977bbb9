// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/board.h"

#include "gfx/screen_image.h"
#include "library/game_content.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "pc/random.h"
#include "pc/video.h"
#include "play/board_geometry.h"
#include "play/vowels.h"
#include "state/program_state.h"

namespace play {

namespace {

// Deals questions to the squares of a board, paints an answer in each and repaints single squares
// later. reset_board or deal_board fills square_question; draw_text_board or draw_slide_board then
// draws the squares and captures each picture in answer_images under its question number, not its
// square number. restore_square goes from cursor to square to question to picture, so it needs
// both steps done first. Board size and origin are read from program_state at each call and have
// to stay the same from dealing to repainting.
constexpr pc::Text kNoSlide = pc::cp862(": רזנלפ ךסמ םייק אל");

// Text layout of the answers: first text column b and first text row t(i) of
// each board row, by board size.
struct TextLayout {
  int first_column;
  int rows[5];
};
constexpr TextLayout kLayout3{10, {6, 11, 15, 0, 0}};
constexpr TextLayout kLayout4{6, {4, 8, 13, 17, 0}};
constexpr TextLayout kLayout5{2, {2, 6, 11, 15, 20}};

// Sizes below 3 share the layout of 3 and sizes above 5 that of 5. The zero rows are padding the
// drawing loop does not reach, as it stops at row n.
const TextLayout& text_layout(int n) {
  if (n <= 3) return kLayout3;
  if (n == 4) return kLayout4;
  return kLayout5;
}

int board_n() {
  return shell::program_state().board_size;
}

}  // namespace

BoardState& board_state() {
  static BoardState board;
  return board;
}

namespace {
std::vector<std::int16_t>& given_deal() {
  static std::vector<std::int16_t> deal;
  return deal;
}
}  // namespace

// The deal is copied and stays in force for later resets until replaced. reset_board uses it only
// when its length is exactly n * n, so an empty list brings back random dealing.
void set_given_deal(const std::vector<std::int16_t>& questions) {
  given_deal() = questions;
}

void deal_board(std::span<const std::int16_t> questions) {
  BoardState& b = board_state();
  for (int k = 1; k <= kSquares; ++k) {
    b.square_question[slot(k)] = 0;
    b.covered[slot(k)] = 0;
    b.answered[slot(k)] = 0;
  }
  // Surplus questions are ignored, and squares without one keep question 0.
  for (std::size_t i = 0; i < questions.size() && i < static_cast<std::size_t>(kSquares); ++i)
    b.square_question[slot(static_cast<int>(i) + 1)] = questions[i];
}

// Cursor positions are relative to the board's origin. Whole-number division gives 0-based rows
// and columns: on a board of 4, one row down and two columns right is 1 * 4 + 2 + 1 = square 7.
// square_left and square_top undo this: (7 - 1) % 4 = 2 and (7 - 1) / 4 = 1.
int square_at(int cursor_x, int cursor_y) {
  const int n = board_n();
  return (cursor_y - kCursorOriginY) / kSquareHeight * n +
         (cursor_x - kCursorOriginX) / kSquareWidth + 1;
}

int square_left(int k) {
  const int n = board_n();
  return shell::program_state().board_origin_x + kSquareWidth * ((k - 1) % n);
}

int square_top(int k) {
  const int n = board_n();
  return shell::program_state().board_origin_y + kSquareHeight * ((k - 1) / n);
}

void reset_board() {
  BoardState& b = board_state();
  for (int k = 1; k <= kSquares; ++k) {
    b.square_question[slot(k)] = 0;
    b.covered[slot(k)] = 0;
    b.answered[slot(k)] = 0;
  }
  pc::randomize();
  const int n = board_n();
  const int squares = n * n;
  if (given_deal().size() == static_cast<std::size_t>(squares)) {
    deal_board(given_deal());
    return;
  }
  int dealt = 0;
  // Question 0 marks a free square. A draw that hits a taken square is simply repeated, so
  // questions 1 to n * n each land on exactly one square.
  while (dealt < squares) {
    const int k = pc::random_below(squares) + 1;
    if (b.square_question[slot(k)] == 0) {
      ++dealt;
      b.square_question[slot(k)] = static_cast<std::int16_t>(dealt);
    }
  }
}

void draw_text_board() {
  const shell::ProgramState& ps = shell::program_state();
  const library::GameContent& game = library::game_content();
  BoardState& b = board_state();
  const int n = board_n();
  const TextLayout& layout = text_layout(n);

  gfx::enter_graphics_mode();
  gfx::set_palette(2);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const int left = ps.board_origin_x + kSquareWidth * (j - 1);
      const int top = ps.board_origin_y + kSquareHeight * (i - 1);
      draw_square_outline(left, top, left + kSquareWidth, top + kSquareHeight, ps.line_colour);

      const int q = b.square_question[slot((i - 1) * n + j)];
      const pc::Text& answer = game.answers[entry(q)];
      pc::Text field;
      // Longer answers are cut to 12 characters and shorter ones padded with blanks, so both lines
      // of six are always written in full.
      for (int p = 1; p <= 12; ++p) field.push_back(p <= answer.length() ? answer[p - 1] : ' ');

      // The first typed character ends rightmost in each line of six.
      const int column = layout.first_column + 8 * (j - 1);
      // The second line goes two rows lower. On a board of 5 the columns start at 2, 10, 18, 26
      // and 34, so the last field ends in column 39.
      const int row = layout.rows[i - 1];
      pc::text_colour(15);
      pc::goto_xy(column, row);
      for (int p = 6; p >= 1; --p) pc::write_char(field[p - 1]);
      pc::goto_xy(column, row + 2);
      for (int p = 12; p >= 7; --p) pc::write_char(field[p - 1]);

      if (game.has_vowel_codes) {
        // column + 5 is the cell of the field's first character, since each line is written in
        // reverse.
        draw_vowel_marks(column + 5, row, game.answer_vowels[entry(q)], 12, field);
      }
      // Captured last, so that the stored picture holds the outline, text and vowel marks
      // together.
      gfx::capture_block(b.answer_images[slot(q)], left, top, left + kSquareWidth,
                         top + kSquareHeight);
      // Larger boards pause less per square: 150 ms for a size of 3, 90 ms for 5.
      pc::delay_ms(static_cast<std::uint32_t>(240 - 30 * n));
    }
  }
}

bool draw_slide_board() {
  const shell::ProgramState& ps = shell::program_state();
  const library::GameContent& game = library::game_content();

  gfx::enter_graphics_mode();
  // The display is off while the slide is loaded and cut.
  pc::port_out(pc::kModeControlPort, pc::kModeGraphics);
  pc::Text name = ps.data_dir;
  name.append(game.slide_name);
  bool ok = false;
  gfx::load_screen_image(name, ok);
  if (!ok) {
    // The display comes back on before the message, which would otherwise be written unseen.
    pc::port_out(pc::kModeControlPort, pc::video_mode(4).mode_control);
    pc::write_text(game.slide_name);
    pc::write_text(kNoSlide);
    return false;
  }
  cut_slide_tiles();
  // The slide is wiped before the display is switched on, so the whole picture is not shown ahead
  // of its tiles.
  gfx::clear_window();
  pc::port_out(pc::kModeControlPort, pc::video_mode(4).mode_control);
  draw_slide_squares();
  return true;
}

void cut_slide_tiles() {
  BoardState& b = board_state();
  gfx::draw_line(kBoardRightEdge, 0, kBoardRightEdge, kBoardBottomEdge, 0);
  // Tiles are numbered along the rows of the largest grid whatever the board size in play, so
  // question q shows the same part of the slide on every board.
  for (int r = 1; r <= kLargestBoard; ++r) {
    for (int c = 1; c <= kLargestBoard; ++c) {
      const int x = kSquareWidth * (c - 1);
      const int y = kSquareHeight * (r - 1);
      gfx::capture_block(b.answer_images[slot((r - 1) * kLargestBoard + c)], x, y, x + kSquareWidth,
                         y + kSquareHeight);
    }
  }
}

void draw_slide_squares() {
  const shell::ProgramState& ps = shell::program_state();
  BoardState& b = board_state();
  const int n = board_n();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const int q = b.square_question[slot((i - 1) * n + j)];
      const int left = ps.board_origin_x + kSquareWidth * (j - 1);
      const int top = ps.board_origin_y + kSquareHeight * (i - 1);
      // draw_block is given the bottom edge of the square, while capture_block takes the top-left
      // corner first.
      gfx::draw_block(b.answer_images[slot(q)], left, top + kSquareHeight);
      draw_square_outline(left, top, left + kSquareWidth, top + kSquareHeight, ps.line_colour);
      // Replaces the bare tile by the outlined one, so restore_square brings the outline back too.
      gfx::capture_block(b.answer_images[slot(q)], left, top, left + kSquareWidth,
                         top + kSquareHeight);
      pc::delay_ms(static_cast<std::uint32_t>(200 - 30 * n));
    }
  }
}

void draw_square_outline(int x1, int y1, int x2, int y2, int colour) {
  // A square of the last column ends on the screen's last column.
  if (x2 == kBoardRightEdge + 1) x2 = kBoardRightEdge;
  gfx::draw_outline(x1, y1, x2, y2, colour);
}

void draw_cursor(int cx, int cy, int colour) {
  // Two nested outlines, 30 and 31 pixels from the centre across and 16 and 17 down. The outer one
  // matches the rectangle cover_square fills, so covering a square also wipes its cursor.
  for (int i = 1; i <= 2; ++i)
    gfx::draw_outline(cx - 29 - i, cy - 15 - i, cx + 29 + i, cy + 15 + i, colour);
}

void restore_square(int cursor_x, int cursor_y) {
  const shell::ProgramState& ps = shell::program_state();
  const BoardState& b = board_state();
  const int k = square_at(cursor_x, cursor_y);
  const int cx = ps.board_origin_x + cursor_x;
  const int cy = ps.board_origin_y + cursor_y;
  // A covered square gets the plain fill; otherwise the picture is found through the question
  // dealt to that square.
  if (b.covered[slot(k)] == 1) {
    gfx::fill_rectangle(cx - 31, cy - 17, cx + 31, cy + 17, ps.fill_colour);
  } else {
    gfx::draw_block(b.answer_images[slot(b.square_question[slot(k)])], cx - kCursorOriginX,
                    cy + kCursorOriginY);
  }
  // The last column's outline is pulled in to the screen's edge on the largest board, so that line
  // is drawn again after the repaint.
  if (board_n() == kLargestBoard && cursor_x / kSquareWidth + 1 == kLargestBoard)
    redraw_right_edge();
}

void cover_square(int cx, int cy) {
  gfx::fill_rectangle(cx - 31, cy - 17, cx + 31, cy + 17, shell::program_state().fill_colour);
}

void flash_square(int left, int top) {
  const shell::ProgramState& ps = shell::program_state();
  // Steps through colours 3, 2 and 1 and leaves the last on screen. A time_choice of 2 holds each
  // for 320 ms; zero or less gives no pause.
  for (int colour = 3; colour >= 1; --colour) {
    draw_flash_outline(left, top, colour);
    pc::delay_ms(static_cast<std::uint32_t>(ps.time_choice > 0 ? ps.time_choice * 160 : 0));
  }
  if (board_n() == kLargestBoard && left / kSquareWidth + 1 == kLargestBoard) redraw_right_edge();
}

void draw_flash_outline(int left, int top, int colour) {
  for (int i = 1; i <= 2; ++i)
    gfx::draw_outline(left + i, top + i, left + kSquareWidth - i, top + kSquareHeight - i, colour);
}

void redraw_right_edge() {
  gfx::draw_line(kBoardRightEdge, 0, kBoardRightEdge, kBoardBottomEdge,
                 shell::program_state().line_colour);
}

}  // namespace play
