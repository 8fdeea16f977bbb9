// SPDX-License-Identifier: GPL-3.0-or-later
// How the tool's core reaches files: reading a source, a picture or a disk,
// and writing a library or one file whole. Two implementations: the native
// one (the host's files, through the whole-or-nothing writer) and one in
// memory (tests, the page).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct OutputFile {
  std::string name;  // file name inside the library folder
  std::vector<std::uint8_t> bytes;
};

// The largest file the tool reads: what the player reads of one file at most,
// far more than any library file, source or picture needs.
inline constexpr std::uintmax_t kLargestInputBytes = 16u * 1024u * 1024u;

struct LibraryChange {
  std::vector<OutputFile> write;    // name inside the folder, whole contents
  std::vector<std::string> remove;  // names inside the folder (no regard to case)
  // Take the in-order way even where the exchange could be done.
  bool in_order = false;
};

enum class LibraryWriteOutcome {
  kWritten,
  kRefused,  // in order only: it would alter what the old library uses; nothing written
  kFailed,   // the host refused a step (message says which); the folder holds a whole library
};

enum class LibraryWriteWay { kExchange, kInOrder };

struct LibraryWriteResult {
  LibraryWriteOutcome outcome = LibraryWriteOutcome::kFailed;
  LibraryWriteWay way = LibraryWriteWay::kInOrder;
  std::string message;  // for kRefused and kFailed: what and why, naming the folder
  bool written() const { return outcome == LibraryWriteOutcome::kWritten; }
};

enum class FileKind { kMissing, kFile, kFolder, kOther };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual FileKind kind(const std::filesystem::path& path) const = 0;
  // The names of a folder's entries in name order; empty when it is no folder.
  virtual std::vector<std::string> list(const std::filesystem::path& dir) const = 0;
  // A whole regular file of at most limit bytes; nullopt with error naming
  // the file and why (what is not a regular file, and a larger file, are
  // refused before anything is read).
  virtual std::optional<std::vector<std::uint8_t>> read(
      const std::filesystem::path& file, std::string& error,
      std::uintmax_t limit = kLargestInputBytes) const = 0;

  // The library folder's lock, held while the object lives: writers take
  // turns, and a command holds it over its whole read-change-write. nullptr
  // with error (naming the folder) when it cannot be had.
  struct Lock {
    virtual ~Lock() = default;
  };
  virtual std::unique_ptr<Lock> lock(const std::filesystem::path& dir, std::string& error) = 0;

  // Applies a library change to the folder dir (made when missing): the
  // player reading the folder finds the whole old library or the whole new
  // one. The written files include the index file whenever the catalogue
  // changes; removals never name a file the new catalogue uses.
  virtual LibraryWriteResult write_library(const std::filesystem::path& dir,
                                           const LibraryChange& change) = 0;
  // Writes one whole file (the old one or the new one, never a part);
  // false with error naming the file.
  virtual bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                          std::string& error) = 0;
};

std::string upper_ascii(std::string s);

// The entry of dir whose name equals name without regard to case (the one
// of that exact name first, else the first in name order).
std::optional<std::filesystem::path> find_no_case(const FileSystem& files,
                                                  const std::filesystem::path& dir,
                                                  const std::string& name);

}  // namespace tools
