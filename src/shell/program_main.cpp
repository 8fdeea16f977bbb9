// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_main.h"

#include "library/catalogue.h"
#include "library/game_content.h"
#include "library/game_list.h"
#include "library/game_open.h"
#include "library/settings.h"
#include "pc/activity.h"
#include "pc/cga.h"
#include "pc/console.h"
#include "pc/dos.h"
#include "pc/random.h"
#include "play/board_geometry.h"
#include "play/play_state.h"
#include "screens/title_screens.h"
#include "shell/data_dir.h"
#include "state/program_state.h"
#include "ui/file_errors.h"
#include "ui/text_ops.h"
#include "ui/text_screen.h"

namespace shell {

namespace {

constexpr int kDirCapacity = 80;

// The integer text conversion of one argument; false when it is not a number.
// The name of the game about to be played, for the host's window title.
pc::Text game_being_played(const ProgramState& state, const DirectArguments& direct) {
  const int place = state.direct_mode ? direct.position : state.selected_entry;
  if (place < 1 || place > library::catalogue().active_count) return {};
  return library::catalogue().active_entries[static_cast<std::size_t>(place - 1)].name;
}

bool argument_value(const std::string& argument, std::int16_t& value) {
  return ui::text_to_int(pc::from_utf8(argument), value);
}

}  // namespace

int program_main(const std::vector<std::string>& args) {
  ProgramState& state = program_state();

  pc::console_init();
  ui::init_text_screen();

  state.start_dir = pc::cut(pc::get_current_dir(), kDirCapacity);

  state.data_dir = state.start_dir;
  bool ok = false;
  ui::check_directory(ok, state.data_dir, state.start_dir);
  if (!ok) state.data_dir.clear();

  pc::randomize();

  state.line_colour = 3;
  state.cursor_colour = 1;
  state.fill_colour = 2;

  show_title_screen();
  run_main_loop(args);

  // Only direct mode comes back here; the interactive quit ends by itself.
  pc::change_dir(state.start_dir);
  pc::io_result();
  pc::text_mode(pc::kVideoModeText80);
  return 0;
}

DirectArguments parse_command_line(const std::vector<std::string>& args) {
  ProgramState& state = program_state();
  DirectArguments direct;
  // Kept (docs/quirks.md, Command line): exactly four arguments, no more and
  // no fewer, are direct mode; the others are not looked at.
  state.direct_mode = args.size() == 4;
  if (!state.direct_mode) return direct;

  std::int16_t value = 0;
  // Kept (docs/quirks.md, Command line): above 20, or not a number, is the
  // first game; 0 and below pass, and end the program without playing.
  direct.position = (argument_value(args[0], value) && value <= 20) ? value : std::int16_t{1};

  // Kept (docs/quirks.md, Command line): a time or board choice out of its
  // range is 3; the flash is on for Y or y exactly.
  state.time_choice = (argument_value(args[1], value) && value >= 1 && value <= kTimeChoices)
                          ? value
                          : std::int16_t{3};
  state.bar_step_seconds = bar_step_seconds_for(state.time_choice);

  state.flash_on_error = args[2] == "Y" || args[2] == "y";

  std::int16_t board_choice =
      (argument_value(args[3], value) && value >= 1 && value <= 3) ? value : std::int16_t{3};
  direct.board_size = static_cast<std::int16_t>(board_choice + 2);
  return direct;
}

void set_board_origin() {
  ProgramState& state = program_state();
  // load_game and the settings give only 3, 4 or 5; any other size keeps
  // the origin it had.
  if (state.board_size < 3 || state.board_size > play::kLargestBoard) return;
  state.board_origin_x = static_cast<std::int16_t>(play::board_origin_x(state.board_size));
  state.board_origin_y = static_cast<std::int16_t>(play::board_origin_y(state.board_size));
}

void run_main_loop(const std::vector<std::string>& args) {
  ProgramState& state = program_state();
  const DirectArguments direct = parse_command_line(args);

  do {
    bool list_cancelled = false;
    if (!state.direct_mode) choose_data_dir();
    show_splash_screen();
    do {
      if (state.direct_mode) {
        library::open_game_by_position(direct.position, list_cancelled);
      } else {
        library::choose_game(list_cancelled);
      }
      if (list_cancelled) break;

      bool loaded = false;
      library::load_game(loaded);
      // A game file that cannot be read as stored has been reported: back to
      // the list, or the end in direct mode.
      if (!loaded) continue;

      bool settings_cancelled = false;
      if (state.direct_mode) {
        state.board_size = direct.board_size;
      } else {
        library::choose_settings(settings_cancelled);
      }
      if (!settings_cancelled) {
        set_board_origin();
        const pc::Text name = game_being_played(state, direct);
        pc::set_activity(name);
        pc::report_screen({.screen = pc::Screen::kBoard,
                           .text = name,
                           .place = state.direct_mode ? direct.position : state.selected_entry,
                           .time_choice = state.time_choice,
                           .board_choice = state.board_size - 2,
                           .flash = state.flash_on_error});
        play::play_game();
        pc::set_activity(pc::Text());
      }
    } while (!state.direct_mode);
  } while (!state.direct_mode);
}

}  // namespace shell
