// SPDX-License-Identifier: GPL-3.0-or-later
// Building a game library from its source: the source read and compiled, the
// catalogue made (every game in use at its number and place), the folder's
// other games guarded, and the files written as one library.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "csv_source.h"
#include "diagnostics.h"
#include "file_system.h"
#include "game_choice.h"

namespace tools {

struct BuildRequest {
  std::filesystem::path source, out_dir;
  CsvGameOptions csv;
  bool strict = false;  // marks the player cannot show are errors
  bool force = false;   // replace a library whose other games the source lacks
  // The progress lines, when wanted.
  std::function<void(const std::string&)> progress;
};

struct BuildResult {
  enum class Outcome {
    kWritten,
    kFaults,       // the source has errors (in diagnostics); nothing written
    kNoLock,       // another writer holds the folder (lock_error says)
    kOthersLeft,   // the folder holds games the source lacks (left_out); nothing written
    kWriteFailed,  // the file system refused (written says why)
  };
  Outcome outcome = Outcome::kFaults;
  Diagnostics diagnostics;
  std::vector<GameChoiceEntry> left_out;
  std::size_t games = 0, files = 0;
  std::string lock_error;
  LibraryWriteResult written;
};

// The files of the library the source makes: its games, pictures, and the
// catalogue's two files.
struct CompiledLibrary;
std::vector<OutputFile> library_files(const CompiledLibrary& compiled);

BuildResult build_library(FileSystem& files, const BuildRequest& request);

}  // namespace tools
