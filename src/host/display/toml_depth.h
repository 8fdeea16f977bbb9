// SPDX-License-Identifier: GPL-3.0-or-later
// The depth check every TOML file passes before it is parsed (the player's
// settings and state files, vorur-make's sources): the parser descends once
// for each part of a dotted key and each nested array or inline table, so a
// file of thousands of them would overflow the stack. One pass over the
// text, strings and comments skipped (a quoted "1.2.3" is a value, not a
// key), without parsing anything else: faults of the syntax are the
// parser's to report.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

inline constexpr std::size_t kMaxTomlKeyParts = 64;  // a.b.c is three
inline constexpr std::size_t kMaxTomlNesting =
    64;  // tables, arrays and inline tables inside one another

enum class TomlDepthFault {
  kNone,
  kLongKey,  // a key or table header of more than kMaxTomlKeyParts parts
  kDeep,     // a value nested deeper than kMaxTomlNesting levels
};

struct TomlDepth {
  TomlDepthFault fault = TomlDepthFault::kNone;
  std::size_t line = 0;  // 1-based line of the fault
  bool ok() const { return fault == TomlDepthFault::kNone; }
};

TomlDepth check_toml_depth(std::string_view text);

}  // namespace host
