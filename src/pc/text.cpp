// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc/text.h"

#include <string>

namespace pc {

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // The lead byte takes the bits above the low six: U+05D0 gives 0xC0 | 0x17 = 0xD7, then 0x80 |
    // 0x10 = 0x90.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

const std::array<char32_t, 256> kCp862Unicode = [] {
  std::array<char32_t, 256> t{};
  for (std::size_t i = 0; i < 32; ++i) t[i] = detail::kLow[i];
  // Code 0 becomes a blank whatever kLow holds for it, so this must follow the loop.
  t[0] = U' ';
  for (std::size_t i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  t[127] = 0x2302;
  for (std::size_t i = 0; i < 128; ++i) t[128 + i] = detail::kHigh[i];
  return t;
}();

std::string cp862_to_utf8(std::uint8_t code) {
  std::string s;
  append_utf8(s, kCp862Unicode[code]);
  return s;
}

std::string to_utf8(const Text& t) {
  std::string s;
  // A character is one byte, so it cannot index past the 256 entries.
  for (int i = 0; i < t.length(); ++i) append_utf8(s, kCp862Unicode[t[i]]);
  return s;
}

Text from_utf8(std::string_view utf8) {
  Text t;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Moves i forward even on malformed input, so the loop ends; a stray 0xFF between A and B
    // gives A?B.
    auto cp = decode_utf8(utf8, i);
    auto code = cp ? cp862_from_unicode(*cp) : std::nullopt;
    // Once the text holds 255 characters, push_back drops the rest.
    t.push_back(code ? *code : static_cast<std::uint8_t>('?'));
  }
  return t;
}

Text number_text(long value) {
  // Digits and the minus sign are ASCII, which CP862 shares, so the bytes need no conversion.
  return Text(std::to_string(value));
}

}  // namespace pc
