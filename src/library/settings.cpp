// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/settings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "library/catalogue.h"
#include "library/game_list.h"
#include "pc/activity.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "state/program_state.h"
#include "ui/dialogs.h"
#include "ui/text_ops.h"
#include "ui/text_screen.h"
#include "ui/texts.h"

namespace library {

namespace {

constexpr std::uint8_t kLabelAttr = 0x13;
constexpr std::uint8_t kActiveFrame = 0x0E;
constexpr std::uint8_t kActiveItems = 0x0F;
constexpr std::uint8_t kAnsweredFrame = 0x1E;
constexpr std::uint8_t kAnsweredItems = 0x1F;
constexpr std::uint8_t kBarAttr = 0x30;
constexpr int kMenuStep = 2;

// Game:
constexpr pc::Text kGameLabel = pc::cp862(":קחשמ");
// Explanation of the game's content or the names of its authors:
constexpr pc::Text kDescriptionLabel = pc::cp862(" : ויבתוכ תומש וא קחשמה ןכותל רבסה");

// Choose how long the game lasts; the items: 3, 6, 9, 12, 15 minutes, no limit.
constexpr pc::Text kTimeTitle = pc::cp862(" קחשמה ןמז ךשמ תא ורחב");
constexpr std::array<pc::Text, 6> kTimeItems = {
    pc::cp862(" תוקד  3 -ל לבגומ קחשמ"), pc::cp862(" תוקד  6 -ל לבגומ קחשמ"),
    pc::cp862(" תוקד  9 -ל לבגומ קחשמ"), pc::cp862(" תוקד 12 -ל לבגומ קחשמ"),
    pc::cp862(" תוקד 15 -ל לבגומ קחשמ"), pc::cp862("    ןמז תלבגה אלל קחשמ"),
};

// In case of an error / the computer will flash / around the right answer:
constexpr std::array<pc::Text, 3> kFlashLines = {
    pc::cp862("      האיגש לש הרקמב"),
    pc::cp862("         בהבהי בשחמה"),
    pc::cp862(": הנוכנה הבושתה ביבס"),
};

// Size of the game board; a board of 9, 16, 25 squares.
constexpr pc::Text kBoardTitle = pc::cp862(": קחשמה חול לדוג");
constexpr std::array<pc::Text, 3> kBoardItems = {
    pc::cp862("תוצבשמ  9 ןב חול"),
    pc::cp862("תוצבשמ 16 ןב חול"),
    pc::cp862("תוצבשמ 25 ןב חול"),
};

// Rows of the three boxes; their columns come from the caller.
constexpr int kTimeTop = 7, kTimeBottom = 21;
constexpr int kFlashTop = 10, kFlashBottom = 22;
constexpr int kBoardTop = 14, kBoardBottom = 23;

// Columns inside each box, counted from its left edge.
constexpr int kTimeText = 2;     // title and items
constexpr int kFlashText = 3;    // the three lines
constexpr int kFlashItems = 10;  // yes and no
constexpr int kFlashBar = 8;     // the bar starts two cells before the items
constexpr int kBoardText = 5;    // title and items

constexpr int kTimeLeft = 12, kTimeRight = 37;
constexpr int kFlashLeft = 10, kFlashRight = 35;
constexpr int kBoardLeft = 8, kBoardRight = 33;

// The box: its background, its frame on the edge.
void draw_box(int left, int top, int right, int bottom, int background, std::uint8_t frame) {
  ui::fill_area(left, top, right, bottom, background);
  ui::draw_frame(left, top, right, bottom, frame, ui::FrameLine::kSingle);
}

// A text from typing order laid out from column 2 of a row through the
// console: blanks up to 35 cells (at least one), then the text in screen order.
void write_right_aligned(const pc::Text& typed, int row) {
  const pc::Text shown = ui::reverse_text(typed);
  const int blanks = std::max(1, 35 - shown.length());
  pc::goto_xy(2, row);
  for (int i = 0; i < blanks; ++i) pc::write_char(' ');
  pc::write_text(shown);
}

void show_game_texts() {
  const shell::ProgramState& state = shell::program_state();
  const Catalogue& c = catalogue();
  CatalogueEntry entry;
  if (state.selected_entry >= 1 &&
      state.selected_entry <= static_cast<int>(c.active_entries.size()))
    entry = c.active_entries[static_cast<std::size_t>(state.selected_entry - 1)];

  ui::put_text(kGameLabel, 35, 2, kLabelAttr);
  pc::text_background(pc::kBlue);
  pc::text_colour(pc::kYellow);
  write_right_aligned(entry.name, 3);
  if (!entry.description.empty()) {
    ui::put_text(kDescriptionLabel, 6, 4, kLabelAttr);
    pc::text_background(pc::kBlue);
    pc::text_colour(pc::kYellow);
    write_right_aligned(entry.description, 5);
  }
  pc::report_screen(pc::Screen::kSettings, entry.name);
}

}  // namespace

void draw_time_dialog(int left, int right, int background, std::uint8_t frame_attribute,
                      std::uint8_t item_attribute) {
  draw_box(left, kTimeTop, right, kTimeBottom, background, frame_attribute);
  ui::put_text(kTimeTitle, left + kTimeText, kTimeTop + 1, frame_attribute);
  for (std::size_t k = 0; k < kTimeItems.size(); ++k)
    ui::put_text(kTimeItems[k], left + kTimeText, 10 + 2 * static_cast<int>(k), item_attribute);
}

void draw_flash_dialog(int left, int right, int background, std::uint8_t frame_attribute,
                       std::uint8_t item_attribute) {
  draw_box(left, kFlashTop, right, kFlashBottom, background, frame_attribute);
  for (std::size_t k = 0; k < kFlashLines.size(); ++k)
    ui::put_text(kFlashLines[k], left + kFlashText, 11 + 2 * static_cast<int>(k), frame_attribute);
  ui::put_text(ui::kYes, left + kFlashItems, 17, item_attribute);
  ui::put_text(ui::kNo, left + kFlashItems, 19, item_attribute);
}

void draw_board_dialog(int left, int right, int background, std::uint8_t frame_attribute,
                       std::uint8_t item_attribute) {
  draw_box(left, kBoardTop, right, kBoardBottom, background, frame_attribute);
  ui::put_text(kBoardTitle, left + kBoardText, kBoardTop + 1, frame_attribute);
  const std::size_t count = shell::program_state().board_size == 5 ? 3 : 2;
  for (std::size_t k = 0; k < count; ++k)
    ui::put_text(kBoardItems[k], left + kBoardText, 17 + 2 * static_cast<int>(k), item_attribute);
}

void choose_settings(bool& cancelled) {
  shell::ProgramState& state = shell::program_state();
  cancelled = false;
  show_list_heading();
  show_game_texts();

  draw_time_dialog(kTimeLeft, kTimeRight, pc::kBlack, kActiveFrame, kActiveItems);
  ui::choose_item(kTimeLeft + kTimeText, 10, kTimeTitle.length(), shell::kTimeChoices, kActiveItems,
                  kBarAttr, state.time_choice, kMenuStep);
  if (state.time_choice == 0) {
    cancelled = true;
    return;
  }
  draw_time_dialog(kTimeLeft, kTimeRight, pc::kBlue, kAnsweredFrame, kAnsweredItems);
  state.bar_step_seconds = shell::bar_step_seconds_for(state.time_choice);

  draw_flash_dialog(kFlashLeft, kFlashRight, pc::kBlack, kActiveFrame, kActiveItems);
  std::int16_t answer = 0;
  ui::choose_item(kFlashLeft + kFlashBar, 17, 6, 2, kActiveItems, kBarAttr, answer, kMenuStep);
  if (answer == 0) {
    cancelled = true;
    return;
  }
  draw_flash_dialog(kFlashLeft, kFlashRight, pc::kBlue, kAnsweredFrame, kAnsweredItems);
  state.flash_on_error = answer == 1;

  // A content that fills only a 3 x 3 board is played on it without a question.
  if (state.board_size == 3) return;

  const int count = state.board_size == 5 ? 3 : 2;
  draw_board_dialog(kBoardLeft, kBoardRight, pc::kBlack, kActiveFrame, kActiveItems);
  ui::choose_item(kBoardLeft + kBoardText, 17, kBoardTitle.length(), count, kActiveItems, kBarAttr,
                  state.board_size, kMenuStep);
  if (state.board_size == 0) {
    cancelled = true;
    return;
  }
  state.board_size = static_cast<std::int16_t>(state.board_size + 2);
}

}  // namespace library
