// SPDX-License-Identifier: GPL-3.0-or-later
// A source read and compiled, and one of its games chosen, for the commands
// that show or play a game straight from its source (preview, play).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "csv_source.h"
#include "library_compiler.h"
#include "library_source.h"

namespace tools {

struct SourceGames {
  LibrarySource lib;
  CompiledLibrary compiled;  // points into lib: the record stays where it is
};

// Reads and compiles the source, printing its warnings and errors in the
// source's order; false when it has errors (the message says how many).
bool load_source(const std::filesystem::path& source, const CsvGameOptions& csv, bool strict,
                 SourceGames& out);

// The compiled game that choice names (a number, @ and a list row, or a
// name), and its row in the list the library would show (0 when not listed);
// nullptr with a message.
const CompiledGame* choose_compiled(const SourceGames& games, std::string_view choice,
                                    int& list_row, std::string& error);

}  // namespace tools
