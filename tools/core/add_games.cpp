// SPDX-License-Identifier: GPL-3.0-or-later
#include "add_games.h"

#include "catalogue_policy.h"
#include "disk.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "library/game_format.h"
#include "library_compiler.h"
#include "library_source.h"
#include "messages.h"

namespace tools {

namespace {

// Adds the games of a source to an existing disk while holding the disk's lock. The catalogue is
// read, the source compiled, and add_games gives each game a number and a row; file names are then
// adjusted and the files gathered into one change. Faults of the source and refusals by the disk
// collect in the same diagnostics, and nothing is written if there is an error among them.
// Compiled games point into lib.games and placements index compiled.games, so neither vector may
// be resized or reordered along the way.
std::string quoted_name(const std::string& name) {
  return "\"" + name + "\"";
}

}  // namespace

AddResult add_to_disk(FileSystem& files, const AddRequest& request) {
  AddResult result;
  // Refers into result, so every return below carries the messages gathered so far.
  Diagnostics& d = result.diagnostics;
  if (files.kind(request.disk) != FileKind::kFolder) {
    result.outcome = AddResult::Outcome::kNotAFolder;
    return result;
  }
  // Held from the catalogue's reading to its writing: no other run's game is lost.
  const auto lock = files.lock(request.disk, result.lock_error);
  if (!lock) {
    result.outcome = AddResult::Outcome::kNoLock;
    return result;
  }
  Disk disk = read_disk(files, request.disk, DiskParts::kCatalogue);
  if (!disk.holds_catalogue()) {
    result.outcome = AddResult::Outcome::kNoCatalogue;
    return result;
  }

  LibrarySource lib = read_library_source(files, request.source, request.csv, d);
  // Reported only when reading gave no error, so a source that could not be read is not also
  // called empty.
  if (lib.games.empty() && !d.has_errors())
    d.error({request.source.string()}, {tr_later("the source holds no game"), {}});
  // Numbers the source leaves open are found below; compile them as 1 meanwhile.
  std::vector<bool> open_number(lib.games.size());
  for (std::size_t i = 0; i < lib.games.size(); ++i) {
    // A number of 0 is open only when the source wrote nothing for it; a 0 with written text stays
    // as it is for the compiler to see.
    open_number[i] = lib.games[i].number == 0 && lib.games[i].number_written.empty();
    if (open_number[i]) lib.games[i].number = 1;
  }
  CompileOptions co;
  co.strict = request.strict;
  co.quiet = true;
  CompiledLibrary compiled = compile_library(files, lib, co, d);
  if ((lib.title || lib.splash) && !request.replace_title)
    d.warning({request.source.string()},
              {tr_later("the source's title and splash pictures are left out: the disk keeps its "
                        "own (--replace-title puts the source's in their place)"),
               {}});

  // The new games as the catalogue's rules see them; a CSV game's
  // --position asks for a row (0 keeps it out of the list).
  std::vector<NewGame> games;
  for (const CompiledGame& g : compiled.games) {
    // The distance from the start of lib.games is the game's index there, which is how open_number
    // is indexed.
    const auto index = static_cast<std::size_t>(g.source - lib.games.data());
    NewGame n;
    // Passes 0 for an open number, since g.number holds only the temporary 1.
    n.number = open_number[index] ? 0 : g.number;
    n.source_position = g.position;
    if (g.source->from_csv && request.csv.position) n.row = g.source->position;
    n.names = g.names_record;
    games.push_back(n);
  }
  // Taken before add_games changes the catalogue, so disk_name gives the earlier holder of a
  // number and not a game just added.
  const auto disk_games = game_choices(*disk.catalogue);
  auto disk_name = [&](int n) {
    for (const auto& g : disk_games)
      if (g.number == n) return g.name;
    return std::string();
  };
  // games was filled in the order of compiled.games, so a placement's game index fits both. The
  // catalogue is updated in memory only.
  const std::vector<Placement> placed =
      add_games(*disk.catalogue, disk.entries, games, request.dormant);

  // Kept apart from the diagnostics to choose the outcome: when source faults and refusals occur
  // together, kRefused is returned.
  bool refused = false;  // the disk cannot take what the source asks
  LibraryChange change;
  // A refused game does not end the loop, so one run reports the trouble of every game.
  for (const Placement& p : placed) {
    CompiledGame& g = compiled.games[p.game];
    const std::string label = game_label(*g.source);
    if (p.outcome == Placement::Outcome::kNoFreeNumber) {
      refused = true;
      d.error(g.source->where,
              {tr_later("{1}: the disk has no free game number left (all 255 are used)"), {label}});
      continue;
    }
    if (p.outcome == Placement::Outcome::kListFull) {
      refused = true;
      d.error(g.source->where,
              {tr_later("{1}: the game list of the disk holds 20 games already, as many as it "
                        "can; add it with --dormant to keep it out of the list, or remove a game "
                        "first"),
               {label}});
      continue;
    }
    const std::string name = logical_text(library::decode_names_record(g.names_record).name);
    if (p.renumbered) {
      // A number can be taken in two ways: by a game in the catalogue, or by a file on the disk
      // that already has the name such a game would get.
      const std::string holder =
          p.number_holder_in_use
              ? fill(tr("game {1} on the disk is {2}"),
                     {std::to_string(p.asked_number), quoted_name(disk_name(p.asked_number))})
              : fill(tr("the disk holds a file {1} of its own"),
                     {std::string(library::game_file_name(p.asked_number).bytes())});
      result.renumbered.push_back({tr_later("{1}; the new game {2} becomes game {3}"),
                                   {holder, quoted_name(name), std::to_string(p.number)}});
    }
    // The number test alone is not enough in general: an open game compiled as 1 and placed at 1
    // compares equal. This must run before g.number is overwritten below.
    if (p.number != g.number || open_number[static_cast<std::size_t>(g.source - lib.games.data())])
      // The file name and the slide's default name follow the new number.
      g.file.name = std::string(library::game_file_name(p.number).bytes());
    g.number = p.number;
    g.position = p.place;
    // Copies the file, so its new name has to be set by now.
    change.write.push_back(g.file);
  }

  // Slides: one of the same name on the disk must be the same picture.
  for (const auto& s : compiled.slides) {
    if (const auto there = disk.entry_named(s.name)) {
      std::string error;
      // Read under the name the disk gives for the entry, which is the one the message shows as
      // well.
      const auto bytes = files.read(request.disk / *there, error);
      // A picture that cannot be read counts as different, since it cannot be shown to be the
      // same.
      if (!bytes || *bytes != s.bytes) {
        refused = true;
        d.error({request.source.string()},
                {tr_later("the disk holds another picture named {1}; give the source's slide "
                          "another name"),
                 {*there}});
      }
      // The same picture is already there and is not written again.
      continue;
    }
    change.write.push_back(s);
  }
  // A picture the source lacks adds nothing to the change, so the disk keeps its own.
  if (request.replace_title) {
    if (compiled.title) change.write.push_back(*compiled.title);
    if (compiled.splash) change.write.push_back(*compiled.splash);
  }
  // Tested only now, so that faults of the source and refusals by the disk are shown together. The
  // changed catalogue is dropped with disk.
  if (d.has_errors()) {
    result.outcome = refused ? AddResult::Outcome::kRefused : AddResult::Outcome::kFaults;
    return result;
  }
  // Both catalogue files come from the updated catalogue and must be written together with the
  // games they describe.
  change.write.push_back({library::kNamesFileName, disk.catalogue->names_file()});
  change.write.push_back({library::kIndexFileName, disk.catalogue->index_file()});
  result.written = files.write_library(request.disk, change);
  if (!result.written.written()) {
    result.outcome = AddResult::Outcome::kWriteFailed;
    return result;
  }
  // Every placement succeeded if this point is reached, as a failed one would have left an error.
  // Numbers are final and rows come from the updated catalogue.
  for (const Placement& p : placed) {
    const CompiledGame& g = compiled.games[p.game];
    result.added.push_back({g.number,
                            logical_text(library::decode_names_record(g.names_record).name),
                            list_row_of(*disk.catalogue, g.number)});
  }
  result.outcome = AddResult::Outcome::kAdded;
  return result;
}

}  // namespace tools
