// SPDX-License-Identifier: GPL-3.0-or-later
// Adding the games of a source to a disk: the disk's own files stay byte for
// byte, each new game takes a number and a place by the catalogue's rules
// (catalogue_policy.h), and only the catalogue and the new files are written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "csv_source.h"
#include "diagnostics.h"
#include "file_system.h"

namespace tools {

struct AddRequest {
  std::filesystem::path source, disk;
  CsvGameOptions csv;
  bool strict = false;
  bool dormant = false;        // out of the game list
  bool replace_title = false;  // the source's title and splash replace the disk's
};

struct AddResult {
  enum class Outcome {
    kAdded,
    kNotAFolder,   // the disk is no folder (a usage error)
    kNoLock,       // another writer holds the disk (lock_error says)
    kNoCatalogue,  // it holds no catalogue the player can read
    kFaults,       // the source has errors (in diagnostics); nothing written
    kRefused,      // the disk cannot take what the source asks (in diagnostics)
    kWriteFailed,  // the file system refused (written says why)
  };
  Outcome outcome = Outcome::kFaults;
  Diagnostics diagnostics;
  std::vector<Message> renumbered;  // a game that could not keep its number
  struct Added {
    int number = 0;
    std::string name;  // logical order
    int row = 0;       // of the game list, 0 out of it
  };
  std::vector<Added> added;
  std::string lock_error;
  LibraryWriteResult written;
};

AddResult add_to_disk(FileSystem& files, const AddRequest& request);

}  // namespace tools
