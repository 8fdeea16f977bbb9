// SPDX-License-Identifier: GPL-3.0-or-later
// The deal of a set of bingo cards from a game's pool (card_game.h): the
// card its pairs fill, the looks of its answers, and the cards and the
// caller's order for a seed, so that every front end deals the same set for
// the same seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card_deal.h"

namespace tools {

// Whether a card of size squares a side has a middle square to leave free.
constexpr bool has_middle_square(int size) {
  return size % 2 == 1;
}

// The largest card (3 squares a side up to the player's board) that so many
// pairs fill, 0 when they fill none.
int card_size_filled(int board, std::size_t pairs, bool free_centre);

// Every card size that so many pairs fill, smallest first: from 3 squares a
// side up to card_size_filled, and with a free centre only those with a
// middle square. Empty when they fill none. What a front end offers; the
// cards of any other size are refused.
std::vector<int> card_sizes_filled(int board, std::size_t pairs, bool free_centre);

// Entries that show the same text share a look.
std::vector<int> looks_by_text(const std::vector<std::string>& shown);

struct CardDeal {
  std::vector<std::vector<int>> cards;  // as deal_cards gives them
  std::vector<int> call_order;          // pool indices in the caller's order
};
// count cards of spec from the pool's looks, then the caller's order of its
// questions, all from one generator of seed.
CardDeal deal_card_set(const std::vector<int>& look, const CardSpec& spec, int count,
                       std::size_t questions, std::uint64_t seed);

}  // namespace tools
