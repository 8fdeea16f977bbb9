// SPDX-License-Identifier: GPL-3.0-or-later
// Opening game files: from the list, and by active position in direct mode.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace library {

// The game file between its opening and load_game.
pc::File& game_file();

int open_game_file(int game_number);
void open_game_by_position(std::int16_t position, bool& failed);

}  // namespace library
