// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_file_system.h"

#include <algorithm>
#include <cstdio>

#include "files.h"
#include "library_writer.h"

namespace tools {

// Serves the core's file requests from the machine's disk. Looking, listing and reading go
// straight to the file system, while locking and writing pass to the library writer. Failures come
// back as values: a missing kind, a short list, an error text or an empty lock pointer. One shared
// instance serves the catalogue reader at the end, which also prints its read errors.
FileKind NativeFileSystem::kind(const std::filesystem::path& path) const {
  std::error_code ec;
  // Links are followed: a link to a folder counts as a folder, and one whose target is gone counts
  // as missing.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return FileKind::kMissing;
  if (std::filesystem::is_directory(status)) return FileKind::kFolder;
  if (std::filesystem::is_regular_file(status)) return FileKind::kFile;
  return FileKind::kOther;
}

std::vector<std::string> NativeFileSystem::list(const std::filesystem::path& dir) const {
  std::vector<std::string> names;
  std::error_code ec;
  // Stepped with an error code: a folder that cannot be read to its end
  // gives what was read.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // A directory is walked in no set order, so the names are sorted to give the same list each
  // time.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<std::uint8_t>> NativeFileSystem::read(const std::filesystem::path& file,
                                                                std::string& error,
                                                                std::uintmax_t limit) const {
  return read_file(file, error, limit);
}

namespace {

struct NativeLock final : FileSystem::Lock {
  explicit NativeLock(const std::filesystem::path& dir) : lock(dir) {}
  LibraryLock lock;
};

}  // namespace

std::unique_ptr<FileSystem::Lock> NativeFileSystem::lock(const std::filesystem::path& dir,
                                                         std::string& error) {
  // The lock object is made even when the lock is not obtained, because it carries the reason;
  // that is copied out before the object goes.
  auto held = std::make_unique<NativeLock>(dir);
  if (held->lock.held()) return held;
  error = held->lock.error();
  return nullptr;
}

LibraryWriteResult NativeFileSystem::write_library(const std::filesystem::path& dir,
                                                   const LibraryChange& change) {
  // Without the qualifier this name would find the member itself and call it without end.
  return tools::write_library(dir, change);
}

bool NativeFileSystem::write_file(const std::filesystem::path& file,
                                  const std::vector<std::uint8_t>& bytes, std::string& error) {
  return write_whole_file(file, bytes, error);
}

NativeFileSystem& native_files() {
  static NativeFileSystem files;
  return files;
}

StoredCatalogue read_stored_catalogue(const std::filesystem::path& dir) {
  StoredCatalogue c = read_stored_catalogue(native_files(), dir);
  for (const auto& e : c.read_errors) std::fprintf(stderr, "vorur-make: %s\n", e.c_str());
  return c;
}

}  // namespace tools
