// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of the workshop's Worker: the board a pupil first sees, drawn
// by the player's own program layers run in the Worker's module on a virtual
// clock, with the same keys and start time as vorur-make preview.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/display/render.h"
#include "library_compiler.h"

namespace tools {

// Writes the game alone (at place 1) into dir of the module's own files and
// runs the player to its board; false with error.
bool preview_board(const std::filesystem::path& dir, const CompiledLibrary& compiled,
                   const CompiledGame& game, host::Frame& board, std::string& error);

}  // namespace tools
