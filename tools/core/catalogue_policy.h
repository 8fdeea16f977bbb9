// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which the tool changes a disk's catalogue: which number and
// place a new game takes, where a moved game goes, what a removed game takes
// with it, and what is refused. Pure functions on the disk's model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "disk.h"

namespace tools {

// --- add ----------------------------------------------------------------------

struct NewGame {
  int number = 0;           // the source's number; 0 when it leaves the number open
  int source_position = 0;  // its place in the source's list (0 out of it)
  std::optional<int> row;   // a row asked for on the command line (0: out of the list)
  library::NamesRecord names{};
};

struct Placement {
  enum class Outcome {
    kAdded,
    kNoFreeNumber,  // the disk uses all 255 numbers
    kListFull,      // the game list holds 20 games already
  };
  Outcome outcome = Outcome::kAdded;
  std::size_t game = 0;  // the index of the new game in the request
  int number = 0;        // the number it takes
  int place = 0;         // its position byte (0 out of the list)
  // It asked for a number that the disk holds: by a game of the catalogue
  // (number_holder_in_use) or by a file of its own.
  bool renumbered = false;
  bool number_holder_in_use = false;
  int asked_number = 0;
};

// The new games in the order they are placed: the source's listed games in
// its list order, then its others.
std::vector<std::size_t> placing_order(const std::vector<NewGame>& games);

// Adds the games to the catalogue. A game keeps its own number where the disk
// leaves it free (not in use, no file of its name among file_names); the
// others take the lowest numbers still free, in placing order. Each takes the
// place after the highest place in use, else the lowest free one, unless
// dormant or its row is 0; a row asked for puts it at that row of the list,
// the games from there on moving down. Placements come in placing order; a
// game refused is not added.
std::vector<Placement> add_games(DiskCatalogue& catalogue,
                                 const std::vector<std::string>& file_names,
                                 const std::vector<NewGame>& games, bool dormant);

// --- move -----------------------------------------------------------------------

enum class MoveOutcome {
  kMoved,
  kRowOutsideList,  // not 0..20
  kListFull,        // a row asked for while 20 other games are listed
};
// Puts the game at row (1..20) of the list, the games from there on moving
// down, or out of it (0). The row it gets is the one the list then shows.
MoveOutcome move_game(DiskCatalogue& catalogue, int number, int row);
// The row (1..20) the list shows the game at, 0 when it is not listed.
int list_row_of(const DiskCatalogue& catalogue, int number);

// --- remove ---------------------------------------------------------------------

// Takes the game out of the catalogue; what it leaves to remove from the
// disk: its game file, and its slide when no other game in use shows it (the
// names as the disk spells them).
std::vector<std::string> remove_game(Disk& disk, int number);

}  // namespace tools
