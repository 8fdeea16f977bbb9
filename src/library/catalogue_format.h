// SPDX-License-Identifier: GPL-3.0-or-later
// Byte layouts of the catalogue files, the reading side beside the writing
// side, so that the player, the tools and the tests share one description.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gfx/screen_image.h"
#include "library/catalogue.h"
#include "pc/text.h"

namespace library {

inline constexpr char kNamesFileName[] = "HBNAM.DAT";
inline constexpr char kIndexFileName[] = "HBINDX.DAT";
// The pictures of the title and the splash screen, beside the catalogue.
using gfx::kSplashFileName;
using gfx::kTitleFileName;
inline constexpr std::size_t kNamesRecordBytes = 72;
inline constexpr std::size_t kIndexRecordBytes = 510;
inline constexpr int kNameCapacity = 35;

using NamesRecord = std::array<std::uint8_t, kNamesRecordBytes>;
using IndexRecord = std::array<std::uint8_t, kIndexRecordBytes>;

// A stored length above 35 is taken as 35.
CatalogueEntry decode_names_record(std::span<const std::uint8_t, kNamesRecordBytes> record);
// Bytes past each text's length are written as zeros.
NamesRecord encode_names_record(const CatalogueEntry& entry);

// Position byte (0 = not active, 1..20 = list place) and in-use byte of game n (1..255).
inline std::uint8_t index_position(std::span<const std::uint8_t, kIndexRecordBytes> r, int game) {
  return r[static_cast<std::size_t>(game - 1)];
}
inline std::uint8_t index_in_use(std::span<const std::uint8_t, kIndexRecordBytes> r, int game) {
  return r[static_cast<std::size_t>(254 + game)];
}
inline void set_index_position(IndexRecord& r, int game, std::uint8_t pos) {
  r[static_cast<std::size_t>(game - 1)] = pos;
}
inline void set_index_in_use(IndexRecord& r, int game, std::uint8_t used) {
  r[static_cast<std::size_t>(254 + game)] = used;
}

}  // namespace library
