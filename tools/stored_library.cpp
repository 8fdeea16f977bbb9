/*
 * Reads a library folder's catalogue and the bytes of a stored game back into structures.
 * read_stored_catalogue loads the raw names and index files and turns the index's place bytes into
 * a table from list row to game number. position_of searches that table, while in_use and entry go
 * back to the raw bytes. decode_stored_game stands apart from these and works on the bytes of one
 * game file.
 */
#include "stored_library.h"

#include <span>

#include "files.h"
#include "library/game_format.h"

namespace tools {

int StoredCatalogue::position_of(int game) const {
  for (int k = 1; k <= 20; ++k)
    if (listed[static_cast<std::size_t>(k)] == game) return k;
  return 0;
}

bool StoredCatalogue::in_use(int game) const {
  // The flags follow the 255 place bytes (0 to 254), so game 1 has its flag at byte 255.
  return index && index->size() >= library::kIndexRecordBytes &&
         (*index)[static_cast<std::size_t>(254 + game)] != 0;
}

std::optional<library::CatalogueEntry> StoredCatalogue::entry(int game) const {
  const std::size_t at = static_cast<std::size_t>(game - 1) * library::kNamesRecordBytes;
  if (!names || names->size() < at + library::kNamesRecordBytes) return std::nullopt;
  return library::decode_names_record(std::span<const std::uint8_t, library::kNamesRecordBytes>(
      names->data() + at, library::kNamesRecordBytes));
}

StoredCatalogue read_stored_catalogue(const std::filesystem::path& dir) {
  StoredCatalogue c;
  if (auto p = find_no_case(dir, library::kNamesFileName)) c.names = read_file(*p);
  if (auto p = find_no_case(dir, library::kIndexFileName)) c.index = read_file(*p);
  if (!c.index || c.index->size() < library::kIndexRecordBytes) return c;
  for (int k = 1; k <= 20; ++k) {
    for (int n = 1; n <= 255; ++n) {
      if ((*c.index)[static_cast<std::size_t>(n - 1)] == k) {
        if (c.in_use(n)) c.listed[static_cast<std::size_t>(k)] = n;
        // Only the first game holding place k counts: if it is not in use, the row is left unset
        // and no later game with that place is tried.
        break;
      }
    }
  }
  return c;
}

StoredGame decode_stored_game(std::vector<std::uint8_t> bytes) {
  StoredGame g;
  g.bytes = std::move(bytes);
  // The division drops a partial record at the end.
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
  const std::string a1(g.answers[0].bytes());
  if (a1.find(".SLG") != std::string::npos) {
    g.has_slide = true;
    const auto first = a1.find_first_not_of(' ');
    const auto last = a1.find_last_not_of(' ');
    g.slide_name = upper_ascii(a1.substr(first, last - first + 1)).substr(0, 12);
    const pc::Text& a25 = g.answers[24];
    if (a25.length() >= 1 && a25[0] >= '0' && a25[0] <= '9') g.cursor_colour = a25[0] - '0';
    if (a25.length() >= 2 && a25[1] >= '0' && a25[1] <= '9') g.line_colour = a25[1] - '0';
  }
  if (g.records > 25) {
    g.has_vowel_codes = true;
    const pc::Text list = record(25).question;
    for (int i = 1; i <= list.length(); ++i) {
      const int k = library::vowel_list_pair(list[i - 1]);
      // Character i of the list belongs to record 25 + i: if the third gives pair 7, record 28
      // fills element 6 of both vowel arrays.
      const std::size_t r = 25 + static_cast<std::size_t>(i);
      if (k < 1 || k > 25 || r >= g.records) continue;
      auto f = record(r);
      g.question_vowels[static_cast<std::size_t>(k - 1)] = f.question;
      g.answer_vowels[static_cast<std::size_t>(k - 1)] = f.answer;
    }
  }
  return g;
}

}  // namespace tools
