// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's random generator: a linear congruential generator seeded
// from the time of day, so the same start time gives the same run.
#pragma once

#include <cstdint>

namespace pc {

void randomize();  // seed from the time of day
void set_random_seed(std::uint32_t seed);
// A uniform integer from 0 to bound - 1 (0 when bound <= 0).
int random_below(int bound);

}  // namespace pc
