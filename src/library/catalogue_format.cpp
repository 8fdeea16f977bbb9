// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/catalogue_format.h"

#include <algorithm>

namespace library {

namespace {

// A text field of the names file: length byte, then 35 characters.
pc::Text decode_field(std::span<const std::uint8_t> field) {
  // The cap keeps the loop inside the field: a stored length of 200 reads 35 characters.
  int length = std::min<int>(field[0], kNameCapacity);
  pc::Text t;
  for (int i = 0; i < length; ++i) t.push_back(field[static_cast<std::size_t>(1 + i)]);
  return t;
}

// Writes the length and the characters and leaves the rest of the field untouched; the zeros there
// come from the caller's cleared record.
void encode_field(const pc::Text& text, std::span<std::uint8_t> field) {
  pc::Text t = pc::cut(text, kNameCapacity);
  field[0] = static_cast<std::uint8_t>(t.length());
  for (int i = 0; i < t.length(); ++i) field[static_cast<std::size_t>(1 + i)] = t[i];
}

// 36 bytes, so two fields fill the 72-byte record exactly.
constexpr std::size_t kFieldBytes = 1 + kNameCapacity;

}  // namespace

// The name is taken from bytes 0 to 35, the description from 36 to 71.
CatalogueEntry decode_names_record(std::span<const std::uint8_t, kNamesRecordBytes> record) {
  CatalogueEntry entry;
  entry.name = decode_field(record.subspan(0, kFieldBytes));
  entry.description = decode_field(record.subspan(kFieldBytes, kFieldBytes));
  return entry;
}

NamesRecord encode_names_record(const CatalogueEntry& entry) {
  NamesRecord record{};
  encode_field(entry.name, std::span<std::uint8_t>(record).subspan(0, kFieldBytes));
  encode_field(entry.description,
               std::span<std::uint8_t>(record).subspan(kFieldBytes, kFieldBytes));
  return record;
}

}  // namespace library
