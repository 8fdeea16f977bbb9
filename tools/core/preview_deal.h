// SPDX-License-Identifier: GPL-3.0-or-later
// How a preview reaches the board a pupil first sees: the player started in
// direct mode on the game alone (place 1, no time limit, no flashing, its
// board), the title and the help picture passed with a key each, on the
// virtual clock's fixed start, so that the deal is the same every time. The
// tool's preview and the page's workshop run the player so.
#pragma once

#include <string>
#include <vector>

#include "library_compiler.h"

namespace tools {

inline constexpr const char* kKeysToTheBoard = "Space Space";

// The player's direct-mode arguments for a game's board size.
inline std::vector<std::string> preview_arguments(int board_size) {
  constexpr const char* kNoTimeLimit = "6";
  constexpr const char* kFlashOff = "n";
  return {"1", kNoTimeLimit, kFlashOff, board_argument(board_size)};
}

}  // namespace tools
