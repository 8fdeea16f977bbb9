// Host files for the tool: whole-file reads, a set of files written so that
// a failure leaves the old ones whole, and DOS-style names found without
// regard to case.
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

// Writes every file under a temporary name first and renames them only when
// all were written; on failure the temporary files are removed and error says
// why. A file whose name differs from a new one only in case is replaced.
bool write_files(const std::filesystem::path& dir, const std::vector<OutputFile>& files,
                 std::string& error);

// The entry of dir whose name equals name without regard to case.
std::optional<std::filesystem::path> find_no_case(const std::filesystem::path& dir,
                                                  const std::string& name);

std::string upper_ascii(std::string s);

}  // namespace tools
