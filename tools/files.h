// Host files for the tool: whole-file reads and DOS-style names found without
// regard to case. Writing goes through library_writer.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct OutputFile {
  std::string name;  // file name inside the library folder
  std::vector<std::uint8_t> bytes;
};

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file);

// The entry of dir whose name equals name without regard to case.
std::optional<std::filesystem::path> find_no_case(const std::filesystem::path& dir,
                                                  const std::string& name);

std::string upper_ascii(std::string s);

}  // namespace tools
