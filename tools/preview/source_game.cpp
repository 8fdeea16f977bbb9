// SPDX-License-Identifier: GPL-3.0-or-later
#include "source_game.h"

#include <cstdio>

#include "game_choice.h"
#include "messages.h"
#include "native_file_system.h"
#include "tool_say.h"

namespace tools {

bool load_source(const std::filesystem::path& source, const CsvGameOptions& csv, bool strict,
                 SourceGames& out) {
  Diagnostics d;
  // Filled in place before compiling, because the compiled games point into this record.
  out.lib = read_library_source(native_files(), source, csv, d);
  apply_csv_defaults(out.lib, csv);
  // Added when nothing else went wrong, so a source that failed to read does not get a second,
  // misleading message.
  if (out.lib.games.empty() && !d.has_errors())
    d.error({source.string()}, {tr_later("the source holds no game"), {}});
  CompileOptions co;
  co.strict = strict;
  co.quiet = true;
  out.compiled = compile_library(native_files(), out.lib, co, d);
  return print_or_refuse(d);
}

const CompiledGame* choose_compiled(const SourceGames& games, std::string_view choice,
                                    int& list_row, std::string& error) {
  const auto entries = game_choices(games.lib);
  const auto chosen = choose_game(choice, entries, error);
  if (!chosen) return nullptr;
  list_row = entries[*chosen].list_row;
  // Games are matched by the address of their source record. A chosen game with no compiled
  // counterpart falls through to the message below.
  for (const auto& g : games.compiled.games)
    if (g.source == &games.lib.games[*chosen]) return &g;
  error = fill(tr("{1} has faults and cannot be shown"), {game_label(games.lib.games[*chosen])});
  return nullptr;
}

}  // namespace tools
