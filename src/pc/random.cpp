// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's random generator: the 32-bit linear congruential generator
// of the Borland runtime, seed := seed x 134775813 + 1, whose high bits scale
// into the wanted range.
#include "pc/random.h"

#include "pc/dos.h"
#include "pc/machine.h"

namespace pc {

namespace {

std::uint32_t next_seed() {
  Machine& m = machine();
  m.rand_seed = m.rand_seed * 134775813u + 1u;
  return m.rand_seed;
}

}  // namespace

// The seed is the DOS time of day packed as the runtime does it: hours,
// minutes, seconds and hundredths in its four bytes, high to low.
void randomize() {
  TimeOfDay t = get_time();
  set_random_seed(
      (static_cast<std::uint32_t>(t.hours) << 24) | (static_cast<std::uint32_t>(t.minutes) << 16) |
      (static_cast<std::uint32_t>(t.seconds) << 8) | static_cast<std::uint32_t>(t.hundredths));
}

void set_random_seed(std::uint32_t seed) {
  machine().rand_seed = seed;
}

int random_below(int bound) {
  std::uint32_t seed = next_seed();
  if (bound <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(bound)) >>
                          32);
}

}  // namespace pc
