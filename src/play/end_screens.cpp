// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/end_screens.h"

#include <array>
#include <vector>

#include "gfx/graphics.h"
#include "pc/activity.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "pc/video.h"
#include "play/board.h"
#include "play/board_geometry.h"
#include "play/game_clock.h"
#include "play/play_state.h"
#include "play/turn.h"
#include "screens/title_screens.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/pointer_input.h"
#include "ui/text_screen.h"
#include "ui/texts.h"

namespace play {

namespace {

// The Hebrew literals are already in screen order, last letter first, because write_text gets them
// without the reverse_text step that show_question applies to a question.
constexpr pc::Text kFooter = pc::cp862("םויסל -ESC  הרזעל -F1");
constexpr pc::Text kLeaveQuestion = pc::cp862(" ? קחשמה חולמ תאצל ");
constexpr pc::Text kMinutes = pc::cp862("   תוקד");
constexpr pc::Text kBingoInTime = pc::cp862("ןמזב וגניב !דובכה לכ");
constexpr pc::Text kTimeIsUp = pc::cp862("רבע םכנמז ,רעטצמ");

// The footer's hints: "ESC- to end" in its first ten cells, "F1- for help"
// in its last nine.
constexpr int kLeaveHintCells = 10;
constexpr int kHelpHintCells = 9;
// The strict comparison keeps at least one cell between the two hints, so their click areas can't
// touch: 10 + 9 cells out of 21 here.
static_assert(kLeaveHintCells + kHelpHintCells < kFooter.length());

// The two columns also serve as the values of the choice and as the click target numbers in
// confirm_leave_board, so they must stay different.
constexpr int kNoColumn = 17;
constexpr int kYesColumn = 22;
constexpr int kChoiceRow = 13;

// The leave panel's saved block: (55, 70)-(265, 112), 211 x 43 pixels.
constexpr std::size_t kPanelBytes = gfx::block_bytes(211, 43);  // 2,285

void write_at(int column, int row, const pc::Text& text) {
  pc::goto_xy(column, row);
  pc::write_text(text);
}

// True for a key that ends the leave panel. The arrows, 4 and 6 give false, so moving between the
// choices keeps the panel open.
bool closes_panel(int key) {
  if (key == ui::kKeyEnter || key == ui::kKeyEsc) return true;
  switch (key & 0xFF) {
    case 'F':
    case 'K':
    case 'N':
    case 'Y':
    case 'f':
    case 'k':
    case 'n':
    case 'y':
      return true;
    default:
      return false;
  }
}

}  // namespace

// A 5 x 5 board fills the top row with squares and has no footer, so it gets no hint targets. On
// smaller boards the help hint starts at column 1 + 21 - 9 = 13.
void add_footer_hints(ui::ClickTargets& targets) {
  if (shell::program_state().board_size == kLargestBoard) return;
  targets.add_cells(1, 1, kLeaveHintCells, ui::kEscapeHintTarget);
  targets.add_cells(1 + kFooter.length() - kHelpHintCells, 1, kHelpHintCells, ui::kHelpHintTarget);
}

void draw_play_footer() {
  const shell::ProgramState& ps = shell::program_state();
  // The frame is drawn under the same two conditions as the bar in update_clock: a time limit is
  // set and the board leaves the top free.
  if (ps.time_choice < shell::kNoTimeLimit && ps.board_size < kLargestBoard) draw_time_bar_frame();
  if (ps.board_size != kLargestBoard) {
    pc::goto_xy(1, 1);
    pc::text_colour(5);
    pc::write_text(kFooter);
  }
}

// Swaps the help screen in and out by keeping a full copy of video memory. The copy is written
// back last, after the mode and the colours are set, so the mode change can't disturb the restored
// picture.
void show_help() {
  // Read before the splash screen, which may set colours of its own.
  const std::uint8_t s = pc::bios_data_byte(pc::kBdaColourSelect);
  std::vector<std::uint8_t> saved(pc::kVideoBytes);
  pc::video_read_span(0, saved);

  shell::show_splash_screen();

  gfx::enter_graphics_mode();
  const int intensity = (s & pc::kColourSelectIntensity) != 0 ? 1 : 0;
  const int palette_set = (s & pc::kColourSelectPalette1) != 0 ? 1 : 0;
  // The palette number is 0 to 3: intensity counts 2, the palette set 1. Both bits on give 3, the
  // palette show_game_end uses for a bingo.
  gfx::set_palette(2 * intensity + palette_set);
  gfx::set_background_colour(s & pc::kColourSelectBackground);
  pc::video_write_span(0, saved);
}

namespace {

// The box drawn round a choice of the leave panel; its corners are inside.
struct ChoiceBox {
  int x1, y1, x2, y2;
};
// Turns a 1-based text cell into pixels, 8 to a cell, with a margin round the word. Column 17, row
// 13 gives (124, 94)-(150, 106); column 22 starts at x 164, so the two boxes don't overlap.
ChoiceBox choice_box(int column, int row) {
  const int x1 = (column - 1) * 8 - 4;
  const int y1 = (row - 1) * 8 - 2;
  return ChoiceBox{x1, y1, x1 + 26, y1 + 12};
}

}  // namespace

// Colour 0 erases the box, since the panel's ground is filled with 0.
void draw_choice_box(int column, int row, int colour) {
  const auto [x1, y1, x2, y2] = choice_box(column, row);
  gfx::draw_outline(x1, y1, x2, y2, colour);
}

// Returns true only for yes. The board under the panel is captured before the fill and drawn back
// at the end, so the caller need not redraw it.
bool confirm_leave_board() {
  std::array<std::uint8_t, kPanelBytes> saved{};
  gfx::capture_block(saved, 55, 70, 265, 112);
  gfx::fill_rectangle(55, 70, 265, 112, 0);
  // Cells 8 to 33 by 10 to 14 are pixels 56 to 263 by 72 to 111, inside the saved block. A larger
  // frame would leave traces on the board.
  ui::draw_frame_console(8, 10, 33, 14, 3, ui::FrameLine::kSingle);
  pc::text_colour(2);
  write_at(12, 11, kLeaveQuestion);
  write_at(kNoColumn, kChoiceRow, ui::kNo);
  write_at(kYesColumn, kChoiceRow, ui::kYes);

  // Starting on no means that Enter alone keeps the game going.
  int choice = kNoColumn;
  draw_choice_box(choice, kChoiceRow, 1);
  // A click on a choice answers with it; a secondary click is Esc.
  ui::ClickTargets targets;
  for (int column : {kNoColumn, kYesColumn}) {
    const ChoiceBox box = choice_box(column, kChoiceRow);
    // The box's corners are inside it while the target's right and bottom edges are outside, hence
    // the + 1.
    targets.add_pixels(box.x1, box.y1, box.x2 + 1, box.y2 + 1, column);
  }
  targets.secondary = true;
  int key = 0;
  do {
    const ui::Input in = ui::read_input(targets);
    key = in.key;
    // Erased before the choice changes, as choice is the sole record of where the box stands.
    draw_choice_box(choice, kChoiceRow, 0);
    if (in.kind == ui::Input::Kind::click) {
      choice = in.target;
      // Enter falls to the default case below, so the clicked choice stands and the loop ends.
      key = ui::kKeyEnter;
    } else if (in.kind != ui::Input::Kind::key) {
      key = ui::kKeyEsc;
    }
    switch (key) {
      case ui::kKeyRight:
      case ui::kKeyLeft:
      case '4':
      case '6':
        choice = choice == kYesColumn ? kNoColumn : kYesColumn;
        break;
      case ui::kKeyEsc:
      case 'K':
      case 'k':
      case 'N':
      case 'n':
        choice = kNoColumn;
        break;
      case 'F':
      case 'f':
      case 'Y':
      case 'y':
        choice = kYesColumn;
        break;
      default:
        break;
    }
    draw_choice_box(choice, kChoiceRow, 1);
  } while (!closes_panel(key));

  const bool result = choice == kYesColumn;
  // draw_block takes the left and bottom edges, so 112 is the block's last row, not its top.
  gfx::draw_block(saved, 55, 112);
  return result;
}

// Takes the code set by find_complete_line and walks its squares by first and step. With n = 3,
// code 8 is the diagonal from the top right: first 3, step 2, squares 3, 5 and 7.
void flash_complete_line(int line_code) {
  const shell::ProgramState& ps = shell::program_state();
  const int n = ps.board_size;
  int first = 1;
  int step = 1;
  line_squares(line_code, n, first, step);
  for (int m = 0; m < n; ++m) {
    const int k = first + m * step;
    const int left = square_left(k);
    const int top = square_top(k);
    for (int colour = 1; colour <= 3; ++colour) {
      // Fills only the inside, 63 x 35 pixels, so the square's left and top edges stay. Each
      // square takes about 30 ms and ends in the fill colour.
      gfx::fill_rectangle(left + 1, top + 1, left + 63, top + 35, colour);
      pc::delay_ms(10);
    }
    gfx::fill_rectangle(left + 1, top + 1, left + 63, top + 35, ps.fill_colour);
  }
}

void show_game_end() {
  const shell::ProgramState& ps = shell::program_state();
  const PlayState& st = play_state();

  if (ps.board_size != kLargestBoard) {
    // Wipes the footer but stops short of the time bar, which stays visible. A 4 x 4 board ends at
    // y 162, so clearing from 170 spares it; the 5 x 5 board allows clearing only from 181.
    gfx::set_window(0, 0, 210, 12);
    gfx::fill_window(0);
    gfx::set_window(0, 170, 320, 200);
    gfx::fill_window(0);
  } else {
    gfx::set_window(0, 181, 320, 200);
    gfx::fill_window(0);
  }
  gfx::set_window(0, 0, 320, 200);

  // The messages take text colour 1, as the question line left it.
  pc::text_colour(1);
  // Row 23 spans y 176 to 183 and would run into the 5 x 5 board's bottom edge at 180.
  pc::goto_xy(1, ps.board_size == kLargestBoard ? 24 : 23);
  if (st.bingo) {
    // Based on the last update_clock reading; the clock isn't read again here.
    const std::int32_t t = time_used();
    pc::Text message = kMinutes;
    message.append(pc::Text("  "));
    pc::Text minutes = pc::number_text(t / 60);
    while (minutes.length() < 2) minutes.insert(0, ' ');
    message.append(minutes);
    message.push_back(':');
    const std::int32_t seconds = t % 60;
    // Seconds always get two digits: 125 seconds show as " 2:05" in the message and "2:05" in the
    // report.
    message.push_back(static_cast<std::uint8_t>('0' + seconds / 10));
    message.push_back(static_cast<std::uint8_t>('0' + seconds % 10));
    message.push_back(' ');
    message.append(kBingoInTime);
    // Character 7 is the bell.
    message.push_back(7);
    pc::write_text(message);
    pc::Text used = pc::number_text(t / 60);
    used.push_back(':');
    used.push_back(static_cast<std::uint8_t>('0' + seconds / 10));
    used.push_back(static_cast<std::uint8_t>('0' + seconds % 10));
    pc::report_screen(pc::Screen::kBingo, used);
    gfx::set_palette(3);
    flash_complete_line(st.complete_line);
  } else {
    // Replaces the position set above, so this message is on row 24 for every board size.
    pc::goto_xy(12, 24);
    pc::write_char(7);
    pc::write_text(kTimeIsUp);
    pc::report_screen(pc::Screen::kTimeUp);
  }
  write_at(2, 25, ui::kAnyKey);
  ui::wait_for_key_or_click();
}

}  // namespace play
