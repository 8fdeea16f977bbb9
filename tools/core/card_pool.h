// SPDX-License-Identifier: GPL-3.0-or-later
// What a game's bingo cards are dealt from, as the player reads its file:
// the board its questions fill, the questions and answers on it in logical
// order, its slide for a picture game; and the deal of a set of cards for a
// seed (the cards, then the caller's order), so that every front end prints
// the same set for the same seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card_deal.h"

namespace tools {

struct CardPool {
  int board = 0;  // the player's board: 3, 4 or 5
  // The pairs that have a question (the board's squares without one stay
  // empty in the player; the cards leave those pairs out), and where each is
  // in the game (0 to 24); answers are empty for a picture game.
  std::vector<std::string> questions, answers;
  std::vector<std::size_t> pairs;
  bool picture = false;
  std::string slide_name;
};

// false with error (in the user's language) for a file of fewer than 25 records.
bool card_pool_of_game(int number, std::vector<std::uint8_t> bytes, CardPool& out,
                       std::string& error);

// The largest card (3 squares a side up to the player's board) that so many
// pairs fill, 0 when they fill none.
int card_size_filled(int board, std::size_t pairs, bool free_centre);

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
