// SPDX-License-Identifier: GPL-3.0-or-later
#include "disk.h"

#include <algorithm>
#include <span>

#include "library/game_format.h"

namespace tools {

// Holds a game disk's catalogue in memory, decodes it from its two files and encodes it again, and
// reads a whole disk folder around it. Decoding splits each file into known records and a tail of
// leftover bytes; encoding writes the records and then the tail, which is how unchanged files come
// out the same. Reading a folder takes the catalogue first, because its in-use marks decide which
// game files are read, and a game's first record decides which slide is.
library::CatalogueEntry CatalogueGame::entry() const {
  if (!names) return {};
  return library::decode_names_record(*names);
}

library::IndexRecord DiskCatalogue::index_record() const {
  library::IndexRecord r{};
  // Place and in-use mark are copied apart from each other, so a number can be in use without a
  // place and the record still keeps both bytes.
  for (int n = 1; n <= library::kGameNumbers; ++n) {
    library::set_index_position(r, n, game(n).place);
    library::set_index_in_use(r, n, game(n).in_use);
  }
  return r;
}

library::ActiveList DiskCatalogue::list() const {
  const library::IndexRecord r = index_record();
  return library::active_list(r);
}

std::vector<int> DiskCatalogue::rows() const {
  std::vector<int> rows;
  // A 0 in game_at is a place without a game; skipping it closes the gap, so a row's index can
  // differ from its stored place.
  for (int n : list().game_at)
    if (n != 0) rows.push_back(n);
  return rows;
}

void DiskCatalogue::set_rows(const std::vector<int>& rows) {
  // Every place is cleared before any is given, or a game dropped from rows would keep its old one
  // and clash. Rows {7, 3} give game 7 place 1 and game 3 place 2. The numbers must be valid game
  // numbers, as game() does not check its index.
  for (auto& g : games) g.place = 0;
  for (std::size_t r = 0; r < rows.size(); ++r)
    game(rows[r]).place = static_cast<std::uint8_t>(r + 1);
}

void DiskCatalogue::set_names(int number, const library::NamesRecord& record) {
  // The records before it that the file lacks: the first takes what the file
  // held past its last whole record, the rest are zeros.
  for (int n = 1; n < number; ++n) {
    // names_file() stops at the first number without a record, so gaps before the new one must be
    // filled or it would never be written. With two whole records and 5 loose bytes, setting game
    // 5 makes record 3 those 5 bytes and zeros, record 4 all zeros, and record 5 the new one.
    CatalogueGame& g = game(n);
    if (g.names) continue;
    library::NamesRecord filler{};
    std::copy_n(names_rest.begin(), std::min(names_rest.size(), filler.size()), filler.begin());
    names_rest.clear();
    g.names = filler;
  }
  // Loose bytes lie where this new record goes, so they are dropped. When the record was already
  // there, they come after all the records and are kept.
  if (!game(number).names) names_rest.clear();
  game(number).names = record;
}

std::vector<std::uint8_t> DiskCatalogue::index_file() const {
  const library::IndexRecord r = index_record();
  std::vector<std::uint8_t> bytes(r.begin(), r.end());
  bytes.insert(bytes.end(), index_rest.begin(), index_rest.end());
  return bytes;
}

std::vector<std::uint8_t> DiskCatalogue::names_file() const {
  std::vector<std::uint8_t> bytes;
  for (const auto& g : games) {
    // A record's number is its position in the file, so nothing can be written past a gap without
    // shifting it to a wrong game.
    if (!g.names) break;
    bytes.insert(bytes.end(), g.names->begin(), g.names->end());
  }
  bytes.insert(bytes.end(), names_rest.begin(), names_rest.end());
  return bytes;
}

std::optional<DiskCatalogue> decode_catalogue(const std::vector<std::uint8_t>& names,
                                              const std::vector<std::uint8_t>& index) {
  if (index.size() < library::kIndexRecordBytes) return std::nullopt;
  DiskCatalogue c;
  const std::span<const std::uint8_t, library::kIndexRecordBytes> r(index.data(),
                                                                    library::kIndexRecordBytes);
  for (int n = 1; n <= library::kGameNumbers; ++n) {
    c.game(n).place = library::index_position(r, n);
    c.game(n).in_use = library::index_in_use(r, n);
  }
  c.index_rest.assign(index.begin() + library::kIndexRecordBytes, index.end());
  std::size_t at = 0;
  // Stops at the last whole record or the last game number, leaving at on the first byte of the
  // tail. A file of two and a half records fills games 1 and 2 and leaves the half in names_rest.
  for (int n = 1; n <= library::kGameNumbers && at + library::kNamesRecordBytes <= names.size();
       ++n, at += library::kNamesRecordBytes) {
    library::NamesRecord record;
    std::copy_n(names.begin() + static_cast<std::ptrdiff_t>(at), record.size(), record.begin());
    c.game(n).names = record;
  }
  c.names_rest.assign(names.begin() + static_cast<std::ptrdiff_t>(at), names.end());
  return c;
}

std::optional<std::string> Disk::entry_named(const std::string& name) const {
  // The exact spelling goes first, since a folder that tells case apart can hold two names
  // differing only in case.
  if (std::find(entries.begin(), entries.end(), name) != entries.end()) return name;
  const std::string want = upper_ascii(name);
  for (const auto& e : entries)
    if (upper_ascii(e) == want) return e;
  return std::nullopt;
}

Disk read_disk(const FileSystem& files, const std::filesystem::path& dir, DiskParts parts) {
  Disk disk;
  disk.dir = dir;
  disk.entries = files.list(dir);
  std::vector<std::string> used;  // the entries the catalogue uses
  auto read = [&](const std::string& name) {
    DiskFile f;
    // Callers check that the entry exists before they call this; without it the dereference would
    // have no value.
    f.name = *disk.entry_named(name);
    f.bytes = files.read(dir / f.name, f.error);
    // Noted even when the read failed, so that an unreadable file is not listed among the others
    // as well.
    used.push_back(f.name);
    return f;
  };
  std::optional<std::vector<std::uint8_t>> names, index;
  if (disk.entry_named(library::kNamesFileName)) {
    DiskFile f = read(library::kNamesFileName);
    if (f.bytes) {
      disk.names_file = f.name;
      names = std::move(f.bytes);
    }
  }
  if (disk.entry_named(library::kIndexFileName)) {
    DiskFile f = read(library::kIndexFileName);
    if (f.bytes) {
      disk.index_file = f.name;
      index = std::move(f.bytes);
    }
  }
  // Without a names file the catalogue still decodes, with places and marks but no names records.
  if (index) disk.catalogue = decode_catalogue(names.value_or(std::vector<std::uint8_t>{}), *index);
  if (parts == DiskParts::kEverything) {
    auto picture = [&](const std::string& name) {
      const std::string key = upper_ascii(name);
      // The upper-case key makes games that share a slide read it once, however each spells it.
      if (!disk.pictures.count(key) && disk.entry_named(name)) disk.pictures[key] = read(name);
    };
    picture(library::kTitleFileName);
    picture(library::kSplashFileName);
    for (int n = 1; disk.catalogue && n <= library::kGameNumbers; ++n) {
      const std::string name(library::game_file_name(n).bytes());
      if (!disk.catalogue->in_use(n) || !disk.entry_named(name)) continue;
      DiskFile game = read(name);
      // A file too short for one record is still kept in games; only the look for its slide is
      // skipped.
      if (game.bytes && game.bytes->size() >= library::kGameRecordBytes) {
        const auto first =
            library::decode_game_record(std::span<const std::uint8_t, library::kGameRecordBytes>(
                game.bytes->data(), library::kGameRecordBytes));
        if (library::is_slide_answer(first.answer))
          picture(std::string(library::slide_file_name(first.answer).bytes()));
      }
      disk.games[n] = std::move(game);
    }
  }
  // Has to come last, when used holds every file read above.
  for (const auto& e : disk.entries)
    if (std::find(used.begin(), used.end(), e) == used.end()) disk.others.push_back(e);
  return disk;
}

}  // namespace tools
