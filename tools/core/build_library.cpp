// SPDX-License-Identifier: GPL-3.0-or-later
#include "build_library.h"

#include <algorithm>

#include "library/catalogue_format.h"
#include "library_compiler.h"
#include "library_source.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

// The games in use in dir's catalogue that the source does not hold.
std::vector<GameChoiceEntry> games_left_out(const FileSystem& files,
                                            const std::filesystem::path& dir,
                                            const LibrarySource& lib) {
  std::vector<GameChoiceEntry> out;
  // A folder that does not exist yet has no games to lose.
  if (files.kind(dir) != FileKind::kFolder) return out;
  const StoredCatalogue cat = read_stored_catalogue(files, dir);
  for (const auto& g : game_choices(cat)) {
    // Only numbers are compared: a game on the disk whose number the source also uses is not
    // reported, even if its name differs.
    const bool in_source = std::any_of(lib.games.begin(), lib.games.end(),
                                       [&](const GameSource& s) { return s.number == g.number; });
    if (!in_source) out.push_back(g);
  }
  return out;
}

}  // namespace

// The names file is a plain array of records placed by game number, and the index marks each
// number in use with its place in the list. Game numbers must be at least 1 and distinct, or
// records would land outside the array or overwrite each other.
std::vector<OutputFile> library_files(const CompiledLibrary& compiled) {
  std::vector<OutputFile> out;
  library::IndexRecord index{};
  int highest = 0;
  for (const auto& g : compiled.games) highest = std::max(highest, g.number);
  // Long enough for the highest number, with unused records left zero: games 1 and 5 make five
  // records, of which 2 to 4 stay empty. Without games the array is empty.
  std::vector<std::uint8_t> names(static_cast<std::size_t>(highest) * library::kNamesRecordBytes,
                                  0);
  for (const auto& g : compiled.games) {
    // Game 1 has the first record, so game 3 starts after two records.
    std::copy(g.names_record.begin(), g.names_record.end(),
              names.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(g.number - 1) *
                                                          library::kNamesRecordBytes));
    library::set_index_in_use(index, g.number, 1);
    library::set_index_position(index, g.number, static_cast<std::uint8_t>(g.position));
    out.push_back(g.file);
  }
  if (compiled.title) out.push_back(*compiled.title);
  if (compiled.splash) out.push_back(*compiled.splash);
  for (const auto& s : compiled.slides) out.push_back(s);
  out.push_back({library::kNamesFileName, std::move(names)});
  out.push_back({library::kIndexFileName, std::vector<std::uint8_t>(index.begin(), index.end())});
  return out;
}

// The outcome starts as kFaults, so the early return on errors needs no assignment. Later returns
// set their own.
BuildResult build_library(FileSystem& files, const BuildRequest& request) {
  BuildResult result;
  Diagnostics& d = result.diagnostics;
  LibrarySource lib = read_library_source(files, request.source, request.csv, d);
  // A CSV game without --number and --position is game 1, first in the list.
  apply_csv_defaults(lib, request.csv);
  if (lib.games.empty() && !d.has_errors())
    d.error({request.source.string()}, {tr_later("the source holds no game"), {}});
  // One game with a place above 0 is enough. A list without games is only a warning and does not
  // stop the build.
  bool listed = false;
  for (const auto& g : lib.games) listed = listed || g.position > 0;
  if (!listed && !lib.games.empty())
    d.warning({request.source.string()},
              {tr_later("no game has a place in the list, so the player lists none"), {}});
  CompileOptions co;
  co.strict = request.strict;
  // The compiler is quiet exactly when no progress function was given.
  co.quiet = !request.progress;
  co.progress = request.progress;
  const CompiledLibrary compiled = compile_library(files, lib, co, d);
  // Comes before the lock, so a faulty source is reported without waiting on or touching the
  // output folder.
  if (d.has_errors()) return result;
  // Held from the check of the old catalogue to the writing.
  const auto lock = files.lock(request.out_dir, result.lock_error);
  if (!lock) {
    result.outcome = BuildResult::Outcome::kNoLock;
    return result;
  }
  // With force the old catalogue is not read, and left_out stays empty.
  if (!request.force) {
    result.left_out = games_left_out(files, request.out_dir, lib);
    // Returns with the list filled, so the caller can name the games that would be lost.
    if (!result.left_out.empty()) {
      result.outcome = BuildResult::Outcome::kOthersLeft;
      return result;
    }
  }
  std::vector<OutputFile> out = library_files(compiled);
  // Both counts are set before the write, because out is moved from there. They therefore also
  // hold values when writing fails.
  result.games = compiled.games.size();
  result.files = out.size();
  result.written = files.write_library(request.out_dir, {std::move(out), {}, false});
  result.outcome = result.written.written() ? BuildResult::Outcome::kWritten
                                            : BuildResult::Outcome::kWriteFailed;
  return result;
}

}  // namespace tools
