// SPDX-License-Identifier: GPL-3.0-or-later
// A bingo set as a PDF (the cards, then the caller's sheet) or as pictures
// (one PNG a card, and the sheet), made in memory for the one writer.
#pragma once

#include <cstdint>
#include <vector>

#include "card_pages.h"
#include "file_system.h"

namespace tools {

// Pictures are drawn at this resolution.
inline constexpr double kCardPictureDpi = 150;

std::vector<std::uint8_t> cards_pdf(const CardSet& set, Paper paper, int per_page);

// card-01.png ... (numbered to the width of the count), then sheet.png.
std::vector<OutputFile> cards_pictures(const CardSet& set, Paper paper, int per_page);

}  // namespace tools
