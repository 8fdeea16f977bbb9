// SPDX-License-Identifier: GPL-3.0-or-later
// Files held in memory: a source, a picture or a whole disk that a test or
// the page gives, and what the tool writes. Paths are taken as they are
// written ("a/b", "/a/b" and "a//b/." are the same file); folders are made by
// the files in them and by make_folder.
#pragma once

#include <map>

#include "file_system.h"

namespace tools {

class MemoryFileSystem final : public FileSystem {
 public:
  void add_file(const std::filesystem::path& file, std::vector<std::uint8_t> bytes);
  void make_folder(const std::filesystem::path& dir);
  // Every file, by its path in the form this file system writes it.
  const std::map<std::string, std::vector<std::uint8_t>>& files() const { return files_; }
  // The file's bytes, or nullptr when there is none.
  const std::vector<std::uint8_t>* file(const std::filesystem::path& path) const;

  FileKind kind(const std::filesystem::path& path) const override;
  std::vector<std::string> list(const std::filesystem::path& dir) const override;
  std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& file,
                                                std::string& error,
                                                std::uintmax_t limit) const override;
  // One program holds the files: a lock is always had.
  std::unique_ptr<Lock> lock(const std::filesystem::path& dir, std::string& error) override;
  LibraryWriteResult write_library(const std::filesystem::path& dir,
                                   const LibraryChange& change) override;
  bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                  std::string& error) override;

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::map<std::string, bool> folders_;
};

}  // namespace tools
