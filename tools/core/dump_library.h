// SPDX-License-Identifier: GPL-3.0-or-later
// A library folder read back into its source (vorur-make dump): every game
// the player lists or keeps, its texts in the source's form, its pictures as
// PNG (mode 4) or as the screen-image files they are.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "file_system.h"
#include "library_source.h"
#include "stored_library.h"

namespace tools {

// What a dump does with what it finds, in the order it finds it; the front
// end says it and writes the pictures.
class DumpSink {
 public:
  virtual ~DumpSink() = default;
  virtual void warn(const std::string& message) = 0;
  // A game that cannot be read: it is left out.
  virtual void leave_out(const std::string& message) = 0;
  // A file of the disk that is there but cannot be read.
  virtual void unreadable(const std::string& error) = 0;
  // A picture file for the source, named relative to the source's folder.
  virtual void write_picture(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
};

// The source of the library in dir, whose catalogue the player can read;
// with pictures false (CSV files alone) no picture is handed on.
LibrarySource dump_source(const FileSystem& files, const std::filesystem::path& dir,
                          const StoredCatalogue& catalogue, bool pictures, DumpSink& sink);

}  // namespace tools
