// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_pool.h"

#include <map>

#include "hebrew_text.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

bool card_pool_of_game(int number, std::vector<std::uint8_t> bytes, CardPool& out,
                       std::string& error) {
  const std::string file_name(library::game_file_name(number).bytes());
  const StoredGame g = decode_stored_game(std::move(bytes));
  if (g.records < static_cast<std::size_t>(library::kPairs)) {
    error = fill(tr("game {1}: {2} is damaged, it holds fewer than 25 records"),
                 {std::to_string(number), file_name});
    return false;
  }
  out.board = library::board_size_for(g.questions);
  out.picture = g.has_slide;
  out.slide_name = g.has_slide ? g.slide_name : std::string();
  for (int i = 0; i < out.board * out.board; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (library::question_missing(g.questions[k])) continue;
    out.pairs.push_back(k);
    out.questions.push_back(logical_text(g.questions[k], g.question_vowels[k]));
    out.answers.push_back(out.picture ? std::string()
                                      : logical_text(g.answers[k], g.answer_vowels[k]));
  }
  return true;
}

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
