// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_system.h"

#include <algorithm>

namespace tools {

// Matches file names without regard to ASCII case. An exact spelling wins; otherwise both names
// are compared in upper case and the first match is returned as the folder spells it. Only a to z
// are folded, so other letters must match byte for byte.
std::string upper_ascii(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::optional<std::filesystem::path> find_no_case(const FileSystem& files,
                                                  const std::filesystem::path& dir,
                                                  const std::string& name) {
  const std::vector<std::string> entries = files.list(dir);
  if (std::find(entries.begin(), entries.end(), name) != entries.end()) return dir / name;
  const std::string want = upper_ascii(name);
  for (const auto& e : entries)  // in name order: the first is the one
    if (upper_ascii(e) == want) return dir / e;
  return std::nullopt;
}

}  // namespace tools
