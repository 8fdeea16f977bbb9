// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/phases.h"

#include <algorithm>

#include "pc/cga.h"

namespace host {

// Derives the blinking of a text screen from the display state and a millisecond count alone,
// keeping no state. The result of phases_shown steers both phase_state, which gives the on or off
// state at a frame, and ms_to_next_phase, which gives the delay until that state changes.
Phases phases_shown(const pc::Display& d) {
  Phases p;
  const pc::VideoMode mode = pc::video_mode(d.mode);
  if ((d.mode_control & pc::kModeVideoEnable) == 0 || mode.graphics()) return p;
  p.cursor = (d.cursor_start & pc::kCursorOff) == 0 && d.cursor_column >= 1 &&
             d.cursor_column <= mode.columns && d.cursor_row >= 1 && d.cursor_row <= mode.rows;
  if (d.mode_control & pc::kModeBlink) {
    for (int i = 0; i < mode.columns * mode.rows && !p.blink; ++i)
      p.blink = (d.video[static_cast<std::size_t>(i * 2 + 1)] & pc::kAttrBlink) != 0;
  }
  return p;
}

std::uint64_t frame_number(std::uint64_t elapsed_ms) {
  return elapsed_ms * kFramesPerSecond / 1000;
}

PhaseState phase_state(const Phases& shown, std::uint64_t frame) {
  PhaseState s;
  if (shown.cursor) s.cursor_on = (frame / kCursorFrames) % 2 == 0;
  if (shown.blink) s.blink_on = (frame / kBlinkFrames) % 2 == 0;
  return s;
}

int ms_to_next_phase(const Phases& shown, std::uint64_t elapsed_ms) {
  // The cursor's period serves when both phases show: 16 is a multiple of 8, so a blink change
  // falls on a cursor change too.
  std::uint64_t period = shown.cursor ? kCursorFrames : shown.blink ? kBlinkFrames : 0;
  if (period == 0) return kNoPhase;
  std::uint64_t next_frame = (frame_number(elapsed_ms) / period + 1) * period;
  // Rounded up, or the caller would wake a frame early: at 100 ms (frame 6) the next change is
  // frame 8, due at 134 ms, since 133 ms still counts as frame 7.
  std::uint64_t next_ms = (next_frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
  return static_cast<int>(std::max<std::uint64_t>(1, next_ms - elapsed_ms));
}

}  // namespace host
