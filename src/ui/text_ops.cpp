// SPDX-License-Identifier: GPL-3.0-or-later
// Text operations for the screen-order convention and the integer text
// conversion of command-line arguments and colour digits.
#include "ui/text_ops.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kTrimCapacity = 80;

// The value of a digit in the given base, or -1.
int digit_value(std::uint8_t c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

}  // namespace

pc::Text upper_text(const pc::Text& s) {
  pc::Text r = s;
  for (int i = 0; i < r.length(); ++i)
    if (r[i] >= 'a' && r[i] <= 'z') r.set(i, static_cast<std::uint8_t>(r[i] - 'a' + 'A'));
  return r;
}

pc::Text trim_char(const pc::Text& s, std::uint8_t c) {
  const pc::Text t = pc::cut(s, kTrimCapacity);
  int first = 0;
  int last = t.length() - 1;
  while (first <= last && t[first] == c) ++first;
  while (last >= first && t[last] == c) --last;
  pc::Text r;
  for (int i = first; i <= last; ++i) r.push_back(t[i]);
  return r;
}

pc::Text reverse_text(const pc::Text& s) {
  pc::Text r;
  for (int i = s.length() - 1; i >= 0; --i) r.push_back(s[i]);
  return r;
}

pc::Text pad_text(std::uint8_t c, int width, PadSide side, const pc::Text& s) {
  // A text holds at most 255 characters, so no width beyond that is reached.
  const int target = std::min(width, pc::Text::kMaxLength);
  if (s.length() >= target) return s;
  pc::Text fill;
  fill.resize(target - s.length(), c);
  if (side == PadSide::kRight) {
    pc::Text r = s;
    r.append(fill);
    return r;
  }
  fill.append(s);
  return fill;
}

bool text_to_int(const pc::Text& s, std::int16_t& value) {
  int i = 0;
  const int n = s.length();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < n && s[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= n) return false;  // nothing, a blank alone, a sign or "$" without digits
  // Only the low 16 bits are kept, so the sum may wrap as it grows.
  std::uint16_t v = 0;
  for (; i < n; ++i) {
    int d = digit_value(s[i], base);
    if (d < 0) return false;
    v = static_cast<std::uint16_t>(v * base + d);
  }
  if (negative) v = static_cast<std::uint16_t>(0u - v);
  value = static_cast<std::int16_t>(v);
  return true;
}

}  // namespace ui
