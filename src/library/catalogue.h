// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of a drive or directory: the active list in memory.
#pragma once

#include <array>
#include <cstdint>

#include "pc/text.h"

namespace library {

struct CatalogueEntry {
  pc::Text name;         // capacity 35, typing order
  pc::Text description;  // capacity 35, typing order
};

struct Catalogue {
  std::int16_t active_count = 0;
  std::array<std::int16_t, 20> active_games{};  // game numbers in list order; -1 when none
  std::array<CatalogueEntry, 20> active_entries{};
  std::int16_t dormant_count = 0;
};

Catalogue& catalogue();
// The record and the catalogue files as a fresh start of the program finds them.
void reset_catalogue();

void open_catalogue(bool& failed);
void read_active_list();
void close_catalogue();

}  // namespace library
