// SPDX-License-Identifier: GPL-3.0-or-later
// The edits of one game of a disk's catalogue: remove (with its files),
// rename, move to another row of the game list. Each reads the disk, chooses
// the game as a teacher names it (game_choice.h), changes the model and
// writes only what changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_system.h"

namespace tools {

struct EditResult {
  enum class Outcome {
    kDone,
    kNotAFolder,   // a usage error
    kNoLock,       // another writer holds the disk (message says)
    kNoCatalogue,  // no catalogue the player can read
    kNoSuchGame,   // the choice names no game (message says why; a usage error)
    kFaults,       // the new texts have errors (in diagnostics)
    kRefused,      // the catalogue cannot take it (message says why; a usage error)
    kWriteFailed,  // the file system refused (written says why)
  };
  Outcome outcome = Outcome::kDone;
  Diagnostics diagnostics;
  std::optional<Message> message;    // for kNoSuchGame and kRefused
  int number = 0;                    // the game edited
  std::string name;                  // its name before the edit, logical order
  std::string new_name;              // rename: its name after
  int row = 0;                       // move: its row after, 0 out of the list
  std::vector<std::string> removed;  // remove: the files taken off the disk
  LibraryWriteResult written;
};

EditResult remove_from_disk(FileSystem& files, const std::filesystem::path& disk,
                            const std::string& game);
EditResult rename_on_disk(FileSystem& files, const std::filesystem::path& disk,
                          const std::string& game, const std::string& name,
                          const std::optional<std::string>& description);
EditResult move_on_disk(FileSystem& files, const std::filesystem::path& disk,
                        const std::string& game, int row);

}  // namespace tools
