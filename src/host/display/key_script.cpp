// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/key_script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "host/display/key_table.h"
#include "pc/cp862.h"
#include "pc/text.h"

namespace host {

namespace {

// Parses the text of a key script into a list of tokens. The script is cut at blanks, and each
// word is tried in a fixed order: a single character, a key's name, then the prefixed forms such
// as "wait=" or "click=". Small strict parsers read the values and refuse a word with anything
// left over. One bad word fails the whole script.
struct NamedKey {
  std::string_view name;
  std::uint8_t ch, scan;
};

// Names must be in lower case here, since named_key lowers only the name it is given. A character
// of 0 marks a key known by its scan code alone, as with the cursor and function keys.
constexpr std::array<NamedKey, 29> kNamedKeys = {{
    {"enter", 13, 0x1C},  {"esc", 27, 0x01},  {"space", 32, 0x39}, {"backspace", 8, 0x0E},
    {"tab", 9, 0x0F},     {"up", 0, 0x48},    {"down", 0, 0x50},   {"left", 0, 0x4B},
    {"right", 0, 0x4D},   {"home", 0, 0x47},  {"end", 0, 0x4F},    {"pgup", 0, 0x49},
    {"pgdn", 0, 0x51},    {"ins", 0, 0x52},   {"del", 0, 0x53},    {"f1", 0, 0x3B},
    {"f2", 0, 0x3C},      {"f3", 0, 0x3D},    {"f4", 0, 0x3E},     {"f5", 0, 0x3F},
    {"f6", 0, 0x40},      {"f7", 0, 0x41},    {"f8", 0, 0x42},     {"f9", 0, 0x43},
    {"f10", 0, 0x44},     {"alt-l", 0, 0x26}, {"alt-r", 0, 0x13},  {"ctrl-t", 20, 0x14},
    {"ctrl-y", 25, 0x15},
}};

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The prefix must be given in lower case; only the token is lowered.
bool starts_with_ci(std::string_view token, std::string_view prefix) {
  return token.size() >= prefix.size() && lower(token.substr(0, prefix.size())) == prefix;
}

// One UTF-8 code point filling the whole of s.
std::optional<char32_t> single_code_point(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  auto cp = pc::decode_utf8(s, i);
  if (!cp || i != s.size()) return std::nullopt;
  return cp;
}

// A byte value 0..255, decimal or 0x hexadecimal.
std::optional<std::uint8_t> parse_byte(std::string_view s) {
  int base = 10;
  // The length test leaves a bare "0x" as decimal, where reading stops at the x and the value is
  // refused.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  if (s.empty()) return std::nullopt;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // The end must be reached, so "12a" fails; "256" is read but is out of range, and a minus sign
  // is not accepted for an unsigned value.
  if (ec != std::errc{} || end != s.data() + s.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// Seconds with decimals, as milliseconds (rounded).
std::optional<std::uint64_t> parse_seconds(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t dots = 0;
  // Only digits and dots pass, which keeps out the signs, exponents, hexadecimal and "inf" that
  // strtod would accept.
  for (char c : s) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (dots > 1 || s == ".") return std::nullopt;
  std::string text(s);
  double seconds = std::strtod(text.c_str(), nullptr);
  // The upper bound keeps the product below at 1e12 or less, well within 64 bits.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e9) return std::nullopt;
  // For example, "0.25" gives 250 and "1.0006" gives 1001.
  return static_cast<std::uint64_t>(std::llround(seconds * 1000.0));
}

// A whole decimal number from min to max, with an optional minus sign.
std::optional<int> parse_int(std::string_view s, int min, int max) {
  if (!s.empty() && s[0] == '+') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

// "X,Y" of a click: screen coordinates (those off the screen hit nothing).
constexpr int kCoordinateLimit = 32767;
bool parse_point(std::string_view s, int& x, int& y) {
  const auto comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  // The split is at the first comma, so in "3,4,5" the second part is "4,5", which parse_int
  // refuses. x and y are set only when both parts are good.
  auto px = parse_int(s.substr(0, comma), -kCoordinateLimit, kCoordinateLimit);
  auto py = parse_int(s.substr(comma + 1), -kCoordinateLimit, kCoordinateLimit);
  if (!px || !py) return false;
  x = *px;
  y = *py;
  return true;
}

// The notches one wheel token may turn.
constexpr int kWheelLimit = 1000;

}  // namespace

std::optional<pc::KeyStroke> named_key(std::string_view name) {
  std::string n = lower(name);
  for (const auto& k : kNamedKeys)
    if (k.name == n) return pc::KeyStroke{k.ch, k.scan};
  return std::nullopt;
}

std::optional<ScriptToken> parse_token(std::string_view token) {
  ScriptToken t;
  t.text = std::string(token);
  if (token.empty()) return std::nullopt;
  // Tried first, so a one-character word such as "a" or "=" is that key itself. One that code page
  // 862 lacks is refused at once, since no longer form could match it.
  if (auto cp = single_code_point(token)) {
    auto code = pc::cp862_from_unicode(*cp);
    if (!code) return std::nullopt;
    t.key = {*code, scan_code_of(*code)};
    return t;
  }
  if (auto key = named_key(token)) {
    t.key = *key;
    return t;
  }
  if (starts_with_ci(token, "char=")) {
    // "char=0x41" gives character 65 with scan code 0x1E, that of the A key. This form can also
    // name characters that a blank-separated script cannot hold as they are, such as the space
    // (32).
    auto v = parse_byte(token.substr(5));
    if (!v) return std::nullopt;
    t.key = {*v, scan_code_of(*v)};
    return t;
  }
  if (starts_with_ci(token, "scan=")) {
    auto v = parse_byte(token.substr(5));
    if (!v) return std::nullopt;
    // Character 0 makes it a key known by scan code alone: "scan=0x3B" is the same key as "f1".
    t.key = {0, *v};
    return t;
  }
  if (starts_with_ci(token, "wait=")) {
    auto ms = parse_seconds(token.substr(5));
    if (!ms) return std::nullopt;
    t.kind = ScriptToken::Kind::kWait;
    t.wait_ms = *ms;
    return t;
  }
  if (starts_with_ci(token, "click=") || starts_with_ci(token, "rclick=")) {
    // The two prefixes differ in their first letter, so the order of the tests does not matter;
    // the length to cut is 7 or 6.
    const bool secondary = starts_with_ci(token, "rclick=");
    if (!parse_point(token.substr(secondary ? 7 : 6), t.x, t.y)) return std::nullopt;
    t.kind = secondary ? ScriptToken::Kind::kSecondaryClick : ScriptToken::Kind::kClick;
    return t;
  }
  if (starts_with_ci(token, "wheel=")) {
    auto n = parse_int(token.substr(6), -kWheelLimit, kWheelLimit);
    // A turn of no notches is refused as a mistake in the script, not taken as an empty step.
    if (!n || *n == 0) return std::nullopt;
    t.kind = ScriptToken::Kind::kWheel;
    t.wheel = *n;
    return t;
  }
  if (starts_with_ci(token, "dump=") || starts_with_ci(token, "snap=") ||
      starts_with_ci(token, "drop=")) {
    // All three prefixes are five characters long, so this size means that no file name follows.
    if (token.size() == 5) return std::nullopt;
    t.kind = starts_with_ci(token, "dump=")   ? ScriptToken::Kind::kDump
             : starts_with_ci(token, "snap=") ? ScriptToken::Kind::kSnap
                                              : ScriptToken::Kind::kDrop;
    // The name keeps its case, as only the prefix was lowered for the comparison. In a whole
    // script it cannot contain blanks, which end the word.
    t.file = std::string(token.substr(5));
    return t;
  }
  return std::nullopt;
}

bool parse_key_script(std::string_view script, std::vector<ScriptToken>& tokens,
                      std::string& error) {
  tokens.clear();
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < script.size()) {
    while (i < script.size() && blank(script[i])) ++i;
    std::size_t start = i;
    while (i < script.size() && !blank(script[i])) ++i;
    // Reached when only blanks were left, so blanks at the end of a script add no token.
    if (start == i) break;
    std::string_view word = script.substr(start, i - start);
    auto token = parse_token(word);
    if (!token) {
      error = "bad key script token '" + std::string(word) + "'";
      // Drops the tokens already read, so a caller cannot run the first part of a bad script.
      tokens.clear();
      return false;
    }
    tokens.push_back(std::move(*token));
  }
  return true;
}

}  // namespace host
