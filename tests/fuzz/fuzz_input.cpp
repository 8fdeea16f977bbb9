// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileMark = "\n==== ";
constexpr std::size_t kLongestDosName = 12;

bool is_dos_name(std::string_view name) {
  if (name.empty() || name.size() > kLongestDosName) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return name != "." && name != "..";
}

// A file system in memory where the system has one: each input rewrites
// files of the folder, and on a disk's file system that costs a fifth of a
// run (the journal's truncations).
constexpr const char* kMemoryFolder = "/dev/shm";

fs::path make_folder() {
  std::error_code ec;
  fs::path base = kMemoryFolder;
  if (::access(kMemoryFolder, W_OK | X_OK) != 0) base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  fs::path dir = base / ("vorur-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(dir, ec);
  return dir;
}

struct Folder {
  fs::path path = make_folder();
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

SplitInput split_input(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  SplitInput in;
  std::size_t at = all.find(kFileMark);
  in.head = std::string(all.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t name_at = at + kFileMark.size();
    const std::size_t name_end = all.find('\n', name_at);
    if (name_end == std::string_view::npos) break;
    const std::size_t next = all.find(kFileMark, name_end);
    const std::string_view name = all.substr(name_at, name_end - name_at);
    const std::string_view bytes =
        all.substr(name_end + 1, next == std::string_view::npos ? next : next - name_end - 1);
    if (is_dos_name(name)) in.files.push_back({std::string(name), std::string(bytes)});
    at = next;
  }
  return in;
}

// Only what differs from the last input is written: most inputs of a run
// share most of their files, and writing a folder costs more than a run.
const fs::path& fill_folder(const std::vector<NamedFile>& files) {
  static Folder folder;
  static std::map<std::string, std::string> written;  // what the folder holds
  std::map<std::string, std::string> wanted;
  for (const NamedFile& f : files) wanted[f.name] = f.bytes;  // the last of a name
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder.path, ec)) {
    const std::string name = e.path().filename().string();
    if (wanted.count(name) == 0 || written.count(name) == 0 || !e.is_regular_file(ec)) {
      fs::remove_all(e.path(), ec);
      written.erase(name);
    }
  }
  for (const auto& [name, bytes] : wanted) {
    auto w = written.find(name);
    if (w != written.end() && w->second == bytes) continue;
    std::ofstream out(folder.path / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written[name] = bytes;
  }
  return folder.path;
}

std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

std::vector<host::ScriptToken> safe_script(std::string_view script) {
  std::vector<host::ScriptToken> tokens;
  std::string line;
  for (char c : script) line.push_back(c == '\n' ? ' ' : c);
  for (const std::string& word : words_of(line)) {
    auto token = host::parse_token(word);
    if (!token) continue;
    using Kind = host::ScriptToken::Kind;
    if (token->kind == Kind::kDump || token->kind == Kind::kSnap || token->kind == Kind::kDrop)
      continue;
    tokens.push_back(std::move(*token));
  }
  return tokens;
}

}  // namespace fuzz
