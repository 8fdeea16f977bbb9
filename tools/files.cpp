/*
 * Reads whole host files into memory and finds directory entries by name; its own comparison folds
 * only the letters a to z, as upper_ascii does.
 */
#include "files.h"

#include <algorithm>
#include <fstream>

namespace tools {

std::string upper_ascii(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::filesystem::path> find_no_case(const std::filesystem::path& dir,
                                                  const std::string& name) {
  std::error_code ec;
  // An entry the file system finds under the exact name wins over other spellings.
  if (std::filesystem::exists(dir / name, ec)) return dir / name;
  const std::string want = upper_ascii(name);
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (upper_ascii(e.path().filename().string()) == want) found.push_back(e.path());
  }
  if (found.empty()) return std::nullopt;
  // Directory order is unspecified, so sorting makes the pick repeatable when several spellings
  // match.
  std::sort(found.begin(), found.end());
  return found.front();
}

}  // namespace tools
