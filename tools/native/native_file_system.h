// SPDX-License-Identifier: GPL-3.0-or-later
// The core's file system on this machine's files: reads as read_file does,
// writes through the whole-or-nothing writer of library_writer.h.
#pragma once

#include "file_system.h"
#include "stored_library.h"

namespace tools {

class NativeFileSystem final : public FileSystem {
 public:
  FileKind kind(const std::filesystem::path& path) const override;
  std::vector<std::string> list(const std::filesystem::path& dir) const override;
  std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& file,
                                                std::string& error,
                                                std::uintmax_t limit) const override;
  std::unique_ptr<Lock> lock(const std::filesystem::path& dir, std::string& error) override;
  LibraryWriteResult write_library(const std::filesystem::path& dir,
                                   const LibraryChange& change) override;
  bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                  std::string& error) override;
};

// The machine's files.
NativeFileSystem& native_files();

// The catalogue of a folder of the machine; a file that is there but cannot
// be read is named on the standard error.
StoredCatalogue read_stored_catalogue(const std::filesystem::path& dir);

}  // namespace tools
