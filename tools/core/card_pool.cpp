// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_pool.h"

#include <map>

namespace tools {

namespace {

// Tells which card sizes a pool of pairs fills, numbers answers by their text, and deals cards and
// a calling order from one seeded generator. card_sizes_filled takes its upper end from
// card_size_filled, and both count up from this size.
constexpr int kSmallestCard = 3;

}  // namespace

int card_size_filled(int board, std::size_t pairs, bool free_centre) {
  int fills = 0;
  for (int n = kSmallestCard; n <= board; ++n)
    if (static_cast<std::size_t>(n * n - (free_centre && has_middle_square(n) ? 1 : 0)) <= pairs)
      fills = n;
  return fills;
}

std::vector<int> card_sizes_filled(int board, std::size_t pairs, bool free_centre) {
  std::vector<int> sizes;
  const int fills = card_size_filled(board, pairs, free_centre);
  for (int n = kSmallestCard; n <= fills; ++n)
    if (!free_centre || has_middle_square(n)) sizes.push_back(n);
  return sizes;
}

std::vector<int> looks_by_text(const std::vector<std::string>& shown) {
  std::vector<int> look;
  std::map<std::string, int> ids;
  // emplace leaves a text already met with its old id, so shown texts a, b, a give looks 0, 1, 0.
  for (const auto& a : shown)
    look.push_back(ids.emplace(a, static_cast<int>(ids.size())).first->second);
  return look;
}

CardDeal deal_card_set(const std::vector<int>& look, const CardSpec& spec, int count,
                       std::size_t questions, std::uint64_t seed) {
  CardRandom random(seed);
  CardDeal deal;
  // The cards draw first: swapping these two calls would change both results for a given seed.
  deal.cards = deal_cards(look, spec, count, random);
  deal.call_order = random_order(static_cast<int>(questions), random);
  return deal;
}

}  // namespace tools
