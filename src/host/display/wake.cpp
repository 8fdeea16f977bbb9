// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/wake.h"

#include <algorithm>

#include "host/display/script_player.h"
#include "pc/keyboard.h"

namespace host {

int key_test_sleep_ms(std::optional<std::uint32_t> deadline, std::uint32_t time_of_day_ms,
                      int ms_to_next_look) {
  if (!deadline) return ms_to_next_look;
  if (*deadline == pc::kNoDeadline) return kSleepUntilInput;
  // Across midnight the deadline reads below the time now; more than half a
  // day ahead is a deadline just passed.
  const std::uint32_t ahead = (*deadline % kDayMs + kDayMs - time_of_day_ms % kDayMs) % kDayMs;
  if (ahead > kDayMs / 2) return 0;
  return static_cast<int>(std::min<std::uint32_t>(ahead, kLongestDeadlineSleepMs));
}

}  // namespace host
