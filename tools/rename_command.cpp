// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make rename and move: a game of a library folder gets a new name (and
// description), or another row of the game list. Only the catalogue changes.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "commands.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "library/game_rules.h"
#include "library_writer.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

// Returns the status it was given, so a caller can print and leave in one statement.
int fault(const std::string& m, int status) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), m.c_str());
  return status;
}

// The folder's catalogue and the game chosen in it; a status other than
// kStatusDone after a message.
int open_game(const std::filesystem::path& disk, const std::string& choice, StoredCatalogue& cat,
              GameChoiceEntry& game, std::optional<LibraryLock>& lock) {
  std::error_code ec;
  if (!std::filesystem::is_directory(disk, ec))
    return fault(fill(tr("{1} is not a folder"), {disk.string()}), kStatusUsage);
  // Held from the catalogue's reading to its writing: no other run's change is lost.
  lock.emplace(disk);
  // The lock belongs to the caller and so outlives this function, covering the write that follows.
  // The catalogue must not be read before it is held.
  if (!lock->held()) return fault(lock->error(), kStatusInputFaults);
  cat = read_stored_catalogue(disk);
  if (!cat.names || !cat.index || cat.index->size() < library::kIndexRecordBytes)
    return fault(fill(tr("{1} holds no catalogue the player can read ({2} and {3})"),
                      {disk.string(), library::kNamesFileName, library::kIndexFileName}),
                 kStatusInputFaults);
  const auto games = game_choices(cat);
  std::string error;
  const auto chosen = choose_game(choice, games, error);
  if (!chosen) return fault(error, kStatusUsage);
  // Copied out, since the list of choices ends with this function.
  game = games[*chosen];
  return kStatusDone;
}

// Writes the given catalogue files through write_library and turns the outcome into an exit
// status, printing the message when it fails.
int write_catalogue(const std::filesystem::path& disk, std::vector<OutputFile> files) {
  const LibraryWriteResult written = write_library(disk, {std::move(files), {}, false});
  if (written.written()) return kStatusDone;
  return fault(written.message, written.outcome == LibraryWriteOutcome::kRefused
                                    ? kStatusUsage
                                    : kStatusInputFaults);
}

}  // namespace

// Puts the new texts into the game's stored entry, then replaces that one record in a copy of the
// names file. Nothing is written while a text has errors.
int run_rename(const RenameOptions& options) {
  StoredCatalogue cat;
  GameChoiceEntry game;
  std::optional<LibraryLock> lock;
  if (const int status = open_game(options.disk, options.game, cat, game, lock);
      status != kStatusDone)
    return status;
  Diagnostics d;
  EncodeOptions eo;
  eo.allow_marks = false;
  // Faults are collected, not returned at once, so the name and the description are both checked
  // in one run.
  auto encode = [&](const std::string& text, const char* what, pc::Text& out) {
    const EncodedText e = encode_text(text, eo);
    for (const auto& w : e.warnings) d.warning({}, fill(tr("{1}: {2}"), {what, w.message}));
    for (const auto& err : e.errors) d.error({}, fill(tr("{1}: {2}"), {what, err.message}));
    // The length is tested when encoding succeeded, so a faulty text does not draw a second
    // message about its length.
    if (e.ok() && e.stored.length > library::kNameCapacity)
      d.error(
          {},
          fill(trn("{1} has {2} character (vowel points not counted); it holds at most {3}",
                   "{1} has {2} characters (vowel points not counted); it holds at most {3}",
                   static_cast<unsigned long>(e.stored.length)),
               {what, std::to_string(e.stored.length), std::to_string(library::kNameCapacity)}));
    // Set even after an error; the check of d below returns before such a text could be stored.
    out = e.stored.text;
  };
  // Starting from the stored entry keeps the old description when no new one is given. A game
  // without an entry starts from an empty one.
  library::CatalogueEntry entry = cat.entry(game.number).value_or(library::CatalogueEntry{});
  encode(options.name, tr("the name"), entry.name);
  if (options.description) encode(*options.description, tr("the description"), entry.description);
  // Printed before the check, so warnings show even when the rename goes through.
  d.print(stderr);
  if (d.has_errors()) return kStatusInputFaults;
  std::vector<std::uint8_t> names = *cat.names;
  const std::size_t at = static_cast<std::size_t>(game.number - 1) * library::kNamesRecordBytes;
  // A names file too short for this game is filled up with zeros: game 5 in a file of three
  // records makes it five. A longer file keeps its length, and the other records stay as they are.
  if (names.size() < at + library::kNamesRecordBytes)
    names.resize(at + library::kNamesRecordBytes, 0);
  const auto record = library::encode_names_record(entry);
  std::copy(record.begin(), record.end(), names.begin() + static_cast<std::ptrdiff_t>(at));
  if (const int status = write_catalogue(options.disk, {{library::kNamesFileName, names}});
      status != kStatusDone)
    return status;
  std::printf("%s\n", fill(tr("game {1} \"{2}\" is now \"{3}\""),
                           {std::to_string(game.number), game.name, logical_text(entry.name)})
                          .c_str());
  return kStatusDone;
}

// Takes the game out of the list, puts it back at the row asked for, and writes the index. Row 0
// skips the second step.
int run_move(const MoveOptions& options) {
  StoredCatalogue cat;
  GameChoiceEntry game;
  std::optional<LibraryLock> lock;
  if (const int status = open_game(options.disk, options.game, cat, game, lock);
      status != kStatusDone)
    return status;
  std::vector<std::uint8_t> index = *cat.index;
  std::vector<int> rows = list_rows(index);
  // Taken out before the count below, so a game can move within a full list: 20 listed games leave
  // 19. It also keeps the game from being listed twice. A game not in the list changes nothing
  // here.
  rows.erase(std::remove(rows.begin(), rows.end(), game.number), rows.end());
  if (options.row < 0 || options.row > library::kListPlaces)
    return fault(
        fill(tr("row {1} is outside 1 to 20 of the game list (0 takes the game out of it)"),
             {std::to_string(options.row)}),
        kStatusUsage);
  // Reached with 20 other games listed, that is, when an unlisted game is to join a full list.
  if (options.row > 0 && rows.size() >= static_cast<std::size_t>(library::kListPlaces))
    return fault(tr("the game list holds 20 games already; take one out of it first"),
                 kStatusUsage);
  if (options.row > 0) {
    // Rows count from 1, places from 0. A row past the end is drawn in: with four other games
    // listed, row 2 gives place 1, and row 10 gives min(9, 4) = 4, the end.
    const auto place =
        std::min<std::size_t>(static_cast<std::size_t>(options.row - 1), rows.size());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), game.number);
  }
  set_list_rows(index, rows);
  if (const int status = write_catalogue(options.disk, {{library::kIndexFileName, index}});
      status != kStatusDone)
    return status;
  // The row is looked up again because it may differ from the one asked for: in the case of row 10
  // above, the message says row 5. The game is missing from the list when row 0 was given.
  const auto at = std::find(rows.begin(), rows.end(), game.number);
  if (at == rows.end())
    std::printf("%s\n", fill(tr("game {1} \"{2}\" is out of the game list"),
                             {std::to_string(game.number), game.name})
                            .c_str());
  else
    std::printf("%s\n", fill(tr("game {1} \"{2}\" is at row {3} of the game list"),
                             {std::to_string(game.number), game.name,
                              std::to_string(at - rows.begin() + 1)})
                            .c_str());
  return kStatusDone;
}

}  // namespace tools
