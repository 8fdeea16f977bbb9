// SPDX-License-Identifier: GPL-3.0-or-later
// The squares of a picture game: tiles cut from the game's slide as the
// player cuts them, in the slide's own colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card_pages.h"

namespace tools {

// Tiles 1 to count (row by row, five to a row, 64 x 36 pixels each) of a
// slide's screen-image file. False with error when the file is not a
// four-colour picture the player can show.
bool slide_tiles(const std::vector<std::uint8_t>& file, int count, std::vector<CardTile>& tiles,
                 std::string& error);

}  // namespace tools
