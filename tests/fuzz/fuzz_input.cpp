// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_input.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Cuts a fuzzer's input into a head and named files, writes those files to a per-process temporary
// folder, and reduces script text to harmless tokens. split_input screens the names, since
// fill_folder joins them to its path unchecked. The folder lasts from the first fill_folder call
// to normal process exit, and each call replaces its contents.
constexpr std::string_view kFileMark = "\n==== ";
constexpr std::size_t kLongestDosName = 12;

// With no slash, backslash or colon allowed, a name can't lead out of the folder it is joined to.
bool is_dos_name(std::string_view name) {
  if (name.empty() || name.size() > kLongestDosName) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  // Both pass the character test, yet would name a directory.
  return name != "." && name != "..";
}

// A file system in memory where the system has one: each input rewrites
// files of the folder, and on a disk's file system that costs a fifth of a
// run (the journal's truncations).
constexpr const char* kMemoryFolder = "/dev/shm";

constexpr std::string_view kFolderPrefix = "vorur-fuzz-";

// The folders of targets that ended without removing theirs (a finding ends
// the process at once): their process is gone.
void remove_stale_folders(const fs::path& base) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) continue;
    const std::string digits = name.substr(kFolderPrefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(e.path(), ec);
  }
}

fs::path make_base() {
  std::error_code ec;
  fs::path base = kMemoryFolder;
  if (::access(kMemoryFolder, W_OK | X_OK) != 0) base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  remove_stale_folders(base);
  fs::path dir = base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
  fs::create_directories(dir, ec);
  return dir;
}

// One folder for each set of names lately asked for. A folder's names never
// change once it is made: a file is rewritten in place (the same name,
// truncated), which leaves the folder's change time as it was, so that the
// DOS layer's listing of it settles (two seconds after the folder was made)
// and is kept from open to open and from one input to the next. The folders
// of the sets least lately asked for are removed.
constexpr std::size_t kMostFolders = 256;

struct Folder {
  fs::path path;
  std::map<std::string, std::string> files;  // name -> bytes: exactly what the folder holds
  std::uint64_t used = 0;
};

// An input's files in name order, the last of a name.
std::vector<const NamedFile*> by_name(const std::vector<NamedFile>& files) {
  std::vector<const NamedFile*> sorted;
  sorted.reserve(files.size());
  for (const NamedFile& f : files) sorted.push_back(&f);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const NamedFile* a, const NamedFile* b) { return a->name < b->name; });
  auto last_of_name = [&](std::size_t i) {
    return i + 1 == sorted.size() || sorted[i + 1]->name != sorted[i]->name;
  };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (last_of_name(i)) sorted[kept++] = sorted[i];
  sorted.resize(kept);
  return sorted;
}

bool same_names(const Folder& f, const std::vector<const NamedFile*>& files) {
  return f.files.size() == files.size() && std::equal(f.files.begin(), f.files.end(), files.begin(),
                                                      [](const auto& held, const NamedFile* want) {
                                                        return held.first == want->name;
                                                      });
}

void write_file(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

struct Folders {
  fs::path base = make_base();
  std::vector<Folder> folders;
  std::uint64_t made = 0, uses = 0;

  Folders() { folders.reserve(kMostFolders); }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;
  ~Folders() {
    std::error_code ec;
    fs::remove_all(base, ec);
  }

  const fs::path& holding(const std::vector<NamedFile>& input) {
    const std::vector<const NamedFile*> files = by_name(input);
    ++uses;
    for (Folder& f : folders) {
      if (!same_names(f, files)) continue;
      f.used = uses;
      auto want = files.begin();
      for (auto& [name, bytes] : f.files) {
        const std::string_view now = (*want++)->bytes;
        if (now == bytes) continue;
        write_file(f.path / name, now);
        bytes = now;
      }
      return f.path;
    }
    if (folders.size() >= kMostFolders) {
      auto oldest =
          std::min_element(folders.begin(), folders.end(),
                           [](const Folder& a, const Folder& b) { return a.used < b.used; });
      std::error_code ec;
      fs::remove_all(oldest->path, ec);
      folders.erase(oldest);
    }
    Folder& f = folders.emplace_back();
    f.path = base / std::to_string(++made);
    f.used = uses;
    std::error_code ec;
    fs::create_directory(f.path, ec);
    for (const NamedFile* file : files) {
      write_file(f.path / file->name, file->bytes);
      f.files.emplace(file->name, file->bytes);
    }
    return f.path;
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
    if (is_dos_name(name)) in.files.push_back({std::string(name), bytes});
    at = next;
  }
  return in;
}

// Only what differs from what the folder holds is written: most inputs of a
// run share most of their files, and writing a folder costs more than a run.
const fs::path& fill_folder(const std::vector<NamedFile>& files) {
  static Folders folders;
  return folders.holding(files);
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls each(word) for each blank-separated word of text, in order.
template <typename Each>
void for_each_word(std::string_view text, Each each) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) each(text.substr(start, i - start));
  }
}

}  // namespace

std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  for_each_word(line, [&](std::string_view word) { words.emplace_back(word); });
  return words;
}

std::vector<host::ScriptToken> safe_script(std::string_view script) {
  std::vector<host::ScriptToken> tokens;
  for_each_word(script, [&](std::string_view word) {
    auto token = host::parse_token(word);
    if (!token) return;
    using Kind = host::ScriptToken::Kind;
    if (token->kind == Kind::kDump || token->kind == Kind::kSnap || token->kind == Kind::kDrop)
      return;
    tokens.push_back(std::move(*token));
  });
  return tokens;
}

}  // namespace fuzz
