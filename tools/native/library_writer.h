// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a game library so that the player, whenever it reads the folder,
// finds either the whole old library or the whole new one, never a mix; and
// writing one whole file so that it is either the old file or the new one.
// Every file vorur-make writes goes through here.
//
// A library change names the files to write (their whole new contents) and
// the files to remove; every other file of the folder is kept. It is done in
// one of two ways:
//
//  - Exchange. A folder of its own (it holds files and links, no folders),
//    whose parent is on the same file system and can exchange two names in
//    one step (renameat2 with RENAME_EXCHANGE), is made again beside itself as
//    "<folder>.vorur-make-<pid>.tmp": the files the change keeps are linked
//    (or copied) into it, the new files written, and then the two folders
//    exchange names in one step. The old folder is removed after that. A
//    folder that does not exist yet is made the same way and renamed into
//    place.
//
//  - In order, where the exchange cannot be done (a disk's root or any other
//    mount point, FAT, a folder whose parent is another file system, a folder
//    holding folders, or an exchange the system refuses for any reason). Each file
//    is written under a temporary name and renamed over the old one, in an
//    order that keeps the old library whole until the index file is replaced:
//    first the files the old catalogue does not use (new game files, new
//    pictures), then the names file, the index file last as the commit point;
//    after it the files the change removes. The names file is written first
//    with the old records of games the old index uses and the new one drops,
//    and again with its new records once the index is in place. A change that
//    would alter a file the old catalogue uses (its game files, the slides
//    they name, the title and splash pictures) cannot be done this way: it is
//    refused, nothing is written, and the message says to build into another
//    folder. A change of the catalogue alone (a game's name, the list) can.
//    Files that stay byte for byte the same are not written again. When a
//    step fails, the files the run made new are removed again.
//
// Temporaries carry the tag ".vorur-make-<pid>.tmp". Each write first clears,
// in the folder (and beside it, for a folder of its own) the tagged
// temporaries of tool runs that are no longer running, and only those.
//
// Writers take turns (LibraryLock): on a folder of its own the lock is its
// parent folder's (the folder itself is exchanged), on a disk's root or
// another mount point the folder's own. A command holds it over its whole
// read-change-write. The lock is the system's flock: it holds between runs
// on one machine, not between the machines sharing a network drive.
//
// A file name is matched without regard to case, as the player matches it: a
// written file replaces the old file of the same DOS name (in order, under the
// old spelling; by exchange, under the new one).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files.h"

namespace tools {

// How long a writer waits for another one that holds the lock.
inline constexpr std::chrono::milliseconds kLibraryLockWait{30000};

// The lock of the library folder dir, held while the object lives. A writer
// that finds it taken says so on the standard error and waits up to wait.
// Taking it again in the same run (write_library does) only holds it on.
class LibraryLock {
 public:
  explicit LibraryLock(const std::filesystem::path& dir,
                       std::chrono::milliseconds wait = kLibraryLockWait);
  ~LibraryLock();
  LibraryLock(const LibraryLock&) = delete;
  LibraryLock& operator=(const LibraryLock&) = delete;
  bool held() const { return error_.empty(); }
  // When not held: why, naming the folder; nothing may be written.
  const std::string& error() const { return error_; }

 private:
  std::string key_;
  int fd_ = -1;
  std::string error_;
};

// Applies the change to the library folder dir (made when missing, with its
// parents), under its lock (LibraryLock). The written files must include the index file whenever
// the catalogue changes; removals must not name a file the new catalogue uses.
LibraryWriteResult write_library(const std::filesystem::path& dir, const LibraryChange& change);

// Writes one whole file: under a temporary name beside it first, then renamed
// over the old one, so that the file is always either the old or the new one.
// What is there must be a regular file, not a link (host/output_path.h);
// an old file's permissions are kept. Makes missing parent folders. False
// with error naming the file, and nothing written.
bool write_whole_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                      std::string& error);
// The same for a writer that makes the file itself (a PNG or PDF library):
// write makes the file at the path it is given (a temporary beside file) and
// returns false with error set when it cannot.
using FileMaker = std::function<bool(const std::filesystem::path& temp, std::string& error)>;
bool write_whole_file(const std::filesystem::path& file, const FileMaker& write,
                      std::string& error);

// The tag of this run's temporaries, and whether a name carries the tag of a
// run that is no longer running.
std::string temporary_tag();
bool is_stale_temporary(const std::string& name);

}  // namespace tools
