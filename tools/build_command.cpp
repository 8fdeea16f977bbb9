// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make build: a game library from its source.
#include <algorithm>
#include <cstdio>
#include <map>

#include "commands.h"
#include "files.h"
#include "game_choice.h"
#include "library/catalogue_format.h"
#include "library_compiler.h"
#include "library_source.h"
#include "library_writer.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

// The games in use in dir's catalogue that the source does not hold.
std::vector<GameChoiceEntry> games_left_out(const std::filesystem::path& dir,
                                            const LibrarySource& lib) {
  std::vector<GameChoiceEntry> out;
  std::error_code ec;
  // A folder that does not exist yet gives an empty list, so a first build into it is not held up.
  // Passing ec makes the test return false where it would otherwise throw.
  if (!std::filesystem::is_directory(dir, ec)) return out;
  const StoredCatalogue cat = read_stored_catalogue(dir);
  for (const auto& g : game_choices(cat)) {
    // Games are matched by number alone. With games 3 and 7 on the disk and only a 3 in the
    // source, 7 is returned; the disk's 3 counts as held even under another name.
    const bool in_source = std::any_of(lib.games.begin(), lib.games.end(),
                                       [&](const GameSource& s) { return s.number == g.number; });
    if (!in_source) out.push_back(g);
  }
  return out;
}

}  // namespace

int run_build(const BuildOptions& options) {
  Diagnostics d;
  LibrarySource lib = read_library_source(options.source, options.csv, d);
  // A CSV game without --number and --position is game 1, first in the list.
  apply_csv_defaults(lib, options.csv);
  // Reported only when reading found no error, since a failed read already explains why there are
  // no games.
  if (lib.games.empty() && !d.has_errors())
    d.error({options.source.string()}, tr("the source holds no game"));
  // Position 0 means out of the list, so one game with a position above 0 is enough. An unlisted
  // library is only warned about here.
  bool listed = false;
  for (const auto& g : lib.games) listed = listed || g.position > 0;
  if (!listed && !lib.games.empty())
    d.warning({options.source.string()},
              tr("no game has a place in the list, so the player lists none"));
  CompileOptions co;
  co.strict = options.strict;
  co.quiet = options.quiet;
  // Compiling goes on even after reading errors, so the faults of both steps gather in d and are
  // printed together below. Nothing in the output folder has been touched up to that point.
  const CompiledLibrary compiled = compile_library(lib, co, d);
  // Flushes what is already on stdout so that it comes before the diagnostics when both streams go
  // to the same place.
  std::fflush(stdout);
  if (!d.print_or_refuse(stderr)) return kStatusInputFaults;
  // Held from the check of the old catalogue to the writing.
  const LibraryLock lock(options.out_dir);
  if (!lock.held()) {
    std::fprintf(stderr, "%s%s\n", tr("error: "), lock.error().c_str());
    return kStatusInputFaults;
  }
  // Must run under the lock: the catalogue compared here is then the one that the writing below
  // replaces. With --force the old catalogue is not read at all.
  if (!options.force) {
    const auto others = games_left_out(options.out_dir, lib);
    if (!others.empty()) {
      std::string list;
      // Builds text such as 3 "A", 7 "B"; the separator is left out only while the list is still
      // empty.
      for (const auto& g : others)
        list += (list.empty() ? "" : ", ") + std::to_string(g.number) + " \"" + g.name + "\"";
      std::fprintf(stderr, "%s%s\n", tr("error: "),
                   fill(trn("{1} holds a game that the source does not: {2}. Building would "
                            "take it out of the catalogue. To add the source's games to the "
                            "library, use  vorur-make add {3} {1}; to replace the library, "
                            "build with --force.",
                            "{1} holds games that the source does not: {2}. Building would "
                            "take them out of the catalogue. To add the source's games to the "
                            "library, use  vorur-make add {3} {1}; to replace the library, "
                            "build with --force.",
                            others.size()),
                        {options.out_dir.string(), list, options.source.string()})
                       .c_str());
      return kStatusUsage;
    }
  }

  std::vector<OutputFile> out;
  library::IndexRecord index{};
  // The names file reaches only to the highest number used. Games 2 and 5 give five records, with
  // those of 1, 3 and 4 left zero.
  int highest = 0;
  for (const auto& g : compiled.games) highest = std::max(highest, g.number);
  std::vector<std::uint8_t> names(static_cast<std::size_t>(highest) * library::kNamesRecordBytes,
                                  0);
  for (const auto& g : compiled.games) {
    // Records are placed by number, not by order in the source: game 5 starts at 4 *
    // kNamesRecordBytes. This relies on compiled numbers being at least 1.
    std::copy(g.names_record.begin(), g.names_record.end(),
              names.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(g.number - 1) *
                                                          library::kNamesRecordBytes));
    // The index started zeroed, so numbers that no game claims stay marked as not in use.
    library::set_index_in_use(index, g.number, 1);
    library::set_index_position(index, g.number, static_cast<std::uint8_t>(g.position));
    out.push_back(g.file);
  }
  if (compiled.title) out.push_back(*compiled.title);
  if (compiled.splash) out.push_back(*compiled.splash);
  for (const auto& s : compiled.slides) out.push_back(s);
  // Moving leaves names unusable from here on; the index is a fixed record and is copied into a
  // vector instead.
  out.push_back({library::kNamesFileName, std::move(names)});
  out.push_back({library::kIndexFileName, std::vector<std::uint8_t>(index.begin(), index.end())});
  // Counted before out is moved away on the next line. Two games, a title picture and no slides
  // make 5, as the two catalogue files count too.
  const std::size_t files = out.size();
  const LibraryWriteResult written = write_library(options.out_dir, {std::move(out), {}, false});
  if (!written.written()) {
    std::fprintf(stderr, "%s%s\n", tr("error: "), written.message.c_str());
    // A refused write gets the same status as the refusal above; other failures to write count as
    // input faults.
    return written.outcome == LibraryWriteOutcome::kRefused ? kStatusUsage : kStatusInputFaults;
  }
  if (!options.quiet)
    std::printf("%s\n", fill(trn("wrote {1} game and {2} files to {3}",
                                 "wrote {1} games and {2} files to {3}", compiled.games.size()),
                             {std::to_string(compiled.games.size()), std::to_string(files),
                              options.out_dir.string()})
                            .c_str());
  return kStatusDone;
}

}  // namespace tools
