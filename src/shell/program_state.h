// ProgramState and the program's spine: start-up, command line, main loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/text.h"

namespace shell {

struct ProgramState {
  pc::Text start_dir;  // capacity 80
  pc::Text data_dir;   // capacity 80
  bool direct_mode = false;
  std::int16_t board_size = 0;
  std::int16_t board_origin_x = 0;
  std::int16_t board_origin_y = 0;
  std::int16_t cursor_colour = 1;
  std::int16_t line_colour = 3;
  std::int16_t fill_colour = 2;
  std::int16_t time_choice = 0;
  std::int16_t bar_step_seconds = 0;
  bool flash_on_error = false;
  std::int16_t selected_entry = 0;
};

ProgramState& program_state();

struct DirectArguments {
  std::int16_t position = 1;
  std::int16_t board_size = 5;
};

// The program; args are the program arguments (not the host's options).
// Returns the exit code; the quit path ends through pc::halt.
int program_main(const std::vector<std::string>& args);
DirectArguments parse_command_line(const std::vector<std::string>& args);
void run_main_loop(const std::vector<std::string>& args);
void set_board_origin();

}  // namespace shell
