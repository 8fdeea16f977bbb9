// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing one game of a library or of a source by what a teacher types:
// a number is the game's number (as in the source and in ZUdud<n>.dat), "@N"
// is the N-th row of the game list as the player shows it, any other text is
// a game's name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct LibrarySource;
struct StoredCatalogue;
struct DiskCatalogue;

struct GameChoiceEntry {
  int number = 0;    // 1..255
  int list_row = 0;  // row of the game list the player shows (1..20), 0 when not listed
  std::string name;  // in logical order, UTF-8
};

// The games of a source in its order (the index of an entry is the index of
// lib.games); list rows as the player will show them after a build.
std::vector<GameChoiceEntry> game_choices(const LibrarySource& lib);
// The games in use of a library folder's catalogue, by number.
std::vector<GameChoiceEntry> game_choices(const StoredCatalogue& catalogue);
std::vector<GameChoiceEntry> game_choices(const DiskCatalogue& catalogue);

// The index in games of the game that choice names; nullopt with a message
// in the user's language (no such game, a name held by several, an @ place
// that is not a row of the list, an empty choice).
std::optional<std::size_t> choose_game(std::string_view choice,
                                       const std::vector<GameChoiceEntry>& games,
                                       std::string& error);

}  // namespace tools
