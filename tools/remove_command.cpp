// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make remove: one game taken out of a library folder: out of its
// catalogue, with its game file, and its slide when no other game shows it.
#include <cstdio>

#include "commands.h"
#include "files.h"
#include "game_choice.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_writer.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

int fault(const std::string& m, int status) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), m.c_str());
  return status;
}

// Reads the slide's name out of the stored game file. A file that is missing or unreadable gives
// no value, just like a game without a slide.
std::optional<std::string> slide_of(const std::filesystem::path& disk, int number) {
  const auto file = find_no_case(disk, std::string(library::game_file_name(number).bytes()));
  auto bytes = file ? read_file(*file) : std::nullopt;
  if (!bytes) return std::nullopt;
  const StoredGame g = decode_stored_game(std::move(*bytes));
  if (!g.has_slide) return std::nullopt;
  return g.slide_name;
}

}  // namespace

// Gathers the whole change first and hands it to write_library in one call, so a fault found
// before that leaves the folder as it was.
int run_remove(const RemoveOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_directory(options.disk, ec))
    return fault(fill(tr("{1} is not a folder"), {options.disk.string()}), kStatusUsage);
  // Held from the catalogue's reading to its writing: no other run's change is lost.
  const LibraryLock lock(options.disk);
  if (!lock.held()) return fault(lock.error(), kStatusInputFaults);
  const StoredCatalogue cat = read_stored_catalogue(options.disk);
  // The length must be known here, because the bytes of the chosen game are reached below by plain
  // indexing.
  if (!cat.names || !cat.index || cat.index->size() < library::kIndexRecordBytes)
    return fault(fill(tr("{1} holds no catalogue the player can read ({2} and {3})"),
                      {options.disk.string(), library::kNamesFileName, library::kIndexFileName}),
                 kStatusInputFaults);
  const auto games = game_choices(cat);
  std::string error;
  const auto chosen = choose_game(options.game, games, error);
  if (!chosen) return fault(error, kStatusUsage);
  const int number = games[*chosen].number;

  std::vector<std::uint8_t> index = *cat.index;
  // The index holds two tables with one byte a game, the second starting at byte 255. Game 3
  // clears bytes 2 and 257. The names file is not changed.
  index[static_cast<std::size_t>(number - 1)] = 0;
  index[static_cast<std::size_t>(254 + number)] = 0;
  LibraryChange change;
  change.write.push_back({library::kIndexFileName, index});
  std::vector<std::string> gone;
  const std::string file_name(library::game_file_name(number).bytes());
  // The name is looked up without regard to case, so the spelling found on disk is the one removed
  // and reported.
  if (auto f = find_no_case(options.disk, file_name)) {
    change.remove.push_back(f->filename().string());
    gone.push_back(f->filename().string());
  }
  // The slide goes too when no game left in the catalogue shows it.
  if (const auto slide = slide_of(options.disk, number)) {
    bool shared = false;
    // A game without a slide gives no value, which cannot equal the name held here, so it does not
    // count as sharing.
    for (const auto& g : games)
      if (g.number != number && slide_of(options.disk, g.number) == slide) shared = true;
    const auto f = find_no_case(options.disk, *slide);
    // A slide whose file is absent adds nothing to the change or to the message.
    if (f && !shared) {
      change.remove.push_back(f->filename().string());
      gone.push_back(f->filename().string());
    }
  }
  const LibraryWriteResult written = write_library(options.disk, change);
  // A refusal by the writer ends with the usage status, and other failures with the input-fault
  // status.
  if (!written.written())
    return fault(written.message, written.outcome == LibraryWriteOutcome::kRefused
                                      ? kStatusUsage
                                      : kStatusInputFaults);
  std::string files;
  // Two names come out as "a, b"; the empty string before the first keeps a comma from leading.
  for (const auto& g : gone) files += (files.empty() ? "" : ", ") + g;
  const std::string what =
      fill(tr("game {1} \"{2}\""), {std::to_string(number), games[*chosen].name});
  if (files.empty())
    std::printf("%s\n", fill(tr("removed {1} from the catalogue"), {what}).c_str());
  else
    std::printf(
        "%s\n",
        fill(tr("removed {1} from the catalogue, and its files {2}"), {what, files}).c_str());
  return kStatusDone;
}

}  // namespace tools
