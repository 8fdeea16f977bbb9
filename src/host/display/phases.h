// SPDX-License-Identifier: GPL-3.0-or-later
// The blink and cursor phases of a text screen, as every host shows them: a
// CGA draws about 60 frames a second, the cursor blinks every 8 frames and
// blinking characters every 16. What is measured from is the host's own
// clock; these functions only count frames.
#pragma once

#include <cstdint>

#include "pc/display.h"

namespace host {

inline constexpr std::uint64_t kFramesPerSecond = 60;
inline constexpr std::uint64_t kCursorFrames = 8;
inline constexpr std::uint64_t kBlinkFrames = 16;
// ms_to_next_phase when neither phase shows.
inline constexpr int kNoPhase = -1;

// Which phases the screen shows: the cursor (a text mode, the display on, a
// visible shape and a place on the screen) and blinking text (the blink bit
// of the mode-control byte and at least one character with its blink bit).
struct Phases {
  bool cursor = false, blink = false;
};
Phases phases_shown(const pc::Display& d);

// The frame number after elapsed_ms milliseconds.
std::uint64_t frame_number(std::uint64_t elapsed_ms);

// Whether the cursor and blinking text are on at a frame (true while a phase
// does not show, so that the picture is drawn the same at every frame).
struct PhaseState {
  bool blink_on = true, cursor_on = true;
};
PhaseState phase_state(const Phases& shown, std::uint64_t frame);

// Milliseconds (at least 1) from elapsed_ms to the next change of a phase
// shown, or kNoPhase.
int ms_to_next_phase(const Phases& shown, std::uint64_t elapsed_ms);

}  // namespace host
