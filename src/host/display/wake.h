// SPDX-License-Identifier: GPL-3.0-or-later
// How long a host may sleep in a key test that finds nothing: the window
// and the page wake for input, for the picture's own phases and for the
// moment the program's polling wait draws something new, and not between.
#pragma once

#include <cstdint>
#include <optional>

namespace host {

inline constexpr int kSleepUntilInput = -1;
inline constexpr int kLongestDeadlineSleepMs = 10'000;

// Milliseconds to sleep in a key test (kSleepUntilInput: until input): to
// the deadline the program gave for it (pc::key_test_deadline, a time of
// day, or pc::kNoDeadline), else ms_to_next_look, the host's own pace. A
// deadline passed already (the clock read it a moment ago) is now; one
// further than ten seconds is looked at again after ten, since the time of
// day can jump (the clock set, summer time) without the program's deadline.
int key_test_sleep_ms(std::optional<std::uint32_t> deadline, std::uint32_t time_of_day_ms,
                      int ms_to_next_look);

}  // namespace host
