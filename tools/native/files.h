// SPDX-License-Identifier: GPL-3.0-or-later
// Host files for the tool: whole-file reads and DOS-style names found without
// regard to case. Writing goes through library_writer.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"

namespace tools {

// Reads a whole regular file of at most limit bytes. What is not a regular
// file (a FIFO, a device, a folder) and a larger file are refused before
// anything is read: nullopt, with error naming the file and why.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file,
                                                   std::string& error,
                                                   std::uintmax_t limit = kLargestInputBytes);
// The same; a file that is there but refused is named on the standard error.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file);

// The entry of dir whose name equals name without regard to case.
std::optional<std::filesystem::path> find_no_case(const std::filesystem::path& dir,
                                                  const std::string& name);

}  // namespace tools
