// SPDX-License-Identifier: GPL-3.0-or-later
// Reading screen cells out of the UTF-8 rows of a screen dump.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "pc/text.h"

namespace vt {

// `count` cells from 1-based `column` of a UTF-8 screen row, as UTF-8.
inline std::string cells(const std::string& row, int column, int count) {
  const pc::Text all = pc::from_utf8(row);
  pc::Text part;
  for (int i = column - 1; i < column - 1 + count && i < all.length(); ++i) part.push_back(all[i]);
  return pc::to_utf8(part);
}

// A text as the screen shows it, in UTF-8.
inline std::string shown(const pc::Text& t) {
  return pc::to_utf8(t);
}

// The 25 rows of a dump, one line each.
inline std::string screen_text(const nlohmann::json& dump) {
  std::string all;
  for (const auto& row : dump["text"]) all += row.get<std::string>() + "\n";
  return all;
}

// `count` blanks.
inline std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

}  // namespace vt
