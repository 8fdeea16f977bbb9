// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_deal.h"

#include <algorithm>
#include <map>
#include <set>

namespace tools {

namespace {

// Below this many distinct cards every one of them is listed and the set is
// drawn from the list; above it cards are drawn at random and a repeat is
// drawn again, which takes few draws when the request is at most a quarter.
constexpr std::uint64_t kListLimit = 20000;
constexpr std::uint64_t kDrawFactor = 4;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return std::min(kManyArrangements, a + b);  // both operands stay below the cap
}

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a >= kManyArrangements / b) return kManyArrangements;
  return std::min(kManyArrangements, a * b);
}

std::uint64_t binomial(int n, int k) {
  std::uint64_t r = 1;
  for (int i = 1; i <= k; ++i)
    r = r * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
  return r;
}

// Members of each look, by look.
std::map<int, std::vector<int>> members_by_look(const std::vector<int>& look) {
  std::map<int, std::vector<int>> m;
  for (std::size_t i = 0; i < look.size(); ++i) m[look[i]].push_back(static_cast<int>(i));
  return m;
}

// Every sequence of `length` looks that the pool can show, each once.
void list_sequences(std::vector<std::pair<int, int>>& left, int length, std::vector<int>& prefix,
                    std::vector<std::vector<int>>& out) {
  if (static_cast<int>(prefix.size()) == length) {
    out.push_back(prefix);
    return;
  }
  for (auto& [l, n] : left) {
    if (n == 0) continue;
    --n;
    prefix.push_back(l);
    list_sequences(left, length, prefix, out);
    prefix.pop_back();
    ++n;
  }
}

// The card of a sequence of looks: each look's squares get distinct pool
// entries of that look, in a random order; the free centre is kept free.
std::vector<int> card_of(const std::vector<int>& looks, const std::vector<int>& look,
                         const CardSpec& spec, CardRandom& random) {
  auto members = members_by_look(look);
  for (auto& [l, v] : members) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[random.below(i)]);
  }
  std::map<int, std::size_t> used;
  std::vector<int> card;
  const int centre = spec.size * spec.size / 2;
  std::size_t next = 0;
  for (int k = 0; k < spec.size * spec.size; ++k) {
    if (spec.free_centre && k == centre) {
      card.push_back(kFreeSquare);
      continue;
    }
    const int l = looks[next++];
    card.push_back(members[l][used[l]++]);
  }
  return card;
}

}  // namespace

std::size_t CardRandom::below(std::size_t bound) {
  const std::uint64_t b = bound;
  const std::uint64_t limit = std::mt19937_64::max() - (std::mt19937_64::max() % b + 1) % b;
  std::uint64_t v = engine();
  while (v > limit) v = engine();
  return static_cast<std::size_t>(v % b);
}

std::uint64_t distinct_arrangements(const std::vector<int>& look, const CardSpec& spec) {
  const int length = spec.squares();
  if (length <= 0 || static_cast<std::size_t>(length) > look.size()) return 0;
  // ways[j]: sequences of j squares that the looks taken so far can fill.
  std::vector<std::uint64_t> ways(static_cast<std::size_t>(length) + 1, 0);
  ways[0] = 1;
  for (const auto& [l, members] : members_by_look(look)) {
    const int m = static_cast<int>(members.size());
    std::vector<std::uint64_t> next(ways.size(), 0);
    for (int j = 0; j <= length; ++j) {
      if (ways[static_cast<std::size_t>(j)] == 0) continue;
      for (int k = 0; k <= m && j + k <= length; ++k) {
        const auto add = saturating_mul(ways[static_cast<std::size_t>(j)], binomial(j + k, k));
        next[static_cast<std::size_t>(j + k)] =
            saturating_add(next[static_cast<std::size_t>(j + k)], add);
      }
    }
    ways = std::move(next);
  }
  return ways[static_cast<std::size_t>(length)];
}

std::vector<std::vector<int>> deal_cards(const std::vector<int>& look, const CardSpec& spec,
                                         int count, CardRandom& random) {
  std::vector<std::vector<int>> cards;
  if (count <= 0) return cards;
  const int length = spec.squares();
  const std::uint64_t total = distinct_arrangements(look, spec);
  if (total < static_cast<std::uint64_t>(count)) return cards;

  if (total <= kListLimit && total < kDrawFactor * static_cast<std::uint64_t>(count)) {
    std::vector<std::pair<int, int>> left;
    for (const auto& [l, members] : members_by_look(look))
      left.emplace_back(l, static_cast<int>(members.size()));
    std::vector<std::vector<int>> all;
    std::vector<int> prefix;
    list_sequences(left, length, prefix, all);
    for (int i = 0; i < count; ++i) {
      const std::size_t pick = static_cast<std::size_t>(i) + random.below(all.size() - i);
      std::swap(all[static_cast<std::size_t>(i)], all[pick]);
      cards.push_back(card_of(all[static_cast<std::size_t>(i)], look, spec, random));
    }
    return cards;
  }

  std::set<std::vector<int>> seen;
  std::vector<int> entries(look.size());
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<int>(i);
  while (static_cast<int>(cards.size()) < count) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i)
      std::swap(entries[i], entries[i + random.below(entries.size() - i)]);
    std::vector<int> looks;
    for (int i = 0; i < length; ++i) looks.push_back(look[static_cast<std::size_t>(entries[i])]);
    if (!seen.insert(looks).second) continue;
    std::vector<int> card;
    const int centre = spec.size * spec.size / 2;
    int next = 0;
    for (int k = 0; k < spec.size * spec.size; ++k)
      card.push_back(spec.free_centre && k == centre ? kFreeSquare
                                                     : entries[static_cast<std::size_t>(next++)]);
    cards.push_back(std::move(card));
  }
  return cards;
}

std::vector<int> random_order(int n, CardRandom& random) {
  std::vector<int> v(static_cast<std::size_t>(std::max(0, n)));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
  for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[random.below(i)]);
  return v;
}

}  // namespace tools
