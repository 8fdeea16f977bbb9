// SPDX-License-Identifier: GPL-3.0-or-later
// The words a pupil types and the random codes a class gives out.
#pragma once

#include <string>
#include <string_view>

namespace vclass {

inline constexpr std::size_t kNameLetters = 24;  // a pupil's name is cut to this many characters

// A pupil's name as the class shows it: malformed UTF-8, control characters
// and the characters that change the direction of text (marks, embeddings,
// overrides, isolates) taken out, blanks of any kind made one space and
// trimmed, cut to kNameLetters characters. May be empty.
std::string clean_name(std::string_view typed);

// A random token of 128 bits, as 32 hex digits.
std::string random_token();
// A random join code of kJoinCodeDigits digits.
inline constexpr int kJoinCodeDigits = 6;
std::string random_join_code();
// A random seed for a class's deal and calls, small enough to say aloud.
std::uint64_t random_seed();

}  // namespace vclass
