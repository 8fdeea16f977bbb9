// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_file_system.h"

#include <set>

namespace tools {

namespace {

// The one spelling of a path: "." and empty parts left out, no slash at the
// ends ("" is the top folder).
std::string key_of(const std::filesystem::path& path) {
  // Lexical normalising folds ".." without looking at what is stored, so "a/../b" gives "b". A
  // root "/" and the empty last part of "a/b/" are skipped. The maps are keyed by this form, so a
  // path must pass through here before it is looked up or stored.
  std::string key;
  for (const auto& part : path.lexically_normal()) {
    const std::string s = part.string();
    if (s.empty() || s == "/" || s == ".") continue;
    if (!key.empty()) key += '/';
    key += s;
  }
  return key;
}

std::string parent_of(const std::string& key) {
  // "a/b/c" gives "a/b", and "a" gives "", which ends the loops that climb from a path to the top
  // folder.
  const auto slash = key.rfind('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

std::string name_of(const std::string& key) {
  const auto slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

void MemoryFileSystem::add_file(const std::filesystem::path& file,
                                std::vector<std::uint8_t> bytes) {
  const std::string key = key_of(file);
  // For "a/b/c" this records "a/b" and then "a". The top folder is never stored; kind() knows it
  // by its empty key.
  for (std::string dir = parent_of(key); !dir.empty(); dir = parent_of(dir)) folders_[dir] = true;
  files_[key] = std::move(bytes);
}

void MemoryFileSystem::make_folder(const std::filesystem::path& dir) {
  for (std::string d = key_of(dir); !d.empty(); d = parent_of(d)) folders_[d] = true;
}

const std::vector<std::uint8_t>* MemoryFileSystem::file(const std::filesystem::path& path) const {
  const auto it = files_.find(key_of(path));
  return it == files_.end() ? nullptr : &it->second;
}

FileKind MemoryFileSystem::kind(const std::filesystem::path& path) const {
  const std::string key = key_of(path);
  // Files are looked up first, so a key held in both maps counts as a file.
  if (files_.count(key)) return FileKind::kFile;
  if (key.empty() || folders_.count(key)) return FileKind::kFolder;
  return FileKind::kMissing;
}

std::vector<std::string> MemoryFileSystem::list(const std::filesystem::path& dir) const {
  const std::string key = key_of(dir);
  // The set sorts the names and merges one found in both maps. Only direct children match, and a
  // folder that does not exist gives an empty list.
  std::set<std::string> names;
  for (const auto& [k, bytes] : files_)
    if (parent_of(k) == key) names.insert(name_of(k));
  for (const auto& [k, made] : folders_)
    if (parent_of(k) == key) names.insert(name_of(k));
  return {names.begin(), names.end()};
}

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::read(const std::filesystem::path& file,
                                                                std::string& error,
                                                                std::uintmax_t limit) const {
  // The parameter hides the method of the same name, hence this->.
  const auto* bytes = this->file(file);
  if (bytes == nullptr) {
    error = file.string() + (kind(file) == FileKind::kFolder
                                 ? " is a folder, not a file that can be read"
                                 : ": No such file or directory");
    return std::nullopt;
  }
  // A file of exactly limit bytes is still read.
  if (bytes->size() > limit) {
    error = file.string() + " is " + std::to_string(bytes->size()) + " bytes; at most " +
            std::to_string(limit) + " are read of it";
    return std::nullopt;
  }
  return *bytes;
}

std::unique_ptr<FileSystem::Lock> MemoryFileSystem::lock(const std::filesystem::path&,
                                                         std::string&) {
  return std::make_unique<Lock>();
}

LibraryWriteResult MemoryFileSystem::write_library(const std::filesystem::path& dir,
                                                   const LibraryChange& change) {
  LibraryWriteResult result;
  result.way = LibraryWriteWay::kExchange;
  // Checked before anything changes, so a refused call leaves both maps as they were.
  if (kind(dir) == FileKind::kFile) {
    result.message = dir.string() + " is a file, not a folder";
    return result;
  }
  make_folder(dir);
  // A written or removed name replaces the file of the same DOS name.
  auto drop = [&](const std::string& name) {
    // The stored spelling may differ in case from name, so the key to erase comes from the match
    // found in the folder.
    if (const auto old = find_no_case(*this, dir, name)) files_.erase(key_of(*old));
  };
  // Removals come first, so a name in both lists ends up written.
  for (const auto& name : change.remove) drop(name);
  for (const auto& f : change.write) {
    drop(f.name);
    // Stored directly, since make_folder above has already recorded dir and its parents.
    files_[key_of(dir / f.name)] = f.bytes;
  }
  result.outcome = LibraryWriteOutcome::kWritten;
  return result;
}

bool MemoryFileSystem::write_file(const std::filesystem::path& file,
                                  const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (kind(file) == FileKind::kFolder) {
    error = file.string() + " is a folder";
    return false;
  }
  // Replaces a file already there and records missing parent folders.
  add_file(file, bytes);
  return true;
}

}  // namespace tools
