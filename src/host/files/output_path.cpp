// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/files/output_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

namespace fs = std::filesystem;

// The umask takes bits away from this: under umask 022 a new file gets 0644. A file that already
// exists keeps its mode.
constexpr mode_t kNewFileMode = 0666;  // before the umask

// Builds its wording from a mode the caller has already read. The link case needs a mode from
// lstat, since stat would describe the link's target.
std::string refused(const fs::path& file, const struct stat& st) {
  if (S_ISLNK(st.st_mode))
    return file.string() + " is a symbolic link; it is not followed (name the file itself)";
  return file.string() + " is " + file_kind(st.st_mode) + "; it is not replaced";
}

}  // namespace

const char* file_kind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISREG(mode)) return "a regular file";
  return "not a regular file";
}

bool may_write_file(const fs::path& file, std::string& error) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return true;  // nothing there (or nothing to see)
  if (S_ISREG(st.st_mode)) return true;
  error = refused(file, st);
  return false;
}

bool may_write_folder(const fs::path& dir, const std::function<bool(const std::string&)>& own,
                      std::string& error) {
  // "cards/" names the folder itself, not what a link "cards" points at.
  const fs::path folder = dir.has_filename() ? dir : dir.parent_path();
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return true;
  if (!S_ISDIR(st.st_mode)) {
    error = refused(folder, st);
    return false;
  }
  std::error_code ec;
  // The first name that own rejects ends the scan and is the one reported. Entries are judged by
  // name alone, subfolders included, and are not entered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (own(name)) continue;
    error = folder.string() + " holds " + name +
            ", which is none of this command's; name an empty folder or a new one";
    return false;
  }
  return true;
}

std::FILE* open_output_file(const fs::path& file, std::string& error) {
  // Asked before opening, so that a device or FIFO already there is refused without being opened.
  if (!may_write_file(file, error)) return nullptr;
  // Without waiting, so that a FIFO put there cannot hold the program.
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
             kNewFileMode);
  if (fd < 0) {
    struct stat st {};
    // With O_NOFOLLOW, open fails with ELOOP on a link put there after the check above; lstat then
    // supplies the mode for the message.
    error = errno == ELOOP && ::lstat(file.c_str(), &st) == 0
                ? refused(file, st)
                : "cannot write " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // fstat asks about the open descriptor, so swapping the path after the open cannot change the
  // answer.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = refused(file, st);
    ::close(fd);
    return nullptr;
  }
  // The file is emptied here rather than with O_TRUNC, so that nothing is cut before it is known
  // to be regular. F_SETFL with 0 drops O_NONBLOCK, which was wanted only for the open.
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // On success the stream owns fd and fclose closes it; on failure fd still belongs to this
  // function.
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
  }
  return f;
}

}  // namespace host
