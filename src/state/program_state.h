// SPDX-License-Identifier: GPL-3.0-or-later
// ProgramState: the program's settings and places that every layer reads.
// The shell's entry points are in shell/program_main.h.
#pragma once

#include <cstdint>

#include "pc/text.h"

namespace shell {

struct ProgramState {
  pc::Text start_dir;  // capacity 80
  pc::Text data_dir;   // capacity 80
  bool direct_mode = false;
  std::int16_t board_size = 0;
  std::int16_t board_origin_x = 0;
  std::int16_t board_origin_y = 0;
  std::int16_t cursor_colour = 1;
  std::int16_t line_colour = 3;
  std::int16_t fill_colour = 2;
  std::int16_t time_choice = 0;
  std::int16_t bar_step_seconds = 0;
  bool flash_on_error = false;
  std::int16_t selected_entry = 0;
};

ProgramState& program_state();

// Time choices 1 to 5 allow that many times three minutes; choice 6 has no
// limit. The time bar shows the time used in 60 steps.
inline constexpr std::int16_t kTimeChoices = 6;
inline constexpr std::int16_t kNoTimeLimit = 6;
inline constexpr std::int32_t kSecondsPerTimeChoice = 180;
inline constexpr std::int32_t kTimeBarSteps = 60;
constexpr std::int16_t bar_step_seconds_for(std::int16_t time_choice) {
  return static_cast<std::int16_t>(time_choice * kSecondsPerTimeChoice / kTimeBarSteps);
}

}  // namespace shell
