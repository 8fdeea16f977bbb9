// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make add: games of a source added to a library folder (an old disk),
// whose own files stay byte for byte; only its catalogue changes.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "commands.h"
#include "files.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "library_source.h"
#include "library_writer.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

void say(const std::string& m) {
  std::printf("%s\n", m.c_str());
}

int fault(const std::string& m, int status) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), m.c_str());
  return status;
}

std::string quoted_name(const std::string& name) {
  return "\"" + name + "\"";
}

}  // namespace

int run_add(const AddOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_directory(options.disk, ec))
    return fault(fill(tr("{1} is not a folder"), {options.disk.string()}), kStatusUsage);
  // Held from the catalogue's reading to its writing: no other run's game is lost.
  const LibraryLock lock(options.disk);
  if (!lock.held()) return fault(lock.error(), kStatusInputFaults);
  StoredCatalogue cat = read_stored_catalogue(options.disk);
  if (!cat.names || !cat.index || cat.index->size() < library::kIndexRecordBytes)
    return fault(fill(tr("{1} holds no catalogue the player can read ({2} and {3}); to make a "
                         "new library there, use  vorur-make build"),
                      {options.disk.string(), library::kNamesFileName, library::kIndexFileName}),
                 kStatusInputFaults);

  Diagnostics d;
  LibrarySource lib = read_library_source(options.source, options.csv, d);
  if (lib.games.empty() && !d.has_errors())
    d.error({options.source.string()}, tr("the source holds no game"));
  // Numbers the source leaves open are found below; compile them as 1 meanwhile.
  std::vector<bool> open_number(lib.games.size());
  for (std::size_t i = 0; i < lib.games.size(); ++i) {
    open_number[i] = lib.games[i].number == 0 && lib.games[i].number_written.empty();
    if (open_number[i]) lib.games[i].number = 1;
  }
  CompileOptions co;
  co.strict = options.strict;
  co.quiet = true;
  CompiledLibrary compiled = compile_library(lib, co, d);
  if ((lib.title || lib.splash) && !options.replace_title)
    d.warning({options.source.string()},
              tr("the source's title and splash pictures are left out: the disk keeps its own "
                 "(--replace-title puts the source's in their place)"));
  std::fflush(stdout);

  std::vector<std::uint8_t> index = *cat.index;
  std::vector<std::uint8_t> names = *cat.names;
  auto in_use = [&](int n) { return index[static_cast<std::size_t>(254 + n)] != 0; };
  auto position_byte = [&](int n) -> std::uint8_t& {
    return index[static_cast<std::size_t>(n - 1)];
  };
  const library::ActiveList before = library::active_list(index_record(index));

  // A number is free when the catalogue does not use it and no file of its
  // name lies on the disk (a game left there by an old tool stays as it is).
  std::set<int> taken;
  auto is_free = [&](int n) {
    return !in_use(n) && !taken.count(n) &&
           !find_no_case(options.disk, std::string(library::game_file_name(n).bytes()));
  };
  const auto disk_games = game_choices(cat);
  auto disk_name = [&](int n) {
    for (const auto& g : disk_games)
      if (g.number == n) return g.name;
    return std::string();
  };

  LibraryChange change;
  std::vector<std::string> report;
  bool refused = false;  // the disk cannot take what the source asks
  int listed = before.listed;
  int highest_place = 0;
  for (int k = 1; k <= library::kListPlaces; ++k)
    if (before.game_at[static_cast<std::size_t>(k - 1)] != 0) highest_place = k;
  auto place_free = [&](int k) {
    for (int n = 1; n <= library::kGameNumbers; ++n)
      if (in_use(n) && position_byte(n) == k) return false;
    return true;
  };
  // Every game of the source takes the next place of the list (none with
  // --dormant): the source's listed games in its list order, then its others.
  std::vector<CompiledGame*> order;
  for (auto& g : compiled.games) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(), [](const CompiledGame* a, const CompiledGame* b) {
    const int pa = a->position == 0 ? 1000 : a->position,
              pb = b->position == 0 ? 1000 : b->position;
    return pa < pb;
  });
  // A CSV game's --position: 0 keeps it out of the list, a row puts it at
  // that row (the games from there on move down, as move does).
  auto wanted_row = [&](const CompiledGame& g) -> std::optional<int> {
    if (!g.source->from_csv || !options.csv.position) return std::nullopt;
    return g.source->position;
  };
  auto index_of = [&](const CompiledGame* g) {
    return static_cast<std::size_t>(g->source - lib.games.data());
  };
  // A game keeps its own number where the disk leaves it free; the others
  // then take the lowest numbers still free, in the order of the list.
  std::set<const CompiledGame*> keeps_number;
  for (const CompiledGame* g : order) {
    if (!open_number[index_of(g)] && is_free(g->number)) {
      keeps_number.insert(g);
      taken.insert(g->number);
    }
  }
  for (CompiledGame* g : order) {
    const std::size_t source_index = index_of(g);
    const std::string name = logical_text(library::decode_names_record(g->names_record).name);
    int n = g->number;
    if (!keeps_number.count(g)) {
      int free_number = 0;
      for (int m = 1; m <= library::kGameNumbers && free_number == 0; ++m)
        if (is_free(m)) free_number = m;
      if (free_number == 0) {
        refused = true;
        d.error(g->source->where, fill(tr("{1}: the disk has no free game number left (all 255 "
                                          "are used)"),
                                       {game_label(*g->source)}));
        continue;
      }
      if (!open_number[source_index]) {
        const std::string holder = in_use(n)
                                       ? fill(tr("game {1} on the disk is {2}"),
                                              {std::to_string(n), quoted_name(disk_name(n))})
                                       : fill(tr("the disk holds a file {1} of its own"),
                                              {std::string(library::game_file_name(n).bytes())});
        report.push_back(fill(tr("{1}; the new game {2} becomes game {3}"),
                              {holder, quoted_name(name), std::to_string(free_number)}));
      }
      n = free_number;
      // The file name and the slide's default name follow the new number.
      g->file.name = std::string(library::game_file_name(n).bytes());
    }
    taken.insert(n);
    int place = 0;
    if (!options.dormant && wanted_row(*g) != 0) {
      if (listed >= library::kListPlaces) {
        refused = true;
        d.error(g->source->where,
                fill(tr("{1}: the game list of the disk holds 20 games already, as many as it can; "
                        "add it with --dormant to keep it out of the list, or remove a game "
                        "first"),
                     {game_label(*g->source)}));
        continue;
      }
      if (highest_place < library::kListPlaces && place_free(highest_place + 1)) {
        place = highest_place + 1;
      } else {
        for (int k = 1; k <= library::kListPlaces && place == 0; ++k)
          if (place_free(k)) place = k;
      }
      highest_place = std::max(highest_place, place);
      ++listed;
    }
    // A number the catalogue does not use may still hold a place: it would
    // keep the new game out of the list.
    for (int m = 1; m <= library::kGameNumbers; ++m)
      if (!in_use(m) && place != 0 && position_byte(m) == place) position_byte(m) = 0;
    position_byte(n) = static_cast<std::uint8_t>(place);
    index[static_cast<std::size_t>(254 + n)] = 1;
    const std::size_t at = static_cast<std::size_t>(n - 1) * library::kNamesRecordBytes;
    if (names.size() < at + library::kNamesRecordBytes)
      names.resize(at + library::kNamesRecordBytes, 0);
    std::copy(g->names_record.begin(), g->names_record.end(),
              names.begin() + static_cast<std::ptrdiff_t>(at));
    change.write.push_back(g->file);
    g->number = n;
    g->position = place;
  }

  for (const CompiledGame* g : order) {
    const auto row = wanted_row(*g);
    if (!row || *row == 0 || g->position == 0) continue;
    std::vector<int> rows = list_rows(index);
    rows.erase(std::remove(rows.begin(), rows.end(), g->number), rows.end());
    rows.insert(rows.begin() + std::min<std::ptrdiff_t>(*row - 1, std::ssize(rows)), g->number);
    set_list_rows(index, rows);
  }

  // Slides: one of the same name on the disk must be the same picture.
  for (const auto& s : compiled.slides) {
    if (auto there = find_no_case(options.disk, s.name)) {
      const auto bytes = read_file(*there);
      if (!bytes || *bytes != s.bytes) {
        refused = true;
        d.error({options.source.string()},
                fill(tr("the disk holds another picture named {1}; give the source's slide "
                        "another name"),
                     {there->filename().string()}));
      }
      continue;
    }
    change.write.push_back(s);
  }
  if (options.replace_title) {
    if (compiled.title) change.write.push_back(*compiled.title);
    if (compiled.splash) change.write.push_back(*compiled.splash);
  }

  if (!d.print_or_refuse(stderr)) return refused ? kStatusUsage : kStatusInputFaults;
  change.write.push_back({library::kNamesFileName, names});
  change.write.push_back({library::kIndexFileName, index});
  const LibraryWriteResult written = write_library(options.disk, change);
  if (!written.written())
    return fault(written.message, written.outcome == LibraryWriteOutcome::kRefused
                                      ? kStatusUsage
                                      : kStatusInputFaults);
  for (const auto& r : report) say(r);
  const library::ActiveList after = library::active_list(index_record(index));
  for (const CompiledGame* g : order) {
    const std::string name = logical_text(library::decode_names_record(g->names_record).name);
    int row = 0, rows = 0;
    for (int k = 1; k <= library::kListPlaces; ++k) {
      const int at = after.game_at[static_cast<std::size_t>(k - 1)];
      if (at != 0) ++rows;
      if (at == g->number) row = rows;
    }
    if (row == 0)
      say(fill(tr("added game {1} {2}, out of the game list"),
               {std::to_string(g->number), quoted_name(name)}));
    else
      say(fill(tr("added game {1} {2} at place {3} of the game list"),
               {std::to_string(g->number), quoted_name(name), std::to_string(row)}));
  }
  return kStatusDone;
}

}  // namespace tools
