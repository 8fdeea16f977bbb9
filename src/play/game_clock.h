// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock and its time bar.
#pragma once

#include <cstdint>

namespace play {

struct GameClock {
  std::int32_t start_seconds = 0;
  std::int32_t now_seconds = 0;
  bool time_up = false;
};

GameClock& game_clock();

std::int32_t clock_seconds();
void start_clock();
void update_clock();
// Seconds since start_clock, correct across midnight.
std::int32_t time_used();
void draw_time_bar_frame();
// Tells the PC when the clock's next reading changes what update_clock
// draws (the bar's next column, the limit), or that it never does: for the
// key test that follows, so that a host need not look before then.
void tell_next_clock_change();

}  // namespace play
