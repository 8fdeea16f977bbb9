// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_text.h"

#include <cstdint>
#include <random>

#include "pc/text.h"

namespace vclass {

namespace {

// Turns typed names into text fit to show, and draws tokens, join codes and seeds from one shared
// random device. Names are filtered one code point at a time; the draws keep no record of earlier
// ones, so a caller that needs a unique code must check for itself.
constexpr std::uint64_t kSeedLimit = 1'000'000;

bool is_blank(char32_t c) {
  return c == ' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Controls, and the characters that steer the direction of the text around
// them (a name must not turn the roster or the results around).
bool is_dropped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200B || c == 0x200E ||
         c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

std::random_device& device() {
  static std::random_device d("/dev/urandom");  // the kernel's generator, for tokens
  return d;
}

}  // namespace

std::string clean_name(std::string_view typed) {
  std::string out;
  std::size_t letters = 0;
  bool blank = false;
  // The loop has no step of its own: it relies on decode_utf8 to move i on, past malformed bytes
  // too.
  for (std::size_t i = 0; i < typed.size() && letters < kNameLetters;) {
    const auto cp = pc::decode_utf8(typed, i);
    if (!cp || is_dropped(*cp)) continue;
    if (is_blank(*cp)) {
      // A blank is only noted here and written when a letter follows, so a run becomes one space.
      // At the start nothing is noted.
      blank = !out.empty();
      continue;
    }
    if (blank) {
      out.push_back(' ');
      ++letters;
      blank = false;
      if (letters == kNameLetters) break;
    }
    pc::append_utf8(out, *cp);
    ++letters;
  }
  return out;
}

std::string random_token() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string t;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t v = device()();
    // Four draws of 32 bits give eight digits each, lowest four bits first.
    for (int d = 0; d < 8; ++d, v >>= 4) t.push_back(kHex[v & 0xF]);
  }
  return t;
}

std::string random_join_code() {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string code;
  // Built as text, so leading zeros stay.
  for (int i = 0; i < kJoinCodeDigits; ++i)
    code.push_back(static_cast<char>('0' + digit(device())));
  return code;
}

std::uint64_t random_seed() {
  // The remainder lies in 0 to 999,999, six digits at most.
  return device()() % kSeedLimit;
}

}  // namespace vclass
