// SPDX-License-Identifier: GPL-3.0-or-later
// What vorur-make check finds in a library folder, for the commands that
// read a disk before they use it (check itself, shelf): an operation of the
// core.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "file_system.h"

namespace tools {

struct LibraryFaults {
  std::vector<std::string> lines;        // faults: the player would fail on these
  std::vector<std::string> warnings;     // the board shows these oddly
  int listed = 0;                        // games in the game list
  std::vector<std::string> read_errors;  // files that are there but cannot be read
};

// Everything that would go wrong when the library in dir is played.
LibraryFaults check_library(const FileSystem& files, const std::filesystem::path& dir);

}  // namespace tools
