// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/game_clock.h"

#include <algorithm>

#include "gfx/graphics.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "play/board_geometry.h"
#include "state/program_state.h"

namespace play {

namespace {
constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kMsPerSecond = 1000;
// The time bar at the top right: 61 pixels by 8 inside its frame.
constexpr int kBarLeft = 249;
constexpr int kBarRight = 309;
constexpr int kBarTop = 2;
constexpr int kBarBottom = 9;
constexpr int kBarColour = 1;
constexpr int kBarFrameColour = 3;
}  // namespace

GameClock& game_clock() {
  static GameClock clock;
  return clock;
}

std::int32_t clock_seconds() {
  const pc::TimeOfDay t = pc::get_time();
  return t.hours * 3600 + t.minutes * 60 + t.seconds;
}

void start_clock() {
  GameClock& gc = game_clock();
  gc.time_up = false;
  gc.start_seconds = clock_seconds();
  gc.now_seconds = gc.start_seconds;
}

std::int32_t time_used() {
  const GameClock& gc = game_clock();
  std::int32_t used = gc.now_seconds - gc.start_seconds;
  // The time of day starts again at 0 at midnight: a reading below the start
  // belongs to the next day.
  if (used < 0) used += kSecondsPerDay;
  return used;
}

void update_clock() {
  GameClock& gc = game_clock();
  const shell::ProgramState& ps = shell::program_state();
  gc.now_seconds = clock_seconds();
  if (ps.time_choice == shell::kNoTimeLimit) return;  // the clock is read, nothing else
  const std::int32_t used = time_used();
  if (used >= ps.time_choice * shell::kSecondsPerTimeChoice) gc.time_up = true;
  if (ps.board_size >= kLargestBoard) return;  // the squares reach the top: no bar
  if (gc.time_up) {
    gfx::fill_rectangle(kBarLeft, kBarTop, kBarRight, kBarBottom, kBarColour);
    return;
  }
  int e = kBarRight;
  if (ps.bar_step_seconds > 0) {
    const std::int32_t column = used / ps.bar_step_seconds + kBarLeft;
    if (column >= kBarLeft && column <= kBarRight) e = static_cast<int>(column);
  }
  gfx::fill_rectangle(kBarLeft, kBarTop, e, kBarBottom, kBarColour);
}

void tell_next_clock_change() {
  const GameClock& gc = game_clock();
  const shell::ProgramState& ps = shell::program_state();
  if (ps.time_choice == shell::kNoTimeLimit || gc.time_up) {
    pc::wake_at(pc::kNoDeadline);  // the clock draws nothing
    return;
  }
  // The next reading that ends the time or moves the bar by a column.
  const std::int32_t used = time_used();
  std::int32_t next = ps.time_choice * shell::kSecondsPerTimeChoice;
  if (ps.board_size < kLargestBoard && ps.bar_step_seconds > 0)
    next = std::min(next, (used / ps.bar_step_seconds + 1) * ps.bar_step_seconds);
  next = std::max(next, used + 1);
  const std::int32_t at = (gc.start_seconds + next) % kSecondsPerDay;
  pc::wake_at(static_cast<std::uint32_t>(at) * kMsPerSecond);
}

void draw_time_bar_frame() {
  gfx::draw_outline(kBarLeft - 1, kBarTop - 1, kBarRight + 1, kBarBottom + 1, kBarFrameColour);
}

}  // namespace play
