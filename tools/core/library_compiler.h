// SPDX-License-Identifier: GPL-3.0-or-later
// A library source turned into the bytes of its files: the names record and
// the game file of every game, the title, splash and slide pictures. build
// writes them as a whole library, add merges them into an existing one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_system.h"
#include "library/catalogue_format.h"
#include "library_source.h"

namespace tools {

struct CompileOptions {
  bool strict = false;  // marks the codes cannot show are errors
  bool quiet = false;   // no progress lines
  // Where the progress lines go (one a game of several, one a picture), in
  // the user's language; none when not set.
  std::function<void(const std::string&)> progress;
};

struct CompiledGame {
  const GameSource* source = nullptr;
  int number = 0;
  int position = 0;  // 0 not listed
  library::NamesRecord names_record{};
  OutputFile file;         // ZUdud<n>.dat
  std::string slide_name;  // the DOS name of its slide, empty for a text game
};

struct CompiledLibrary {
  std::vector<CompiledGame> games;
  std::optional<OutputFile> title, splash;  // Vorur.slg, Vorur.slb
  std::vector<OutputFile> slides;
};

// Checks every limit of the old formats and converts every text and picture;
// faults go to diags (nothing is compiled for a game with a fault).
CompiledLibrary compile_library(const FileSystem& files, const LibrarySource& lib,
                                const CompileOptions& options, Diagnostics& diags);

// "game 300", the game's number as the source writes it.
std::string game_label(const GameSource& g);

// The largest board the questions of a compiled game fill (3, 4 or 5).
int board_size_of(const CompiledGame& game);

// The player's direct-mode argument for a board size: "1" for 3 x 3, "2"
// for 4 x 4, "3" for 5 x 5.
std::string board_argument(int board_size);

}  // namespace tools
