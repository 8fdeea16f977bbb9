// SPDX-License-Identifier: GPL-3.0-or-later
// One game from the deal to the end screen.
#pragma once

#include <cstdint>

#include "play/board_geometry.h"

namespace play {

struct PlayState {
  std::int16_t cursor_x = kCursorOriginX;
  std::int16_t cursor_y = kCursorOriginY;
  std::int16_t question = 0;
  std::int16_t enter_count = 0;
  bool bingo = false;
  bool leave_requested = false;
  std::int16_t complete_line = 0;
};

PlayState& play_state();

void play_game();

}  // namespace play
