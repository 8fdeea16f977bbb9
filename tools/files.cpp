#include "files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
  if (std::filesystem::exists(dir / name, ec)) return dir / name;
  const std::string want = upper_ascii(name);
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (upper_ascii(e.path().filename().string()) == want) found.push_back(e.path());
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());
  return found.front();
}

bool write_files(const std::filesystem::path& dir, const std::vector<OutputFile>& files,
                 std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot make the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  const std::string tag = ".vorur-make-" + std::to_string(::getpid()) + ".tmp";
  std::vector<std::filesystem::path> temps;
  auto remove_temps = [&] {
    for (const auto& t : temps) std::filesystem::remove(t, ec);
  };
  for (const auto& f : files) {
    const auto temp = dir / (f.name + tag);
    temps.push_back(temp);
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    bool ok = out != nullptr;
    if (ok && !f.bytes.empty())
      ok = std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
    if (out) {
      ok = (std::fflush(out) == 0) && ok;
      ok = (::fsync(fileno(out)) == 0) && ok;
      ok = (std::fclose(out) == 0) && ok;
    }
    if (!ok) {
      error = "cannot write " + (dir / f.name).string() + "; the library was left as it was";
      remove_temps();
      return false;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto target = dir / files[i].name;
    // Another spelling of the same DOS name would leave the player two files.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      const auto n = e.path().filename().string();
      if (n != files[i].name && upper_ascii(n) == upper_ascii(files[i].name))
        std::filesystem::remove(e.path(), ec);
    }
    std::filesystem::rename(temps[i], target, ec);
    if (ec) {
      error = "cannot rename " + temps[i].string() + " to " + target.string() + ": " + ec.message();
      remove_temps();
      return false;
    }
  }
  return true;
}

}  // namespace tools
