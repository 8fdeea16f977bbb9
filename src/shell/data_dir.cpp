// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/data_dir.h"

#include <array>
#include <cstdint>

#include "library/catalogue.h"
#include "pc/activity.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "pc/halt.h"
#include "state/program_state.h"
#include "ui/dialogs.h"
#include "ui/file_errors.h"
#include "ui/heading.h"
#include "ui/line_editor.h"
#include "ui/pointer_input.h"
#include "ui/text_ops.h"
#include "ui/text_screen.h"

namespace shell {

namespace {

constexpr std::uint8_t kFrameAttr = 0x0E;
constexpr std::uint8_t kItemAttr = 0x0F;
constexpr std::uint8_t kBarAttr = 0x30;
// The panel attributes are kFrameAttr and kItemAttr with the background digit changed from 0 to 1,
// to match the blue fill they are written on.
constexpr std::uint8_t kPanelTitleAttr = 0x1E;
constexpr std::uint8_t kPanelItemAttr = 0x1F;
// Item k stands on row 8 + 2k, so the fourth is on row 14. choose_item gets the same column, top
// and step, which keeps its bar on the drawn items.
constexpr int kMenuColumn = 10;
constexpr int kMenuTop = 8;
constexpr int kMenuStep = 2;
constexpr int kDirCapacity = 80;

// BINGO, letters spaced; Esc to exit.
constexpr pc::Text kEscHint = pc::cp862(" האיציל ESC ");
// Choose one of the options.
constexpr pc::Text kMenuTitle = pc::cp862("תויורשפאהמ תחאב ורחב");

// Play on the diskette in the drive; play on another diskette.
constexpr std::array<pc::Text, 2> kDisketteItems = {
    pc::cp862("יחכונ ןוטילקתב קחשל"),
    pc::cp862("  רחא ןוטילקתב קחשל"),
};
// Take the diskette out of drive B and put in another one.
constexpr pc::Text kChangeDiskette = pc::cp862("רחא וסינכהו B ןנוכמ ןוטילקת ואיצוה");

// The series' own games; drive A; drive B; another drive or directory.
constexpr std::array<pc::Text, 4> kHardDiskItems = {
    pc::cp862("    טמרק יקחשמב קחשל"),
    pc::cp862("A ןנוכב םיקחשמב קחשל"),
    pc::cp862("B ןנוכב םיקחשמב קחשל"),
    pc::cp862("רחא הירפס/ןנוכב קחשל"),
};
// What choose_item gives for the menus' items (0 is Esc).
enum MenuChoice : std::int16_t {
  kChoseEsc = 0,
  kChoseThisDiskette = 1,
  kChoseOtherDiskette = 2,
  // The two menus reuse the same numbers, so a result means something only together with the menu
  // that gave it: 2 is another diskette in one and drive A in the other.
  kChoseOwnGames = 1,
  kChoseDriveA = 2,
  kChoseDriveB = 3,
  kChoseTyped = 4,
};
constexpr pc::Text kDriveA = pc::cp862("a:\\");
constexpr pc::Text kDriveB = pc::cp862("b:\\");

// Type a drive or directory and Enter.
constexpr pc::Text kTypePrompt = pc::cp862("<═╝-ו הירפס/ןנוכ ושיקה");
// There are no active games.
constexpr pc::Text kNoActiveGames = pc::cp862(" *** םיליעפ םיקחשמ ןיא ***");
// Have you finished playing?
constexpr pc::Text kQuitQuestion = pc::cp862("? קחשל םתמייס םאה");

void draw_diskette_menu() {
  ui::draw_frame(8, 4, 32, 12, kFrameAttr, ui::FrameLine::kSingle);
  ui::fill_area(9, 5, 31, 11, pc::kBlack);
  ui::put_text(kMenuTitle, 10, 6, kFrameAttr);
  for (std::size_t k = 0; k < kDisketteItems.size(); ++k)
    ui::put_text(kDisketteItems[k], kMenuColumn, kMenuTop + kMenuStep * static_cast<int>(k),
                 kItemAttr);
}

// Drawn in black as the live menu, and in blue as the backdrop of the typing panel.
void draw_hard_disk_menu(int fill, std::uint8_t title_attr, std::uint8_t item_attr) {
  ui::draw_frame(8, 4, 32, 16, kFrameAttr, ui::FrameLine::kSingle);
  ui::fill_area(9, 5, 31, 15, fill);
  ui::put_text(kMenuTitle, 10, 6, title_attr);
  for (std::size_t k = 0; k < kHardDiskItems.size(); ++k)
    ui::put_text(kHardDiskItems[k], kMenuColumn, kMenuTop + kMenuStep * static_cast<int>(k),
                 item_attr);
}

// Redraws the whole screen, then puts a second box below the menu: the prompt is on row 19, and
// row 20 is left free for edit_line.
void draw_typing_panel() {
  show_heading();
  draw_hard_disk_menu(pc::kBlue, kPanelTitleAttr, kPanelItemAttr);
  ui::draw_frame(3, 18, 37, 21, kFrameAttr, ui::FrameLine::kSingle);
  ui::fill_area(4, 19, 36, 20, pc::kBlack);
  ui::put_text(kTypePrompt, 9, 19, kItemAttr);
}

// Esc in a menu: a yes ends the program in the 80 x 25 colour text mode.
void quit_if_wanted() {
  bool quit = false;
  confirm_quit(quit);
  if (quit) {
    pc::text_mode(pc::kVideoModeText80);
    pc::halt(0);
  }
}

// Compares the drive letter alone: "b:\games" gives 'B', which sorts before 'C' and counts as a
// diskette, while a path on C or later does not.
bool started_from_diskette() {
  const ProgramState& state = program_state();
  const pc::Text first = ui::upper_text(pc::cut(state.start_dir, 1));
  return first[0] < 'C';
}

// Neither item changes data_dir; the second only holds the program at a message until a key or
// click, which gives time to swap diskettes. After a declined quit the loop asks again on the menu
// already drawn.
void choose_on_diskette() {
  show_heading();
  draw_diskette_menu();
  std::int16_t result = 0;
  do {
    ui::choose_item(kMenuColumn, kMenuTop, 20, 2, kItemAttr, kBarAttr, result, kMenuStep);
    if (result == kChoseEsc) {
      quit_if_wanted();
    } else if (result == kChoseOtherDiskette) {
      ui::message_box(kChangeDiskette);
    }
  } while (result != kChoseThisDiskette && result != kChoseOtherDiskette);
}

// Repeats until a choice stands. Every pass redraws the screen, because the typing panel may have
// replaced the plain menu.
void choose_on_hard_disk() {
  ProgramState& state = program_state();
  bool accepted = true;
  std::int16_t result = 0;
  do {
    // Set anew on each pass, since a refused directory leaves it false and the fixed choices do
    // not set it.
    accepted = true;
    show_heading();
    draw_hard_disk_menu(pc::kBlack, kFrameAttr, kItemAttr);
    ui::choose_item(kMenuColumn, kMenuTop, 21, 4, kItemAttr, kBarAttr, result, kMenuStep);
    switch (result) {
      case kChoseEsc:
        quit_if_wanted();
        break;
      case kChoseOwnGames:
        state.data_dir.clear();
        break;
      case kChoseDriveA:
        state.data_dir = kDriveA;
        break;
      case kChoseDriveB:
        state.data_dir = kDriveB;
        break;
      case kChoseTyped: {
        draw_typing_panel();
        // Editing starts from the current directory in a copy, so Esc or a refused directory
        // leaves data_dir as it was.
        pc::Text typed = state.data_dir;
        pc::text_background(pc::kBlack);
        bool escaped = false;
        ui::edit_line(4, 20, 33, kItemAttr, ui::Direction::left_to_right, typed, escaped);
        if (escaped) {
          accepted = false;
        } else {
          // The edited text is reversed before it is cut, so the cut keeps the first 80 characters
          // of the turned text.
          typed = pc::cut(ui::reverse_text(typed), kDirCapacity);
          ui::check_directory(accepted, typed, state.start_dir);
          if (accepted) state.data_dir = typed;
        }
        break;
      }
      default:
        break;
    }
  } while (!accepted || result == kChoseEsc);
}

}  // namespace

// The mode is set before anything is drawn: the title screen leaves graphics mode up, and the
// menus are laid out for 40 columns.
void show_heading() {
  pc::text_mode(pc::kVideoModeText40);
  ui::show_heading(kEscHint);
}

// No is the preselected button, so Enter alone does not quit; Esc answers no as well.
void confirm_quit(bool& quit) {
  quit = ui::ask_yes_no(kQuitQuestion, pc::Text(), 10, 10, 30, ui::kAnswerNo) == ui::kAnswerYes;
  pc::text_background(pc::kBlack);
}

// Returns only once a catalogue has opened and lists at least one active game, so the main loop
// can go on to the game list. Any other result brings the menu back.
void choose_data_dir() {
  ProgramState& state = program_state();
  // Taken once, before the loop, so each failed try goes back to the directory held on entry. If
  // that was "c:\bingo\" and drive A has no catalogue, data_dir turns from "a:\" back to
  // "c:\bingo\".
  const pc::Text remembered = state.data_dir;
  for (;;) {
    pc::report_screen(pc::Screen::kDriveMenu);
    if (started_from_diskette()) {
      choose_on_diskette();
    } else {
      choose_on_hard_disk();
    }

    bool failed = false;
    library::open_catalogue(failed);
    if (!failed) {
      library::read_active_list();
      library::close_catalogue();
      if (library::catalogue().active_count == 0) ui::message_box(kNoActiveGames);
    }
    // failed is tested first because the active list is read only after a successful open;
    // otherwise the count would not belong to this try.
    if (!failed && library::catalogue().active_count > 0) return;
    state.data_dir = remembered;
  }
}

}  // namespace shell
