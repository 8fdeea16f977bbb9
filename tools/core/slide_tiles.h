// SPDX-License-Identifier: GPL-3.0-or-later
// The squares of a picture game: tiles cut from the game's slide as the
// player cuts them, in the slide's own colours, and which of them look the
// same. Pixels only; nothing here draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A picture-game square: the slide's tile as the player shows it.
struct SlideTile {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row by row
};

// Tiles 1 to count (row by row, five to a row, 64 x 36 pixels each) of a
// slide's screen-image file. False with error when the file is not a
// four-colour picture the player can show.
bool slide_tiles(const std::vector<std::uint8_t>& file, int count, std::vector<SlideTile>& tiles,
                 std::string& error);

// Tiles of the same pixels share a look (numbered in order of first showing).
std::vector<int> looks_by_pixels(const std::vector<SlideTile>& tiles);

}  // namespace tools
