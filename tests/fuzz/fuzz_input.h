// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: an input cut into a head and named files, a
// folder of this process's own that holds those files, and key scripts
// reduced to what touches nothing outside the program.
//
// An input of several files reads:
//
//   head (free text, up to the first file)
//   \n==== HBINDX.DAT\n
//   the bytes of HBINDX.DAT
//   \n==== ZUdud1.dat\n
//   ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/display/key_script.h"

namespace fuzz {

struct NamedFile {
  std::string name;        // a DOS name: letters, digits, '.', '_', '-', at most 12
  std::string_view bytes;  // viewed: split_input's lie in the input's own bytes
};

struct SplitInput {
  std::string head;
  std::vector<NamedFile> files;  // sections with a name that is not a DOS name are left out
};

SplitInput split_input(const std::uint8_t* data, std::size_t size);

// A folder of this process (in /dev/shm or under $TMPDIR) holding exactly
// `files`, the last file of a name: the same folder for the same set of
// names, its files rewritten where their bytes differ, so that its names never
// change. Removed when the process ends.
const std::filesystem::path& fill_folder(const std::vector<NamedFile>& files);

// The tokens of a key script, each blank-separated word parsed alone: words
// that are no token, and the tokens that write or read host files (dump=,
// snap=, drop=), are left out.
std::vector<host::ScriptToken> safe_script(std::string_view script);

// The words of a line, split at blanks.
std::vector<std::string> words_of(std::string_view line);

}  // namespace fuzz
