// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_pool.h"

#include <map>

namespace tools {

int card_size_filled(int board, std::size_t pairs, bool free_centre) {
  constexpr int kSmallestCard = 3;
  int fills = 0;
  for (int n = kSmallestCard; n <= board; ++n)
    if (static_cast<std::size_t>(n * n - (free_centre && n % 2 == 1 ? 1 : 0)) <= pairs) fills = n;
  return fills;
}

std::vector<int> looks_by_text(const std::vector<std::string>& shown) {
  std::vector<int> look;
  std::map<std::string, int> ids;
  for (const auto& a : shown)
    look.push_back(ids.emplace(a, static_cast<int>(ids.size())).first->second);
  return look;
}

CardDeal deal_card_set(const std::vector<int>& look, const CardSpec& spec, int count,
                       std::size_t questions, std::uint64_t seed) {
  CardRandom random(seed);
  CardDeal deal;
  deal.cards = deal_cards(look, spec, count, random);
  deal.call_order = random_order(static_cast<int>(questions), random);
  return deal;
}

}  // namespace tools
