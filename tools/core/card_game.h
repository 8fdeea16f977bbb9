// SPDX-License-Identifier: GPL-3.0-or-later
// The game that printed cards show, read as the player reads it: from a
// library folder (its catalogue, the game's file, its slide) or from a source
// (the files a build would write), so that the cards show what the player
// will.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_system.h"

namespace tools {

// The game as the cards need it: its name, the pool the player deals, its
// slide's file for a picture game.
struct CardGame {
  std::string name;
  int board = 0;  // the player's board
  // The pairs that have a question, and where each is in the game (0 to 24).
  std::vector<std::string> questions, answers;
  std::vector<std::size_t> pairs;
  bool picture = false;
  std::string slide_name;
  std::optional<std::vector<std::uint8_t>> slide;
};

struct CardGameReading {
  Diagnostics diagnostics;               // a source's
  std::vector<std::string> read_errors;  // files that are there but cannot be read
  std::string error;                     // why the game cannot be had (when not empty)
};

// The game that choice names in library, a folder holding a catalogue or a
// source; false when it cannot be had (reading says why).
bool read_card_game(const FileSystem& files, const std::filesystem::path& library,
                    const std::string& choice, CardGame& out, CardGameReading& reading);

}  // namespace tools
