// SPDX-License-Identifier: GPL-3.0-or-later
// A library built from a source into a folder of its own under the system's
// temporary folder, for preview and play: removed again when done.
#pragma once

#include <filesystem>
#include <string>

#include "library_compiler.h"

namespace tools {

class TempLibrary {
 public:
  TempLibrary();  // makes the folder; ok() false when it cannot
  ~TempLibrary();
  TempLibrary(const TempLibrary&) = delete;
  TempLibrary& operator=(const TempLibrary&) = delete;
  bool ok() const { return !dir_.empty(); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Writes the compiled games (all of them at their places, or only `only` at
// place 1), their slides and, with all games, the title and splash pictures.
// False with error when a file cannot be written.
bool write_compiled_library(const std::filesystem::path& dir, const CompiledLibrary& compiled,
                            const CompiledGame* only, std::string& error);

}  // namespace tools
