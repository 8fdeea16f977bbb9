#include "play/game_clock.h"

#include "gfx/graphics.h"
#include "pc/dos.h"
#include "shell/program_state.h"

namespace play {

namespace {
constexpr std::int32_t kSecondsPerDay = 86400;
constexpr int kBarLeft = 249;
constexpr int kBarRight = 309;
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
  if (ps.time_choice == 6) return;  // no limit: the clock is read, nothing else
  const std::int32_t used = time_used();
  if (used >= static_cast<std::int32_t>(ps.time_choice) * 180) gc.time_up = true;
  if (ps.board_size >= 5) return;  // the squares reach the top: no bar
  if (gc.time_up) {
    gfx::fill_rectangle(kBarLeft, 2, kBarRight, 9, 1);
    return;
  }
  int e = kBarRight;
  if (ps.bar_step_seconds > 0) {
    const std::int32_t column = used / ps.bar_step_seconds + kBarLeft;
    if (column >= kBarLeft && column <= kBarRight) e = static_cast<int>(column);
  }
  gfx::fill_rectangle(kBarLeft, 2, e, 9, 1);
}

void draw_time_bar_frame() {
  gfx::draw_line(248, 1, 310, 1, 3);
  gfx::draw_line(310, 1, 310, 10, 3);
  gfx::draw_line(310, 10, 248, 10, 3);
  gfx::draw_line(248, 10, 248, 1, 3);
}

}  // namespace play
