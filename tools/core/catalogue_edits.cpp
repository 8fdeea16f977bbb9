// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue_edits.h"

#include "catalogue_policy.h"
#include "disk.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "messages.h"

namespace tools {

namespace {

// The disk, its lock and the game chosen in it; false with the result's
// outcome set.
bool open_game(FileSystem& files, const std::filesystem::path& dir, const std::string& choice,
               DiskParts parts, Disk& disk, std::unique_ptr<FileSystem::Lock>& lock,
               EditResult& result) {
  // The result starts out as kDone, so each false return here sets its own outcome first.
  if (files.kind(dir) != FileKind::kFolder) {
    result.outcome = EditResult::Outcome::kNotAFolder;
    return false;
  }
  // Held from the catalogue's reading to its writing: no other run's change is lost.
  std::string error;
  // The lock goes to the caller's own pointer, so it lasts beyond this function and through the
  // caller's write.
  lock = files.lock(dir, error);
  if (!lock) {
    result.outcome = EditResult::Outcome::kNoLock;
    result.message = Message(error);
    return false;
  }
  disk = read_disk(files, dir, parts);
  if (!disk.holds_catalogue()) {
    result.outcome = EditResult::Outcome::kNoCatalogue;
    return false;
  }
  // choose_game gives an index into this list, not a game number; the number and the old name are
  // both looked up through it.
  const auto games = game_choices(*disk.catalogue);
  const auto chosen = choose_game(choice, games, error);
  if (!chosen) {
    result.outcome = EditResult::Outcome::kNoSuchGame;
    result.message = Message(error);
    return false;
  }
  result.number = games[*chosen].number;
  result.name = games[*chosen].name;
  return true;
}

// The last step of the edits. Callers build the change from the model's bytes, so the model must
// be fully updated before the call; the outcome then follows what the file system reports.
void write(FileSystem& files, const std::filesystem::path& dir, const LibraryChange& change,
           EditResult& result) {
  result.written = files.write_library(dir, change);
  result.outcome =
      result.written.written() ? EditResult::Outcome::kDone : EditResult::Outcome::kWriteFailed;
}

}  // namespace

EditResult remove_from_disk(FileSystem& files, const std::filesystem::path& dir,
                            const std::string& game) {
  EditResult result;
  Disk disk;
  std::unique_ptr<FileSystem::Lock> lock;
  // Everything is read, not just the catalogue, because remove_game looks into the other games'
  // files to see whether the slide is shared.
  if (!open_game(files, dir, game, DiskParts::kEverything, disk, lock, result)) return result;
  // This clears the game in the model, so it must run before index_file() gives the bytes to
  // write. The names file is not rewritten.
  result.removed = remove_game(disk, result.number);
  LibraryChange change;
  change.write.push_back({library::kIndexFileName, disk.catalogue->index_file()});
  change.remove = result.removed;
  write(files, dir, change, result);
  return result;
}

EditResult rename_on_disk(FileSystem& files, const std::filesystem::path& dir,
                          const std::string& game, const std::string& name,
                          const std::optional<std::string>& description) {
  EditResult result;
  Disk disk;
  std::unique_ptr<FileSystem::Lock> lock;
  // A rename touches only the names record, so the catalogue alone is read.
  if (!open_game(files, dir, game, DiskParts::kCatalogue, disk, lock, result)) return result;
  Diagnostics& d = result.diagnostics;
  EncodeOptions eo;
  eo.allow_marks = false;
  // Adds faults to the diagnostics instead of returning at the first, so one run reports those of
  // both the name and the description.
  auto encode = [&](const std::string& text, const char* what, pc::Text& out) {
    const EncodedText e = encode_text(text, eo);
    for (const auto& w : e.warnings) d.warning({}, {tr_later("{1}: {2}"), {what, w.message}});
    for (const auto& err : e.errors) d.error({}, {tr_later("{1}: {2}"), {what, err.message}});
    // The length is that of the encoded text, and it is checked only when the encoding succeeded.
    if (e.ok() && e.stored.length > library::kNameCapacity)
      d.error({},
              {trn_later("{1} has {2} character (vowel points not counted); it holds at most "
                         "{3}",
                         "{1} has {2} characters (vowel points not counted); it holds at most "
                         "{3}"),
               static_cast<unsigned long>(e.stored.length),
               {what, std::to_string(e.stored.length), std::to_string(library::kNameCapacity)}});
    // Assigned even after an error. That changes only the local entry, and the error check below
    // returns before the entry reaches the catalogue.
    out = e.stored.text;
  };
  CatalogueGame& g = disk.catalogue->game(result.number);
  // Starts from the stored entry, so a rename without a description keeps the old one.
  library::CatalogueEntry entry = g.entry();
  encode(name, tr("the name"), entry.name);
  if (description) encode(*description, tr("the description"), entry.description);
  if (d.has_errors()) {
    result.outcome = EditResult::Outcome::kFaults;
    return result;
  }
  disk.catalogue->set_names(result.number, library::encode_names_record(entry));
  // Taken from the encoded entry, so it reports the name as stored rather than as typed.
  result.new_name = logical_text(entry.name);
  write(files, dir, {{{library::kNamesFileName, disk.catalogue->names_file()}}, {}, false}, result);
  return result;
}

EditResult move_on_disk(FileSystem& files, const std::filesystem::path& dir,
                        const std::string& game, int row) {
  EditResult result;
  Disk disk;
  std::unique_ptr<FileSystem::Lock> lock;
  if (!open_game(files, dir, game, DiskParts::kCatalogue, disk, lock, result)) return result;
  // Both refusals return before the write, so a refused move leaves the files as they were.
  switch (move_game(*disk.catalogue, result.number, row)) {
    case MoveOutcome::kRowOutsideList:
      result.outcome = EditResult::Outcome::kRefused;
      result.message = Message(
          tr_later("row {1} is outside 1 to 20 of the game list (0 takes the game out of it)"),
          {std::to_string(row)});
      return result;
    case MoveOutcome::kListFull:
      result.outcome = EditResult::Outcome::kRefused;
      result.message =
          Message(tr_later("the game list holds 20 games already; take one out of it first"), {});
      return result;
    case MoveOutcome::kMoved:
      break;
  }
  // Read back from the list, since move_game clamps a row past the end: with 4 other games listed,
  // asking for row 12 gives row 5.
  result.row = list_row_of(*disk.catalogue, result.number);
  write(files, dir, {{{library::kIndexFileName, disk.catalogue->index_file()}}, {}, false}, result);
  return result;
}

}  // namespace tools
