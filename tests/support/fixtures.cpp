// SPDX-License-Identifier: GPL-3.0-or-later
// Game directories for the tests, written with the library's own format code.
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "run_vorur.h"

namespace vt {

namespace {

// Builds game directories and screen image files by handing plain test data to the library's
// encoders and writing the returned bytes unchanged. write_catalogue fills the names and index
// records in memory, writes both, then calls write_game_file for each game that asks for a file.
// Output goes through open_output, which empties an old file and throws when it cannot open one,
// and then through append, which needs contiguous bytes behind data().
template <typename Bytes>
void append(std::ofstream& out, const Bytes& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::ofstream open_output(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return out;
}

}  // namespace

void write_catalogue(const std::filesystem::path& dir, const std::vector<FixtureGame>& games) {
  int highest = 0;
  for (const FixtureGame& g : games) highest = std::max(highest, g.number);

  // Names file: a record for every number up to the highest game; the
  // numbers that hold no game get an empty record.
  std::vector<library::NamesRecord> names(static_cast<std::size_t>(highest),
                                          library::NamesRecord{});
  library::IndexRecord index{};
  for (const FixtureGame& g : games) {
    // This runs before names is indexed and before a file is opened, so a bad number throws with
    // nothing written. Two games with the same number share one slot, and the later one wins.
    if (g.number < 1 || g.number > 255) throw std::invalid_argument("game number out of range");
    library::CatalogueEntry entry;
    entry.name = pc::from_utf8(g.name);
    entry.description = pc::from_utf8(g.description);
    names[static_cast<std::size_t>(g.number - 1)] = library::encode_names_record(entry);
    library::set_index_position(index, g.number, static_cast<std::uint8_t>(g.position));
    library::set_index_in_use(index, g.number, g.in_use ? 1 : 0);
  }

  std::ofstream names_out = open_output(dir / library::kNamesFileName);
  for (const auto& record : names) append(names_out, record);
  std::ofstream index_out = open_output(dir / library::kIndexFileName);
  append(index_out, index);

  for (const FixtureGame& g : games) {
    if (g.write_file)
      write_game_file(dir / std::string(library::game_file_name(g.number).bytes()), g);
  }
}

void write_game_file(const std::filesystem::path& file, const FixtureGame& game) {
  std::ofstream out = open_output(file);
  // The file starts with kPairs records whatever the game holds: missing pairs are encoded from
  // default fields, and pairs beyond kPairs are dropped.
  for (int n = 0; n < library::kPairs; ++n) {
    library::GameRecordFields fields;
    if (static_cast<std::size_t>(n) < game.pairs.size()) {
      fields.question = pc::from_utf8(game.pairs[static_cast<std::size_t>(n)].first);
      fields.answer = pc::from_utf8(game.pairs[static_cast<std::size_t>(n)].second);
    }
    append(out, library::encode_game_record(fields));
  }
  if (!game.with_vowel_records && !game.vowel_list) return;

  library::GameRecordFields list;
  std::vector<library::GameRecordFields> records;
  // Vowel codes go in as raw bytes, unlike the questions and answers above, which are converted
  // from UTF-8.
  auto codes = [](const std::pair<std::string, std::string>& v) {
    return library::GameRecordFields{pc::Text(v.first), pc::Text(v.second)};
  };
  // A given list is written as it stands, with a record for every vowel entry, even an empty one,
  // so list and records may disagree.
  if (game.vowel_list) {
    list.question = pc::Text(*game.vowel_list);
    for (const auto& v : game.vowels) records.push_back(codes(v));
  } else {
    // One record for every pair that has codes, named in pair order.
    for (std::size_t i = 0; i < game.vowels.size() && i < library::kPairs; ++i) {
      const auto& v = game.vowels[i];
      // With codes for pairs 1 and 3 but none for pair 2, the list gets two characters, for 1 and
      // 3, and two records follow it.
      if (v.first.empty() && v.second.empty()) continue;
      list.question.push_back(library::vowel_list_char(static_cast<int>(i) + 1));
      records.push_back(codes(v));
    }
  }
  append(out, library::encode_game_record(list));
  for (const auto& r : records) append(out, library::encode_game_record(r));
}

void write_screen_image(const std::filesystem::path& file, const gfx::ScreenImageHeader& header,
                        const std::vector<std::uint8_t>& video) {
  std::ofstream out = open_output(file);
  append(out, gfx::encode_screen_image(header, video));
}

void write_solid_picture(const std::filesystem::path& file, std::uint8_t value, int rows) {
  std::vector<std::uint8_t> video(pc::kVideoBytes, 0);
  // Four 2-bit pixels share a byte, and multiplying by 0x55 repeats the value in each: 2 gives
  // 0xAA. This holds for values 0 to 3 only.
  const auto byte = static_cast<std::uint8_t>(value * 0x55);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < 320; x += 4) video[pc::pixel_offset(x, y)] = byte;
  write_screen_image(file, gfx::ScreenImageHeader{4, 1, 0, 0, 0}, video);
}

}  // namespace vt
