// SPDX-License-Identifier: GPL-3.0-or-later
// Every global record and file-scope state of the program layers, where it
// is defined and what brings it back to a fresh start. reset_program()
// resets them all from this list; scripts/check-records fails when a layer
// holds a state that is not listed here, so that none leaks from one run of
// the program to the next in one process (a start again, the tests).
#pragma once

#include "gfx/graphics.h"
#include "library/catalogue.h"
#include "library/game_content.h"
#include "library/game_open.h"
#include "pc/dos.h"
#include "play/board.h"
#include "play/game_clock.h"
#include "play/play_state.h"
#include "state/program_state.h"
#include "ui/pointer_input.h"
#include "ui/text_screen.h"

namespace shell {

struct ProgramRecord {
  const char* file;   // under src/
  const char* names;  // its variables there, blank-separated
  // Back to a fresh start's; null for a state that a run keeps over the
  // reset on purpose (as it keeps its command line).
  void (*reset)();
};

inline constexpr ProgramRecord kProgramRecords[] = {
    {"state/program_state.cpp", "state", [] { program_state() = ProgramState{}; }},
    {"library/catalogue.cpp", "c g_names_file g_index_file", &library::reset_catalogue},
    {"library/game_content.cpp", "content",
     [] { library::game_content() = library::GameContent{}; }},
    {"library/game_open.cpp", "g_game_file", [] { library::game_file() = pc::File{}; }},
    {"play/play_state.cpp", "state", [] { play::play_state() = play::PlayState{}; }},
    {"play/board.cpp", "board", [] { play::board_state() = play::BoardState{}; }},
    {"play/game_clock.cpp", "clock", [] { play::game_clock() = play::GameClock{}; }},
    // The board the host's --deal gives every game of the run: kept, as the
    // command line is.
    {"play/board.cpp", "deal", nullptr},
    {"ui/text_screen.cpp", "g_mono_screen g_video_segment", &ui::reset_text_screen},
    {"ui/pointer_input.cpp", "g_escape_hint", &ui::reset_pointer_input},
    {"gfx/graphics.cpp", "g_window", &gfx::reset_graphics},
};

}  // namespace shell
