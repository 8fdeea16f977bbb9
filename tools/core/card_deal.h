// SPDX-License-Identifier: GPL-3.0-or-later
// Bingo cards for a class: distinct random arrangements of a game's answers
// on n x n cards, and the random order in which the caller reads the
// questions. Pure arithmetic on the pool; nothing here draws.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace tools {

// The seeded generator of a set of cards. The same seed gives the same set
// on every build: the engine is fully specified by the standard and the
// bounded draw is our own (the standard distributions differ between
// library implementations).
struct CardRandom {
  std::mt19937_64 engine;
  explicit CardRandom(std::uint64_t seed) : engine(seed) {}
  // A uniform integer from 0 to bound - 1 (bound > 0).
  std::size_t below(std::size_t bound);
};

inline constexpr int kFreeSquare = -1;

struct CardSpec {
  int size = 5;              // squares per row and column
  bool free_centre = false;  // the middle square holds no answer (odd sizes)
  int squares() const { return size * size - (free_centre ? 1 : 0); }
};

// Saturating count: values at or above kManyArrangements stand for "at least".
inline constexpr std::uint64_t kManyArrangements = 1'000'000'000'000'000'000ULL;

// The number of cards that look different, for a pool whose entries are
// grouped by what they show (look[i] is the same for entries that show the
// same answer): sequences of squares() entries, no entry twice, counted by
// what they show. Saturates at kManyArrangements.
std::uint64_t distinct_arrangements(const std::vector<int>& look, const CardSpec& spec);

// count cards, each a row-major list of size x size pool indices (kFreeSquare
// for the free centre), no two showing the same sequence of looks. The caller
// has checked that count does not exceed distinct_arrangements.
std::vector<std::vector<int>> deal_cards(const std::vector<int>& look, const CardSpec& spec,
                                         int count, CardRandom& random);

// 0 .. n - 1 in a random order.
std::vector<int> random_order(int n, CardRandom& random);

}  // namespace tools
