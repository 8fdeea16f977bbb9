// SPDX-License-Identifier: GPL-3.0-or-later
// Text: a length-prefixed string of code page 862 characters, at most 255, as
// the files and the screens hold them. Program literals are written in UTF-8
// in screen order and turned into CP862 at compile time with cp862("...").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pc/cp862.h"

namespace pc {

class Text {
 public:
  static constexpr int kMaxLength = 255;

  constexpr Text() = default;
  // The bytes as they stand (CP862), cut to 255.
  explicit Text(std::string_view bytes) {
    for (char c : bytes) {
      if (len_ == kMaxLength) break;
      ch_[len_++] = static_cast<std::uint8_t>(c);
    }
  }

  constexpr int length() const { return len_; }
  constexpr bool empty() const { return len_ == 0; }
  // 0-based access; an index outside the text reads 0 and writes nothing.
  constexpr std::uint8_t operator[](int i) const {
    return (i >= 0 && i < len_) ? ch_[static_cast<std::size_t>(i)] : 0;
  }
  constexpr void set(int i, std::uint8_t c) {
    if (i >= 0 && i < len_) ch_[static_cast<std::size_t>(i)] = c;
  }
  // Appends one character; a full text stays as it is.
  constexpr void push_back(std::uint8_t c) {
    if (len_ < kMaxLength) ch_[len_++] = c;
  }
  constexpr void append(const Text& other) {
    for (int i = 0; i < other.length(); ++i) push_back(other[i]);
  }
  // Shortens to n characters, or pads with `fill` up to n (at most 255).
  constexpr void resize(int n, std::uint8_t fill = ' ') {
    if (n < 0) n = 0;
    if (n > kMaxLength) n = kMaxLength;
    while (len_ < n) ch_[len_++] = fill;
    len_ = static_cast<std::uint8_t>(n);
  }
  constexpr void clear() { len_ = 0; }
  // Inserts before 0-based index i (appends when i >= length); full text: no change.
  constexpr void insert(int i, std::uint8_t c) {
    if (len_ == kMaxLength) return;
    if (i < 0) i = 0;
    if (i > len_) i = len_;
    for (int j = len_; j > i; --j)
      ch_[static_cast<std::size_t>(j)] = ch_[static_cast<std::size_t>(j - 1)];
    ch_[static_cast<std::size_t>(i)] = c;
    ++len_;
  }
  // Removes the character at 0-based index i, if any.
  constexpr void erase(int i) {
    if (i < 0 || i >= len_) return;
    for (int j = i; j + 1 < len_; ++j)
      ch_[static_cast<std::size_t>(j)] = ch_[static_cast<std::size_t>(j + 1)];
    --len_;
  }
  std::string_view bytes() const {
    return {reinterpret_cast<const char*>(ch_.data()), static_cast<std::size_t>(len_)};
  }
  const std::uint8_t* data() const { return ch_.data(); }

  friend constexpr bool operator==(const Text& a, const Text& b) {
    if (a.len_ != b.len_) return false;
    for (int i = 0; i < a.len_; ++i)
      if (a.ch_[static_cast<std::size_t>(i)] != b.ch_[static_cast<std::size_t>(i)]) return false;
    return true;
  }

 private:
  std::uint8_t len_ = 0;
  std::array<std::uint8_t, kMaxLength> ch_{};
};

// A text cut to a field of capacity n (the first n characters).
constexpr Text cut(const Text& t, int n) {
  Text r = t;
  if (r.length() > n) r.resize(n);
  return r;
}

// The one UTF-8 decoder of the program, the hosts and the tool. Decodes the
// code point at s[i] and moves i past it. Malformed UTF-8 (a stray byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF)
// gives nullopt, with i moved past the lead byte (and the continuation bytes
// that were good), so a caller can go on after it.
constexpr std::optional<char32_t> decode_utf8(std::string_view s, std::size_t& i) {
  // Bytes read as unsigned without a cast, which a constant expression forbids.
  auto at = [s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i++);
  char32_t cp = 0;
  int more = 0;
  if (b < 0x80) {
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    cp = b & 0x1F;
    more = 1;
  } else if ((b & 0xF0) == 0xE0) {
    cp = b & 0x0F;
    more = 2;
  } else if ((b & 0xF8) == 0xF0) {
    cp = b & 0x07;
    more = 3;
  } else {
    return std::nullopt;
  }
  const int length = more;
  for (; more > 0; --more, ++i) {
    if (i >= s.size() || (at(i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (at(i) & 0x3F);
  }
  // The smallest code point each length may carry: anything below is an
  // overlong form of a shorter one.
  constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    return std::nullopt;
  return cp;
}

// The one UTF-8 encoder: appends code point cp (at most U+10FFFF) to out.
void append_utf8(std::string& out, char32_t cp);

// UTF-8 (screen characters as cp862_to_utf8 gives them) of a text.
std::string to_utf8(const Text& t);
// A text from UTF-8; characters the code page lacks become '?'.
Text from_utf8(std::string_view utf8);
// The decimal digits of a number (a minus sign for a negative one).
Text number_text(long value);

// Compile-time conversion of a UTF-8 literal into CP862. A character the code
// page lacks, or a literal longer than 255, fails the build.
consteval Text cp862(const char* s) {
  Text t;
  const std::string_view utf8(s);
  for (std::size_t i = 0; i < utf8.size();) {
    auto cp = decode_utf8(utf8, i);
    if (!cp) throw std::invalid_argument("bad UTF-8 in a literal");
    auto code = cp862_from_unicode(*cp);
    if (!code) throw std::invalid_argument("character outside code page 862");
    if (t.length() == Text::kMaxLength) throw std::invalid_argument("literal too long");
    t.push_back(*code);
  }
  return t;
}

}  // namespace pc
