// SPDX-License-Identifier: GPL-3.0-or-later
// reset_program: every record and file-scope state of the program layers
// back to what a fresh start finds. A record or state added to a layer is
// added here too, or the tests that run one program after another in one
// process see it leak from test to test.
#include "gfx/graphics.h"
#include "library/catalogue.h"
#include "library/game_content.h"
#include "library/game_open.h"
#include "play/board.h"
#include "play/game_clock.h"
#include "play/play_state.h"
#include "shell/program_main.h"
#include "state/program_state.h"
#include "ui/text_screen.h"

namespace shell {

void reset_program() {
  program_state() = ProgramState{};
  library::reset_catalogue();
  library::game_content() = library::GameContent{};
  library::game_file() = pc::File{};
  play::play_state() = play::PlayState{};
  play::board_state() = play::BoardState{};
  play::game_clock() = play::GameClock{};
  ui::reset_text_screen();
  gfx::reset_graphics();
}

}  // namespace shell
