// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists kept in a spreadsheet: a CSV file is one game, a row a pair,
// question then answer. UTF-8 with or without a byte-order mark (UTF-16 with
// one, and the Windows Hebrew code page 1255 of older spreadsheet programs,
// are read too), cells separated by commas, semicolons or tabs as the
// spreadsheet exported them (the one that gives two cells on the most rows),
// quoted as RFC 4180 says. A first row whose
// cells are the words question and answer (or שאלה and תשובה) is a header.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "diagnostics.h"
#include "library_source.h"

namespace tools {

// What a CSV file cannot say about its game: from the command line.
struct CsvGameOptions {
  std::optional<std::string> name, description;  // the name defaults to the file's name
  std::optional<std::string> number, position;   // as written; see read_csv_game
};

// Reads file as one game. The number and place, when given, are checked as
// the source's are; when not given they stay 0 (build takes 1 and 1, add
// finds a free number and the next place).
GameSource read_csv_game(const FileSystem& files, const std::filesystem::path& file,
                         const CsvGameOptions& options, Diagnostics& diags);

// A CSV game that the command line gives no number or place is game 1,
// first in the list (for build, cards, preview, play and check; add finds
// its own).
void apply_csv_defaults(LibrarySource& lib, const CsvGameOptions& options);

// The pairs of a game as a CSV file: UTF-8 with a byte-order mark (so that
// spreadsheet programs take it as UTF-8), comma separated, a header row.
std::string csv_of_game(const GameSource& game);

}  // namespace tools
