// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/game_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "library/catalogue.h"
#include "library/game_open.h"
#include "pc/activity.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "state/program_state.h"
#include "ui/file_errors.h"
#include "ui/heading.h"
#include "ui/keys.h"
#include "ui/pointer_input.h"
#include "ui/text_ops.h"
#include "ui/text_screen.h"

namespace library {

namespace {

// Colours and attributes of the list screen.
constexpr std::uint8_t kFrameAttr = 0x0E;
constexpr std::uint8_t kRowAttr = 0x0F;
constexpr std::uint8_t kBarAttr = 0x30;

// The list window: screen columns 3 to 38, rows 8 to 22. Window row 1 holds
// the up mark, rows 2 to 13 the games, row 14 the down mark.
constexpr int kWindowLeft = 3;
constexpr int kWindowTop = 8;
constexpr int kWindowRight = 38;
constexpr int kWindowBottom = 22;
// The name's 33 cells, a point and a two-digit number fill these 36 exactly, screen columns 3 to
// 38. Changing one of the widths means changing the others.
constexpr int kRowWidth = 36;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 13;
constexpr int kRowsShown = 12;
constexpr int kMarkColumn = 36;
constexpr int kUpMarkRow = 1;
// Screen row 21. The window has one more row, 15, which is screen row 22 and holds the lower edge
// of the frame.
constexpr int kDownMarkRow = 14;
// Kept (docs/quirks.md, Catalogue and game files): names of 34 or 35
// characters lose their last typed ones here.
constexpr int kNameWidth = 33;
constexpr std::uint8_t kUpArrow = 24;
constexpr std::uint8_t kDownArrow = 25;

// Esc to go back.
constexpr pc::Text kEscHint = pc::cp862(" הרזחל ESC ");
// To move between the games: the arrow keys (after a blank and the two arrows).
constexpr pc::Text kHelpArrows = pc::cp862(" םיצחה ישקמ - םיקחשמה ןיב רבעמל");
// Confirm the game you chose: Enter.
constexpr pc::Text kHelpEnter = pc::cp862("  (ENTER) <══╝ -םתרחבש קחשמה רושיא");
// There is one more, dormant game.
constexpr pc::Text kOneDormant = pc::cp862("דחא םודר קחשמ ףסונב םייק");
// In addition there are [number] dormant games.
constexpr pc::Text kManyDormant = pc::cp862("םימודר םיקחשמ    ףסונב םימייק");

// The layout counts on these lengths: a blank, two arrows and 31 characters from column 6 end at
// column 39, inside the 40-column screen.
static_assert(kHelpArrows.length() == 31);
static_assert(kOneDormant.length() == 24 && kManyDormant.length() == 29);

Catalogue& list() {
  return catalogue();
}

void write_blanks(int count) {
  for (int i = 0; i < count; ++i) pc::write_char(' ');
}

// Takes the 0-based place on the page and paints in screen cells: cursor 0 is screen row 8 + 1 =
// 9, which is window row 2.
void highlight(int cursor, std::uint8_t attr) {
  ui::paint_attr(kWindowLeft, kWindowTop + 1 + cursor, kRowWidth, attr);
}

// Targets of the list: its rows (by their place on the page, 0 the first),
// the scroll marks while they show, the Esc hint.
constexpr int kUpMarkTarget = 100;
constexpr int kDownMarkTarget = 101;

// Row targets are numbered like cursor, from 0, and the mark numbers lie far above them, so the
// chooser can compare a click's target with cursor directly.
ui::ClickTargets list_targets(int visible, int first, int last) {
  ui::ClickTargets t;
  for (int i = 0; i < visible; ++i)
    t.add_cells(kWindowLeft, kWindowTop + kFirstRow - 1 + i, kRowWidth, i);
  const int mark_column = kWindowLeft + kMarkColumn - 1;
  // draw_scroll_marks decides by the same two tests whether a mark is drawn. They must stay alike,
  // or a blank cell would take clicks.
  if (first > 1) t.add_cells(mark_column, kWindowTop + kUpMarkRow - 1, 1, kUpMarkTarget);
  if (last < list().active_count)
    t.add_cells(mark_column, kWindowTop + kDownMarkRow - 1, 1, kDownMarkTarget);
  t.add_escape_hint();
  t.secondary = true;
  t.wheel = true;
  return t;
}

void show_help_lines() {
  pc::text_background(pc::kBlue);
  pc::text_colour(pc::kYellow);
  pc::Text arrows;
  arrows.push_back(' ');
  arrows.push_back(kUpArrow);
  arrows.push_back(kDownArrow);
  arrows.append(kHelpArrows);
  pc::goto_xy(6, 3);
  pc::write_text(arrows);
  pc::goto_xy(6, 5);
  pc::write_text(kHelpEnter);
}

void show_dormant_line() {
  const int dormant = list().dormant_count;
  if (dormant == 1) {
    ui::put_text(kOneDormant, (40 - kOneDormant.length()) / 2, 25, kFrameAttr);
  } else if (dormant > 1) {
    const int column = (40 - kManyDormant.length()) / 2;
    ui::put_text(kManyDormant, column, 25, kFrameAttr);
    // The text starts at column (40 - 29) / 2 = 5 and its 14th to 17th characters are blanks, so
    // the number lands in columns 18 to 20, right-aligned.
    pc::goto_xy(column + 13, 25);
    pc::write_text(ui::pad_text(' ', 3, ui::PadSide::kLeft, pc::number_text(dormant)));
  }
}

}  // namespace

void show_list_heading() {
  ui::show_heading(kEscHint);
}

void choose_game(bool& cancelled) {
  cancelled = false;
  pc::text_mode(pc::kVideoModeText40);
  show_list_heading();
  show_help_lines();

  ui::draw_frame(2, 7, 39, 22, kFrameAttr, ui::FrameLine::kSingle);
  // Set before the dormant line, because its number is written through the console in the current
  // colours and has to match the text around it.
  pc::text_background(pc::kBlack);
  pc::text_colour(pc::kYellow);
  show_dormant_line();

  shell::ProgramState& state = shell::program_state();
  for (;;) {
    pc::report_screen(pc::Screen::kGameList);
    std::int16_t selected = 0;
    run_game_chooser(selected);
    // The settings screen finds the name and description by this 1-based number; after Esc it is
    // 0, which names no entry.
    state.selected_entry = selected;
    if (selected == 0) {
      cancelled = true;
      return;
    }
    const int game_number = list().active_games[static_cast<std::size_t>(selected - 1)];
    // On success the file stays open in game_file() until load_game reads and closes it. On
    // failure the list starts again from its first game, as the chooser keeps no position between
    // calls.
    const int error = open_game_file(game_number);
    if (error == 0) return;
    ui::show_file_error(error);
  }
}

// Keeps visible equal to last - first + 1, and the game under the bar is first + cursor. Each key
// that moves the page must update these together. The result is that 1-based number, or 0 for Esc.
void run_game_chooser(std::int16_t& selected) {
  const int active_count = list().active_count;
  int first = 1;
  int last = std::min(active_count, kRowsShown);
  int visible = last;

  // Stops one row above the window's end, so the lower edge of the frame is not wiped.
  ui::fill_area(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom - 1, pc::kBlack);
  pc::set_window(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom);
  draw_list_page(first, last);

  highlight(0, kBarAttr);
  int cursor = 0;
  ui::hide_cursor();

  bool chosen = false;
  // One key: moves the highlight or the page, or ends the choice.
  auto press = [&](std::int16_t key) {
    switch (key) {
      case ui::kKeyUp:
      case '8':
        if (cursor > 0) {
          --cursor;
        } else if (first > 1) {
          --first;
          // A page reached with PgDn may be short: of 15 games it shows 13 to 15, and Up from its
          // top row adds 12 above them. Only when all 12 rows are taken does the bottom game drop
          // out.
          if (visible < kRowsShown) {
            ++visible;
          } else {
            --last;
          }
          // Deleting row 13 pulls the down-mark row and the frame edge up by one, and inserting at
          // row 2 pushes them back. Either step alone would leave them displaced.
          pc::goto_xy(1, kLastRow);
          pc::delete_line();
          pc::goto_xy(1, kFirstRow);
          pc::insert_line();
          pc::goto_xy(1, kFirstRow);
          draw_list_row(first);
          draw_scroll_marks(first, last);
        }
        break;
      case ui::kKeyDown:
      case '2':
        if (cursor < visible - 1) {
          ++cursor;
        } else if (last < active_count) {
          // Games below the page mean that all 12 rows are in use, so visible stays unchanged.
          ++first;
          ++last;
          pc::goto_xy(1, kFirstRow);
          pc::delete_line();
          pc::goto_xy(1, kLastRow);
          pc::insert_line();
          pc::goto_xy(1, kLastRow);
          draw_list_row(last);
          draw_scroll_marks(first, last);
        }
        break;
      case ui::kKeyHome:
      case '7':
        cursor = 0;
        break;
      case ui::kKeyEnd:
      case '1':
        cursor = visible - 1;
        break;
      case ui::kKeyPgUp:
        // first is above 1 only when there are more than 12 games, so the first page is full
        // without checking the count.
        if (first > 1) {
          first = 1;
          last = kRowsShown;
          visible = kRowsShown;
          cursor = 0;
          draw_list_page(first, last);
        }
        break;
      case ui::kKeyPgDn:
        if (last < active_count) {
          // The second page always starts at game 13, even after scrolling by single rows, and
          // takes all the rest. That fits the 12 rows for up to 24 games.
          first = kRowsShown + 1;
          last = active_count;
          visible = active_count - kRowsShown;
          cursor = 0;
          draw_list_page(first, last);
        }
        break;
      case ui::kKeyEnter:
        selected = static_cast<std::int16_t>(first + cursor);
        chosen = true;
        break;
      case ui::kKeyEsc:
        selected = 0;
        chosen = true;
        break;
      default:
        break;
    }
  };
  while (!chosen) {
    const ui::Input in = ui::read_input(list_targets(visible, first, last));
    // The bar comes off before the input is handled, since scrolling would carry its colour along
    // with the row; it is painted again at the new place afterwards.
    highlight(cursor, kRowAttr);
    switch (in.kind) {
      case ui::Input::Kind::key:
        press(in.key);
        break;
      case ui::Input::Kind::click:
        // A click on a row moves the highlight there; on the highlighted row
        // it starts the game. The scroll marks turn the page.
        if (in.target == ui::kEscapeHintTarget) {
          press(ui::kKeyEsc);
        } else if (in.target == kUpMarkTarget) {
          press(ui::kKeyPgUp);
        } else if (in.target == kDownMarkTarget) {
          press(ui::kKeyPgDn);
        } else if (in.target == cursor) {
          press(ui::kKeyEnter);
        } else {
          cursor = in.target;
        }
        break;
      case ui::Input::Kind::secondary_click:
        press(ui::kKeyEsc);
        break;
      case ui::Input::Kind::wheel:
        for (int i = 0; i < std::abs(in.wheel); ++i)
          press(in.wheel > 0 ? ui::kKeyUp : ui::kKeyDown);
        break;
    }
    highlight(cursor, kBarAttr);
  }
  // After Esc the bar is removed, after a choice it stays on the game. The window then returns to
  // the full screen, because console positions count from its corner.
  if (selected == 0) highlight(cursor, kRowAttr);
  pc::set_window(1, 1, 40, 25);
}

void draw_list_page(int first, int last) {
  draw_scroll_marks(first, last);
  int row = kFirstRow;
  for (int i = first; i <= last && row <= kLastRow; ++i, ++row) {
    pc::goto_xy(1, row);
    draw_list_row(i);
  }
  // Overwrites what a fuller page left: with games 13 to 15 in rows 2 to 4, rows 5 to 13 are
  // blanked.
  for (; row <= kLastRow; ++row) {
    pc::goto_xy(1, row);
    write_blanks(kRowWidth);
  }
  ui::hide_cursor();
}

void draw_list_row(int i) {
  pc::text_colour(pc::kWhite);
  if (i < 1 || i > static_cast<int>(list().active_entries.size())) return;
  const CatalogueEntry& entry = list().active_entries[static_cast<std::size_t>(i - 1)];
  pc::Text shown = ui::reverse_text(entry.name);
  if (shown.length() > kNameWidth) {
    // The last characters on screen are the first ones typed.
    pc::Text tail;
    // With 35 characters k starts at 2, so the two leftmost on screen are dropped.
    for (int k = shown.length() - kNameWidth; k < shown.length(); ++k) tail.push_back(shown[k]);
    shown = tail;
  }
  pc::Text row = ui::pad_text(' ', kNameWidth, ui::PadSide::kLeft, shown);
  row.push_back('.');
  row.append(ui::pad_text(' ', 2, ui::PadSide::kLeft, pc::number_text(i)));
  pc::write_text(row);
}

void draw_scroll_marks(int first, int last) {
  pc::text_colour(pc::kYellow);
  pc::goto_xy(kMarkColumn, kUpMarkRow);
  // A blank is written when there is nothing to scroll to, which erases an earlier mark.
  pc::write_char(first > 1 ? kUpArrow : ' ');
  pc::goto_xy(kMarkColumn, kDownMarkRow);
  pc::write_char(last < list().active_count ? kDownArrow : ' ');
}

}  // namespace library
