// SPDX-License-Identifier: GPL-3.0-or-later
// The bell: a short, soft square-wave tone like a PC speaker's, the same in
// the window and in the web page.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

inline constexpr int kBellHz = 880;
inline constexpr int kBellMs = 150;

// The samples of one bell at a sample rate, signed 16-bit mono, volume 0..100.
// The tone rises and falls over a few milliseconds so that it does not click.
std::vector<std::int16_t> bell_samples(int rate, int volume);

}  // namespace host
