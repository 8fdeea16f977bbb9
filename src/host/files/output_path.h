// SPDX-License-Identifier: GPL-3.0-or-later
// The rule for every path the player and vorur-make write at the user's word
// (a picture, a dump, cards, a source): what is there is replaced only when
// it is a regular file. A symbolic link at the path's last step is never
// followed (a link to /dev/null is not a way to replace /dev/null), and a
// device, a FIFO, a socket or a folder is never replaced by a file. Folders
// on the way are followed as usual.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace host {

// "a folder", "a FIFO", "a character device", ... for a file's mode.
const char* file_kind(mode_t mode);

// Whether file may be written: true when nothing is there or a regular file
// is; else false with error naming it and what it is. Nothing is changed.
bool may_write_file(const std::filesystem::path& file, std::string& error);

// The same for a folder a command fills with files of its own: true when
// nothing is there, or a folder (not a link to one) that is empty or holds
// only names that own accepts.
bool may_write_folder(const std::filesystem::path& dir,
                      const std::function<bool(const std::string&)>& own, std::string& error);

// Opens file for writing under the same rule, made when missing, emptied when
// a regular file. The rule is checked on what was opened (O_NOFOLLOW, then
// the opened file's own kind), so that nothing put in its place after a
// check is written through. nullptr with error.
std::FILE* open_output_file(const std::filesystem::path& file, std::string& error);

}  // namespace host
