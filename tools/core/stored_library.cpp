// SPDX-License-Identifier: GPL-3.0-or-later
#include "stored_library.h"

#include <span>

#include "file_system.h"
#include "library/game_format.h"
#include "library/game_rules.h"

namespace tools {

// Turns the raw files of a library folder into values that can be asked about.
// read_stored_catalogue keeps the bytes of the names and index files and fills listed from the
// index; the StoredCatalogue methods then search listed or decode a record from those bytes when
// asked. decode_stored_game works apart from the catalogue, on the bytes of one game file. Places
// in listed count from 1, which leaves 0 free to mean not listed.
int StoredCatalogue::position_of(int game) const {
  for (int k = 1; k <= 20; ++k)
    if (listed[static_cast<std::size_t>(k)] == game) return k;
  return 0;
}

bool StoredCatalogue::in_use(int game) const {
  // The length is tested first because index_record makes a span of fixed size without checking.
  return index && index->size() >= library::kIndexRecordBytes &&
         library::index_in_use(index_record(*index), game) != 0;
}

std::optional<library::CatalogueEntry> StoredCatalogue::entry(int game) const {
  // Records lie in game order with game 1 at offset 0, so game must be at least 1.
  const std::size_t at = static_cast<std::size_t>(game - 1) * library::kNamesRecordBytes;
  if (!names || names->size() < at + library::kNamesRecordBytes) return std::nullopt;
  return library::decode_names_record(std::span<const std::uint8_t, library::kNamesRecordBytes>(
      names->data() + at, library::kNamesRecordBytes));
}

StoredCatalogue read_stored_catalogue(const FileSystem& files, const std::filesystem::path& dir) {
  StoredCatalogue c;
  auto read = [&](const char* name, std::optional<std::vector<std::uint8_t>>& bytes) {
    const auto p = find_no_case(files, dir, name);
    // A missing file is not a read error; it only leaves bytes at nullopt.
    if (!p) return;
    std::string error;
    bytes = files.read(*p, error);
    if (!bytes) c.read_errors.push_back(error);
  };
  read(library::kNamesFileName, c.names);
  read(library::kIndexFileName, c.index);
  // A short index keeps its bytes, so a caller can tell it from a missing one, but listed stays
  // all zeros.
  if (!c.index || c.index->size() < library::kIndexRecordBytes) return c;
  const library::ActiveList list = library::active_list(index_record(*c.index));
  for (int k = 1; k <= library::kListPlaces; ++k)
    c.listed[static_cast<std::size_t>(k)] = list.game_at[static_cast<std::size_t>(k - 1)];
  return c;
}

StoredGame decode_stored_game(std::vector<std::uint8_t> bytes) {
  StoredGame g;
  g.bytes = std::move(bytes);
  // Whole records only: the division drops an incomplete one at the end.
  g.records = g.bytes.size() / library::kGameRecordBytes;
  auto record = [&](std::size_t i) {
    return library::decode_game_record(std::span<const std::uint8_t, library::kGameRecordBytes>(
        g.bytes.data() + i * library::kGameRecordBytes, library::kGameRecordBytes));
  };
  for (std::size_t i = 0; i < 25 && i < g.records; ++i) {
    auto f = record(i);
    g.questions[i] = f.question;
    g.answers[i] = f.answer;
  }
  // In a slide game the first answer names the slide and the last one holds the colours, so these
  // answers are not text for the pupil.
  if (library::is_slide_answer(g.answers[0])) {
    g.has_slide = true;
    g.slide_name = std::string(library::slide_file_name(g.answers[0]).bytes());
    const library::SlideColours colours = library::slide_colours(g.answers[library::kPairs - 1]);
    g.cursor_colour = colours.cursor;
    g.line_colour = colours.line;
  }
  if (library::has_vowel_records(g.records)) {
    g.has_vowel_codes = true;
    for (const library::VowelRecord& v : library::vowel_records(record(library::kPairs).question)) {
      // Pair 0 marks an entry without a pair. A record number past the end of the file is passed
      // over, which leaves that pair's vowels empty.
      if (v.pair == 0 || v.record >= g.records) continue;
      auto f = record(v.record);
      g.question_vowels[static_cast<std::size_t>(v.pair - 1)] = f.question;
      g.answer_vowels[static_cast<std::size_t>(v.pair - 1)] = f.answer;
    }
  }
  return g;
}

}  // namespace tools
