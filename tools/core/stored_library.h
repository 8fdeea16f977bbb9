// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a library folder as the player reads it, for dump and check.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "file_system.h"
#include "library/catalogue.h"
#include "library/catalogue_format.h"
#include "pc/text.h"

namespace tools {

struct StoredCatalogue {
  std::optional<std::vector<std::uint8_t>> names, index;  // file bytes, nullopt when missing
  std::vector<std::string> read_errors;  // of a file that is there but cannot be read
  std::array<int, 21> listed{};          // game number at positions 1..20, 0 when none
  // Position (1..20) at which game n is listed, 0 when not listed.
  int position_of(int game) const;
  bool in_use(int game) const;
  // Names record of game n, when the names file holds it.
  std::optional<library::CatalogueEntry> entry(int game) const;
};

StoredCatalogue read_stored_catalogue(const FileSystem& files, const std::filesystem::path& dir);

// The record the player reads from an index file of at least that size; the
// bytes after it stay the file's own.
inline std::span<const std::uint8_t, library::kIndexRecordBytes> index_record(
    const std::vector<std::uint8_t>& index) {
  return std::span<const std::uint8_t, library::kIndexRecordBytes>(index.data(),
                                                                   library::kIndexRecordBytes);
}

struct StoredGame {
  std::vector<std::uint8_t> bytes;
  std::size_t records = 0;
  std::array<pc::Text, 25> questions{}, answers{}, question_vowels{}, answer_vowels{};
  bool has_vowel_codes = false;
  bool has_slide = false;
  std::string slide_name;
  int cursor_colour = 1, line_colour = 3;  // as the player takes them
};

// As load_game reads it; records the file lacks stay empty.
StoredGame decode_stored_game(std::vector<std::uint8_t> bytes);

}  // namespace tools
