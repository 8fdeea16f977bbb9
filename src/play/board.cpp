#include "play/board.h"

#include "gfx/screen_image.h"
#include "library/game_content.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "pc/random.h"
#include "pc/video.h"
#include "play/vowels.h"
#include "shell/program_state.h"

namespace play {

namespace {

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

const TextLayout& text_layout(int n) {
  if (n <= 3) return kLayout3;
  if (n == 4) return kLayout4;
  return kLayout5;
}

int board_n() {
  return shell::program_state().board_size;
}

// Index into a 1..25 table, kept inside it whatever the value.
std::size_t slot(int k) {
  if (k < 0) return 0;
  if (k > 25) return 25;
  return static_cast<std::size_t>(k);
}

// Index of question or answer q (1..25) in the game's 0-based tables.
std::size_t entry(int q) {
  return q < 1 ? 0 : (q > 25 ? 24 : static_cast<std::size_t>(q - 1));
}

}  // namespace

BoardState& board_state() {
  static BoardState board;
  return board;
}

int square_at(int cursor_x, int cursor_y) {
  const int n = board_n();
  return (cursor_y - 18) / 36 * n + (cursor_x - 32) / 64 + 1;
}

int square_left(int k) {
  const int n = board_n();
  return shell::program_state().board_origin_x + 64 * ((k - 1) % n);
}

int square_top(int k) {
  const int n = board_n();
  return shell::program_state().board_origin_y + 36 * ((k - 1) / n);
}

void reset_board() {
  BoardState& b = board_state();
  for (int k = 1; k <= 25; ++k) {
    b.square_question[slot(k)] = 0;
    b.covered[slot(k)] = 0;
    b.answered[slot(k)] = 0;
  }
  pc::randomize();
  const int n = board_n();
  const int squares = n * n;
  int dealt = 0;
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
      const int left = ps.board_origin_x + 64 * (j - 1);
      const int top = ps.board_origin_y + 36 * (i - 1);
      draw_square_outline(left, top, left + 64, top + 36, ps.line_colour);

      const int q = b.square_question[slot((i - 1) * n + j)];
      const pc::Text& answer = game.answers[entry(q)];
      pc::Text field;
      for (int p = 1; p <= 12; ++p) field.push_back(p <= answer.length() ? answer[p - 1] : ' ');

      // The first typed character ends rightmost in each line of six.
      const int column = layout.first_column + 8 * (j - 1);
      const int row = layout.rows[i - 1];
      pc::text_colour(15);
      pc::goto_xy(column, row);
      for (int p = 6; p >= 1; --p) pc::write_char(field[p - 1]);
      pc::goto_xy(column, row + 2);
      for (int p = 12; p >= 7; --p) pc::write_char(field[p - 1]);

      if (game.has_vowel_codes) {
        draw_vowel_marks(column + 5, row, game.answer_vowels[entry(q)], 12, field);
      }
      gfx::capture_block(b.answer_images[slot(q)], left, top, left + 64, top + 36);
      pc::delay_ms(static_cast<std::uint32_t>(240 - 30 * n));
    }
  }
}

bool draw_slide_board() {
  const shell::ProgramState& ps = shell::program_state();
  const library::GameContent& game = library::game_content();
  BoardState& b = board_state();
  const int n = board_n();

  gfx::enter_graphics_mode();
  // The display is off while the slide is loaded and cut.
  pc::port_out(pc::kModeControlPort, pc::kModeGraphics);
  pc::Text name = ps.data_dir;
  name.append(game.slide_name);
  bool ok = false;
  gfx::load_screen_image(name, ok);
  if (!ok) {
    pc::port_out(pc::kModeControlPort, pc::video_mode(4).mode_control);
    pc::write_text(game.slide_name);
    pc::write_text(kNoSlide);
    return false;
  }
  gfx::draw_line(319, 0, 319, 180, 0);
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 5; ++c) {
      const int x = 64 * (c - 1);
      const int y = 36 * (r - 1);
      gfx::capture_block(b.answer_images[slot((r - 1) * 5 + c)], x, y, x + 64, y + 36);
    }
  }
  gfx::clear_window();
  pc::port_out(pc::kModeControlPort, pc::video_mode(4).mode_control);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const int q = b.square_question[slot((i - 1) * n + j)];
      const int left = ps.board_origin_x + 64 * (j - 1);
      const int top = ps.board_origin_y + 36 * (i - 1);
      gfx::draw_block(b.answer_images[slot(q)], left, top + 36);
      draw_square_outline(left, top, left + 64, top + 36, ps.line_colour);
      gfx::capture_block(b.answer_images[slot(q)], left, top, left + 64, top + 36);
      pc::delay_ms(static_cast<std::uint32_t>(200 - 30 * n));
    }
  }
  return true;
}

void draw_square_outline(int x1, int y1, int x2, int y2, int colour) {
  if (x2 == 320) x2 = 319;
  gfx::draw_line(x1, y1, x2, y1, colour);
  gfx::draw_line(x2, y1, x2, y2, colour);
  gfx::draw_line(x2, y2, x1, y2, colour);
  gfx::draw_line(x1, y2, x1, y1, colour);
}

namespace {
// Top, left, bottom and right lines of a rectangle.
void frame(int x1, int y1, int x2, int y2, int colour) {
  gfx::draw_line(x1, y1, x2, y1, colour);
  gfx::draw_line(x1, y1, x1, y2, colour);
  gfx::draw_line(x1, y2, x2, y2, colour);
  gfx::draw_line(x2, y1, x2, y2, colour);
}
}  // namespace

void draw_cursor(int cx, int cy, int colour) {
  for (int i = 1; i <= 2; ++i) frame(cx - 29 - i, cy - 15 - i, cx + 29 + i, cy + 15 + i, colour);
}

void restore_square(int cursor_x, int cursor_y) {
  const shell::ProgramState& ps = shell::program_state();
  const BoardState& b = board_state();
  const int k = square_at(cursor_x, cursor_y);
  const int cx = ps.board_origin_x + cursor_x;
  const int cy = ps.board_origin_y + cursor_y;
  if (b.covered[slot(k)] == 1) {
    gfx::fill_rectangle(cx - 31, cy - 17, cx + 31, cy + 17, ps.fill_colour);
  } else {
    gfx::draw_block(b.answer_images[slot(b.square_question[slot(k)])], cx - 32, cy + 18);
  }
  if (board_n() == 5 && cursor_x / 64 + 1 == 5) redraw_right_edge();
}

void cover_square(int cx, int cy) {
  gfx::fill_rectangle(cx - 31, cy - 17, cx + 31, cy + 17, shell::program_state().fill_colour);
}

void flash_square(int left, int top) {
  const shell::ProgramState& ps = shell::program_state();
  for (int colour = 3; colour >= 1; --colour) {
    frame(left + 1, top + 1, left + 63, top + 35, colour);
    frame(left + 2, top + 2, left + 62, top + 34, colour);
    pc::delay_ms(static_cast<std::uint32_t>(ps.time_choice > 0 ? ps.time_choice * 160 : 0));
  }
  if (board_n() == 5 && left / 64 + 1 == 5) redraw_right_edge();
}

void redraw_right_edge() {
  gfx::draw_line(319, 0, 319, 180, shell::program_state().line_colour);
}

}  // namespace play
