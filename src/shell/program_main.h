// SPDX-License-Identifier: GPL-3.0-or-later
// The program's spine: start-up, command line, main loop. Only the host that
// starts the program and the tests include this; the layers below the shell
// use shell/program_state.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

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

// Clears every record and every file-scope state of the program layers, as
// a fresh start of the program finds them (the machine is pc::reset_machine's).
void reset_program();

// The board that every game of the run deals when it fills it (the host's
// --deal); it stays over reset_program, as the command line does.
void set_given_deal(const std::vector<std::int16_t>& questions);

}  // namespace shell
