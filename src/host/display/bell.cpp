// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/bell.h"

#include <algorithm>

namespace host {

namespace {

constexpr int kFadeMs = 4;
constexpr int kLoudest = 8000;  // of 32767: a soft tone even at full volume

}  // namespace

std::vector<std::int16_t> bell_samples(int rate, int volume) {
  volume = std::clamp(volume, 0, 100);
  if (rate <= 0) return {};
  int n = rate * kBellMs / 1000;
  int fade = std::max(1, rate * kFadeMs / 1000);
  double amplitude = kLoudest * volume / 100.0;
  std::vector<std::int16_t> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Which half of the period the sample falls in, from whole numbers so
    // that every period has the same shape.
    bool high = (static_cast<long long>(i) * kBellHz * 2 / rate) % 2 == 0;
    double envelope =
        std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(n - 1 - i) / fade});
    out[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>((high ? amplitude : -amplitude) * envelope);
  }
  return out;
}

}  // namespace host
