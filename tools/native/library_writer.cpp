// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <thread>

#include "host/files/output_path.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "native_file_system.h"
#include "stored_library.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// A temporary is named after its target plus a tag such as ".vorur-make-4321.tmp", with the
// process number in the middle. temporary_tag() writes this form and is_stale_temporary() takes it
// apart again, so leftovers are recognised only while both agree on it.
constexpr char kTagStart[] = ".vorur-make-";
constexpr char kTagEnd[] = ".tmp";
constexpr mode_t kNewFileMode = 0666;  // before the umask

// Call this before any cleanup, since closing or removing a file may change errno.
std::string errno_text() {
  return std::strerror(errno);
}

// Owns one descriptor and closes it on every way out of a scope. A failed open may be stored, as
// negative values are not closed; copying is forbidden because two owners would close the same
// number twice.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// A rename is lasting only once the folder holding the name is synced too.
void sync_folder(const fs::path& dir) {
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot sync a folder; the renames still happened.
  if (d.fd >= 0) (void)::fsync(d.fd);
}

// Writes bytes to a new file (it must not exist), synced to the disk.
bool write_new_file(const fs::path& file, const std::vector<std::uint8_t>& bytes,
                    std::optional<mode_t> mode, std::string& error) {
  // O_EXCL makes the call fail when the name is taken, even by a link, so nothing that exists is
  // ever overwritten here.
  Fd out(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
  if (out.fd < 0) {
    error = "cannot write " + file.string() + ": " + errno_text();
    return false;
  }
  std::size_t done = 0;
  // write() may take fewer bytes than offered, so the loop goes on from what was accepted. A
  // result of 0 counts as a failure, otherwise the loop might never end.
  while (done < bytes.size()) {
    const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + file.string() + ": " + errno_text();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // The mode given to open() is cut by the umask. With umask 022 a new file gets 0644, and this
  // call brings back an old file's 0664. A failure here does not fail the write.
  if (mode) (void)::fchmod(out.fd, *mode);
  // The bytes must be on the disk before the caller renames the file into place. EINVAL means the
  // file cannot be synced at all and is let pass.
  if (::fsync(out.fd) != 0 && errno != EINVAL) {
    error = "cannot write " + file.string() + ": " + errno_text();
    return false;
  }
  return true;
}

// The link itself is examined, so a symbolic link never counts as the same, whatever it points to.
// Sizes are compared first, which spares reading most changed files.
bool same_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) != bytes.size())
    return false;
  auto old = read_file(file);
  return old && *old == bytes;
}

// No value for a file that does not exist, in which case write_new_file() leaves the mode the
// umask gave.
std::optional<mode_t> mode_of(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return st.st_mode & 07777;
}

// Every entry name of a folder ("." and ".." left out); false when it cannot be read.
bool folder_names(const fs::path& dir, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    names.push_back(it->path().filename().string());
  }
  return !ec;
}

// The names are collected before anything is removed, so the folder does not change while it is
// being walked. A leftover may be a whole folder, hence remove_all; errors are ignored and the
// entry waits for a later run.
void clear_stale_temporaries(const fs::path& dir) {
  std::vector<std::string> names;
  if (!folder_names(dir, names)) return;
  for (const auto& n : names) {
    if (!is_stale_temporary(n)) continue;
    std::error_code ec;
    fs::remove_all(dir / n, ec);
  }
}

// Where a library folder lies: the folder (links resolved) and its parent,
// and whether it is a disk's root or another mount point (then it cannot be
// exchanged, and its lock and temporaries are its own).
struct Place {
  fs::path dir, parent;
  bool disk_root = false;
};

// The mount a folder belongs to, where the system tells it.
std::optional<std::uint64_t> mount_id(const fs::path& dir) {
#ifdef STATX_MNT_ID
  // The kernel says in stx_mask which fields it filled in; without that bit the number means
  // nothing and the answer is "not known".
  struct statx sx {};
  if (::statx(AT_FDCWD, dir.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) == 0 &&
      (sx.stx_mask & STATX_MNT_ID) != 0)
    return sx.stx_mnt_id;
#else
  (void)dir;
#endif
  return std::nullopt;
}

bool is_mount_point(const fs::path& dir, const fs::path& parent) {
  struct stat d {
  }, p{};
  if (::lstat(dir.c_str(), &d) != 0 || !S_ISDIR(d.st_mode)) return false;
  if (::stat(parent.c_str(), &p) != 0) return false;
  // A different device means another file system. The same inode on the same device means the
  // folder is its own parent, as "/" is.
  if (p.st_dev != d.st_dev || p.st_ino == d.st_ino) return true;
  // A folder mounted on another folder of the same disk (a bind mount).
  const auto a = mount_id(dir), b = mount_id(parent);
  // An unknown number on either side counts as not mounted.
  return a && b && *a != *b;
}

Place place_of(const fs::path& given) {
  std::error_code ec;
  // A link to a library folder: the folder it names is written, the link kept.
  Place p;
  // weakly_canonical resolves the part of the path that exists and accepts a missing tail, so a
  // library folder still to be made works too.
  p.dir = fs::weakly_canonical(fs::absolute(given, ec), ec);
  if (ec) p.dir = fs::absolute(given);
  p.parent = p.dir.parent_path();
  // A path without a last name counts as a root as well, since the names of its temporaries beside
  // it could not be formed.
  p.disk_root = p.dir == p.parent || p.dir.filename().empty() || is_mount_point(p.dir, p.parent);
  return p;
}

// The locks this run holds: folder -> its descriptor and how often it is held.
std::map<std::string, std::pair<int, int>>& held_locks() {
  // A second flock() through a new descriptor would wait for this very process. Counting holders
  // by resolved folder path lets a command hold the lock while write_library() takes it again.
  static std::map<std::string, std::pair<int, int>> held;
  return held;
}

constexpr std::chrono::milliseconds kLockPoll{50};

// What the library in a folder uses as the player reads it: the catalogue,
// the game files the index names, the slides those name, the title and the
// splash picture. Names in upper case.
struct OldLibrary {
  StoredCatalogue catalogue;
  std::set<std::string> used;
  std::map<std::string, std::string> spelling;  // upper-case name -> name in the folder
};

// A game counts as used when it has a place in the list or its in-use mark is set. An index too
// short for a record counts as using no games.
bool index_uses(const std::vector<std::uint8_t>& index, int game) {
  if (index.size() < library::kIndexRecordBytes) return false;
  return library::index_position(index_record(index), game) != 0 ||
         library::index_in_use(index_record(index), game) != 0;
}

// Gathers what must not change under the old index. Without an index the used set stays empty, so
// write_in_order() may replace every file there.
OldLibrary read_old_library(const fs::path& dir) {
  OldLibrary old;
  std::vector<std::string> names;
  folder_names(dir, names);
  // emplace keeps the first entry for a key, so sorting decides which of two names differing only
  // in case is taken: the first in byte order.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) old.spelling.emplace(upper_ascii(n), n);
  old.catalogue = read_stored_catalogue(dir);
  if (!old.catalogue.index) return old;
  old.used.insert(library::kNamesFileName);
  old.used.insert(library::kIndexFileName);
  old.used.insert(upper_ascii(library::kTitleFileName));
  old.used.insert(upper_ascii(library::kSplashFileName));
  for (int n = 1; n <= 255; ++n) {
    if (!index_uses(*old.catalogue.index, n)) continue;
    const std::string file = upper_ascii(std::string(library::game_file_name(n).bytes()));
    // Entered even when the file is missing; the refusal in write_in_order() also asks whether the
    // file exists.
    old.used.insert(file);
    auto at = old.spelling.find(file);
    if (at == old.spelling.end()) continue;
    if (auto bytes = read_file(dir / at->second)) {
      const StoredGame g = decode_stored_game(std::move(*bytes));
      if (g.has_slide) old.used.insert(g.slide_name);
    }
  }
  return old;
}

// Records lie one after another from game 1, so game 3 begins at twice kNamesRecordBytes. An empty
// span means that the file ends before the record does.
std::span<const std::uint8_t> names_record(const std::vector<std::uint8_t>& names, int game) {
  const std::size_t at = static_cast<std::size_t>(game - 1) * library::kNamesRecordBytes;
  if (names.size() < at + library::kNamesRecordBytes) return {};
  return {names.data() + at, library::kNamesRecordBytes};
}

bool same_record(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // A record the file is too short to hold reads as zeros.
  auto zero = [](std::span<const std::uint8_t> s) {
    return std::all_of(s.begin(), s.end(), [](std::uint8_t c) { return c == 0; });
  };
  if (a.empty() || b.empty()) return zero(a) && zero(b);
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The pointer leads into change.write, so it is good only while the change itself lives; nullptr
// means the change does not write that name.
const OutputFile* find_written(const LibraryChange& change, const std::string& upper_name) {
  for (const auto& f : change.write)
    if (upper_ascii(f.name) == upper_name) return &f;
  return nullptr;
}

std::string join(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// Renames a freshly written temporary over target.
bool put_in_place(const fs::path& temp, const fs::path& target, std::string& error) {
  // rename() swaps the file in one step, so a reader finds the old file or the new one, never a
  // part. That holds only within one file system, which is why temporaries are made beside their
  // targets. The error text is taken before the cleanup can disturb errno.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + temp.string() + " to " + target.string() + ": " + errno_text();
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

LibraryWriteResult failed(LibraryWriteWay way, std::string message) {
  return {LibraryWriteOutcome::kFailed, way, std::move(message)};
}

// Replaces files one at a time so that the folder holds a whole library at each step: first the
// files the old index does not use, then the names, then the index, which is the moment the new
// library counts, and last the final names if they had to wait. Files to be removed go after that.
LibraryWriteResult write_in_order(const fs::path& dir, const LibraryChange& change) {
  const LibraryWriteWay way = LibraryWriteWay::kInOrder;
  std::error_code ec;
  // True only if the folder was made by this call; a failed run then takes it away again.
  const bool made_dir = fs::create_directories(dir, ec);
  if (ec) return failed(way, "cannot make the folder " + dir.string() + ": " + ec.message());
  const OldLibrary old = read_old_library(dir);
  const std::string names_upper = library::kNamesFileName;
  const std::string index_upper = library::kIndexFileName;

  const OutputFile* new_names = find_written(change, names_upper);
  const OutputFile* new_index = find_written(change, index_upper);
  const std::vector<std::uint8_t> no_bytes;
  const std::vector<std::uint8_t>& old_index =
      old.catalogue.index ? *old.catalogue.index : no_bytes;
  // A change without an index leaves the old one in force, so no game counts as dropped below.
  const std::vector<std::uint8_t>& next_index = new_index ? new_index->bytes : old_index;

  std::vector<std::string> refused;
  // The names file: records of games the old index uses and the new one drops
  // stay as they are until the new index is in place. A game both use may
  // take its new name at once: the library stays whole either way.
  std::optional<std::vector<std::uint8_t>> bridge_names;
  // Suppose the old index uses games 1 to 3 and the new one drops 3 and clears its name. The
  // bridge then has the new records for 1 and 2 and the old one for 3, so it suits both indexes.
  // The final names follow once the new index is there.
  if (new_names && old.catalogue.names) {
    const std::vector<std::uint8_t>& was = *old.catalogue.names;
    std::vector<std::uint8_t> bridge = new_names->bytes;
    for (int n = 1; n <= 255; ++n) {
      if (!index_uses(old_index, n) || index_uses(next_index, n)) continue;
      const auto before = names_record(was, n);
      if (same_record(before, names_record(new_names->bytes, n))) continue;
      const std::size_t at = static_cast<std::size_t>(n - 1) * library::kNamesRecordBytes;
      // The new names file may end before the dropped game's record; it is padded with zeros to
      // make room.
      if (bridge.size() < at + library::kNamesRecordBytes)
        bridge.resize(at + library::kNamesRecordBytes, 0);
      // The old file may have been too short for this record, and then the copy below adds
      // nothing. Zeros are what such a record reads as.
      std::fill(bridge.begin() + static_cast<std::ptrdiff_t>(at),
                bridge.begin() + static_cast<std::ptrdiff_t>(at + library::kNamesRecordBytes), 0);
      std::copy(before.begin(), before.end(), bridge.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // If no record had to be kept back, the names file is written only once.
    if (bridge != new_names->bytes) bridge_names = std::move(bridge);
  }

  // The bytes are borrowed from the change or from bridge_names, so neither may be altered or go
  // away before the last step is done.
  struct Step {
    std::string name;  // in the folder
    const std::vector<std::uint8_t>* bytes;
    bool fresh = false;  // no file of its name was there
  };
  std::vector<Step> before_names, after_index;
  std::optional<Step> names_step, index_step;
  for (const auto& f : change.write) {
    const std::string upper = upper_ascii(f.name);
    auto at = old.spelling.find(upper);
    // The spelling found in the folder is kept. Otherwise a file system that tells case apart
    // would end up with two files for one DOS name.
    const std::string name = at != old.spelling.end() ? at->second : f.name;
    // Unchanged files drop out before the test for refusal, so a file in use does not block the
    // run when its bytes are the same.
    if (at != old.spelling.end() && same_bytes(dir / name, f.bytes)) continue;
    if (upper == names_upper) {
      // With a bridge the names file is written twice: the bridge before the index, the final
      // bytes after it.
      names_step = Step{name, bridge_names ? &*bridge_names : &f.bytes};
      if (bridge_names) after_index.push_back({name, &f.bytes});
    } else if (upper == index_upper) {
      index_step = Step{name, &f.bytes};
    } else if (old.used.count(upper) != 0 && at != old.spelling.end()) {
      // The old index would show this file's new contents until the new index is in place, and an
      // interrupted run would leave it so. Such a change is refused as a whole.
      refused.push_back(name);
    } else {
      before_names.push_back({name, &f.bytes, at == old.spelling.end()});
    }
  }
  if (!refused.empty()) {
    return {LibraryWriteOutcome::kRefused, way,
            dir.string() +
                ": nothing was written. This would replace what the library there uses (" +
                join(refused) +
                "), and that cannot be done in one step here (a disk's root or another mount "
                "point, a FAT disk, a folder holding folders, or one whose parent is another file "
                "system); build into a new folder instead."};
  }

  std::vector<Step> steps = before_names;
  if (names_step) steps.push_back(*names_step);
  if (index_step) steps.push_back(*index_step);
  // The number of steps up to and including the index. With four files, names and index it is 6,
  // and a final names file would be step 6 counted from 0.
  const std::size_t commit = steps.size();
  steps.insert(steps.end(), after_index.begin(), after_index.end());
  const std::string tag = temporary_tag();
  // What this run made new, removed again when a step before the commit fails.
  std::vector<fs::path> made;
  auto fail_at = [&](std::size_t i, const std::string& error) {
    // From the commit on, the new index is already being used, so nothing is taken back.
    if (i >= commit) return failed(way, error + "; the new library is in place");
    for (const auto& m : made) fs::remove(m, ec);
    if (made_dir) fs::remove(dir, ec);  // only when empty again
    sync_folder(dir);
    return failed(way, error + "; the library was left as it was");
  };
  // Each file is written in full under a temporary name and then renamed. With three plain files,
  // names and index, the folder is synced after steps 2, 3 and 4 counted from 0, so the names and
  // the index each follow what they rely on.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const fs::path target = dir / steps[i].name;
    const fs::path temp = dir / (steps[i].name + tag);
    std::string error;
    if (!write_new_file(temp, *steps[i].bytes, mode_of(target), error)) {
      fs::remove(temp, ec);
      return fail_at(i, error);
    }
    if (!put_in_place(temp, target, error)) return fail_at(i, error);
    // Noted only after the rename has worked and only if the name was free before, so undoing
    // never removes a file that was there already.
    if (steps[i].fresh) made.push_back(target);
    // The names and the index must not reach the disk before what they name.
    if (i + 1 >= before_names.size() && i + 1 <= commit) sync_folder(dir);
  }
  // Removal waits until all steps have worked, so a failure before that leaves these files alone.
  // One that cannot be removed does not make the run fail.
  for (const auto& r : change.remove) {
    auto at = old.spelling.find(upper_ascii(r));
    if (at != old.spelling.end()) fs::remove(dir / at->second, ec);
  }
  sync_folder(dir);
  return {LibraryWriteOutcome::kWritten, way, {}};
}

// Both names change places in one step, so there is no moment at which the library folder is
// missing.
bool exchange_names(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// The errors of a file system that cannot exchange names (FAT, FUSE, NFS ...).
bool cannot_exchange(int error) {
  // Must be asked straight after the failed call, while errno still belongs to it.
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EXDEV ||
         error == EBUSY || error == EPERM;
}

// Whether a folder can be exchanged whole: it holds only files and links, it
// is not a disk's root, and its file system exchanges names (tried on two
// empty folders beside it).
bool can_exchange(const fs::path& dir, const fs::path& parent, const std::string& tag) {
  struct stat d {
  }, p{};
  if (::lstat(dir.c_str(), &d) != 0 || !S_ISDIR(d.st_mode)) return false;
  if (::stat(parent.c_str(), &p) != 0 || p.st_dev != d.st_dev || p.st_ino == d.st_ino) return false;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    const auto s = it->symlink_status(ec);
    if (ec) return false;
    // carry() handles files and links but not folders, so a subfolder rules the exchange out.
    // Stale temporaries do not count, because they are not carried over.
    if (!fs::is_regular_file(s) && !fs::is_symlink(s) &&
        !is_stale_temporary(it->path().filename().string()))
      return false;
  }
  // The probe names end in this run's tag, so a later run can clear them if this one is cut short.
  const fs::path a = parent / (dir.filename().string() + "-probe-a" + tag);
  const fs::path b = parent / (dir.filename().string() + "-probe-b" + tag);
  const bool ok =
      fs::create_directory(a, ec) && fs::create_directory(b, ec) && exchange_names(a, b);
  // Tried whether or not the folders were made; removing a missing one is no error.
  fs::remove(a, ec);
  fs::remove(b, ec);
  return ok;
}

// Carries a kept entry of the old folder into the new one: a link to the same
// file where the file system allows, else a copy; a symbolic link as a link.
bool carry(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  const auto s = fs::symlink_status(from, ec);
  if (fs::is_symlink(s)) {
    fs::copy_symlink(from, to, ec);
    if (ec) error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
  }
  // A second link costs no copying and keeps the file's mode. It is not written to later, as new
  // files are made under names that were not carried.
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  auto bytes = read_file(from);
  if (!bytes) {
    error = "cannot read " + from.string();
    return false;
  }
  return write_new_file(to, *bytes, mode_of(from), error);
}

// Builds the complete new folder beside the old one and then swaps the two names, so the old
// library is untouched until a single final step. With fresh set there is no old folder, and a
// plain rename ends the work.
LibraryWriteResult write_by_exchange(const fs::path& dir, const fs::path& parent, bool fresh,
                                     const LibraryChange& change) {
  const LibraryWriteWay way = LibraryWriteWay::kExchange;
  const std::string tag = temporary_tag();
  const fs::path side = parent / (dir.filename().string() + tag);
  std::error_code ec;
  // The message is complete before this runs, so removing the side folder cannot change the errno
  // text in it.
  auto give_up = [&](std::string message) {
    fs::remove_all(side, ec);
    return failed(way, std::move(message) + "; the library was left as it was");
  };
  // Where the system will not let the folder be made again beside itself or
  // exchanged, the files go in one by one instead.
  if (::mkdir(side.c_str(), 0777) != 0) {
    if (fresh) return give_up("cannot make the folder " + side.string() + ": " + errno_text());
    return write_in_order(dir, change);
  }
  if (!fresh) {
    // The side folder takes over the old one's name, so it also takes its mode and, when run as
    // root, its owner.
    struct stat d {};
    if (::stat(dir.c_str(), &d) == 0) {
      (void)::chmod(side.c_str(), d.st_mode & 07777);
      if (::geteuid() == 0) (void)::chown(side.c_str(), d.st_uid, d.st_gid);
    }
    // Names are compared in upper case, so an old game1.dat is not carried over beside a new
    // GAME1.DAT. This also keeps carried files from colliding with write_new_file(), which refuses
    // a name that is taken.
    std::set<std::string> replaced;
    for (const auto& f : change.write) replaced.insert(upper_ascii(f.name));
    for (const auto& r : change.remove) replaced.insert(upper_ascii(r));
    std::vector<std::string> names;
    if (!folder_names(dir, names)) return give_up("cannot read the folder " + dir.string());
    for (const auto& n : names) {
      if (replaced.count(upper_ascii(n)) != 0 || is_stale_temporary(n)) continue;
      std::string error;
      if (!carry(dir / n, side / n, error)) return give_up(error);
    }
  }
  for (const auto& f : change.write) {
    std::string error;
    // The mode is read from the old folder, which still has its file at this point.
    if (!write_new_file(side / f.name, f.bytes, mode_of(dir / f.name), error))
      return give_up(error);
  }
  // The entries must be on the disk before the folder becomes the library.
  sync_folder(side);
  if (fresh) {
    // RENAME_NOREPLACE fails if something has appeared under the name meanwhile. Where the flag is
    // not supported a plain rename is used, which can replace an empty folder but not a filled
    // one.
    if (::renameat2(AT_FDCWD, side.c_str(), AT_FDCWD, dir.c_str(), RENAME_NOREPLACE) != 0 &&
        !(cannot_exchange(errno) && ::rename(side.c_str(), dir.c_str()) == 0))
      return give_up("cannot rename " + side.string() + " to " + dir.string() + ": " +
                     errno_text());
    sync_folder(parent);
    return {LibraryWriteOutcome::kWritten, way, {}};
  }
  if (!exchange_names(side, dir)) {
    fs::remove_all(side, ec);
    return write_in_order(dir, change);
  }
  // After the exchange, side names the old library. The swap is synced first, so the old files go
  // only when the new ones are in place on the disk.
  sync_folder(parent);
  fs::remove_all(side, ec);  // the old library
  return {LibraryWriteOutcome::kWritten, way, {}};
}

}  // namespace

// The process number keeps temporaries of runs working at the same time apart. Within one run the
// tag stays the same.
std::string temporary_tag() {
  return kTagStart + std::to_string(::getpid()) + kTagEnd;
}

// Accepts GAME.DAT.vorur-make-4321.tmp only if 4321 is a plain number and no such process runs any
// more. The last tag start is searched for, since the part in front may be any name.
bool is_stale_temporary(const std::string& name) {
  const std::size_t end = std::strlen(kTagEnd);
  if (name.size() <= end || name.compare(name.size() - end, end, kTagEnd) != 0) return false;
  const std::size_t start = name.rfind(kTagStart);
  if (start == std::string::npos) return false;
  const std::size_t digits_at = start + std::strlen(kTagStart);
  const std::string digits = name.substr(digits_at, name.size() - end - digits_at);
  // Nine digits at most, so the number always fits a pid_t and stol() cannot throw.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const pid_t pid = static_cast<pid_t>(std::stol(digits));
  if (pid == ::getpid()) return false;
  // Signal 0 only asks whether the process exists. EPERM means that it does, under another user,
  // so just ESRCH counts as gone.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Locks the parent folder, because an exchange puts another folder under the library's own name
// and a lock on the old one would go with it. A disk's root is locked itself. On failure error_ is
// set and key_ stays empty; callers must ask before writing.
LibraryLock::LibraryLock(const fs::path& dir, std::chrono::milliseconds wait) {
  const Place place = place_of(dir);
  const fs::path folder = place.disk_root ? place.dir : place.parent;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error_ = "cannot make the folder " + folder.string() + ": " + ec.message();
    return;
  }
  auto& held = held_locks();
  if (auto at = held.find(folder.string()); at != held.end()) {
    ++at->second.second;
    key_ = folder.string();
    return;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  auto cannot_lock = [&] {
    error_ = "cannot lock the folder " + folder.string() + " against other vorur-make runs (" +
             errno_text() + "); nothing was written";
    if (fd >= 0) ::close(fd);
  };
  if (fd < 0) {
    cannot_lock();
    return;
  }
  bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // EWOULDBLOCK means another run holds the lock and waiting makes sense; any other error ends the
  // attempt at once.
  if (!locked && errno != EWOULDBLOCK) {
    cannot_lock();
    return;
  }
  if (!locked) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
    std::fprintf(stderr, "waiting for another vorur-make writing into %s (up to %lld seconds)\n",
                 folder.c_str(), static_cast<long long>(seconds));
    // The steady clock is used so that setting the machine's time neither shortens nor stretches
    // the wait.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!locked && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(kLockPoll);
      locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (!locked && errno != EWOULDBLOCK && errno != EINTR) {
        cannot_lock();
        return;
      }
    }
    if (!locked) {
      error_ = "another vorur-make is still writing into " + folder.string() + " after " +
               std::to_string(seconds) + " seconds; nothing was written (try again when it has " +
               "finished)";
      ::close(fd);
      return;
    }
  }
  // Set only now that the lock is held, as the destructor takes a filled key_ to mean there is
  // something to give up.
  key_ = folder.string();
  held.emplace(key_, std::make_pair(fd, 1));
}

LibraryLock::~LibraryLock() {
  if (key_.empty()) return;
  auto& held = held_locks();
  auto at = held.find(key_);
  // An inner holder only lowers the count; the descriptor stays open until the last one goes.
  if (at == held.end() || --at->second.second > 0) return;
  ::close(at->second.first);  // gives the lock up
  held.erase(at);
}

// Takes the lock, clears leftovers of dead runs, then picks the way: an exchange of whole folders
// for a new folder or one that passes the probe, file by file for a disk's root, a change that
// asks for it, or a folder that fails the probe.
LibraryWriteResult write_library(const fs::path& dir_given, const LibraryChange& change) {
  std::error_code ec;
  const LibraryLock lock(dir_given);
  if (!lock.held()) return failed(LibraryWriteWay::kInOrder, lock.error());
  // Worked out with the lock held, since another run may have made or exchanged the folder during
  // the wait.
  const Place place = place_of(dir_given);
  const fs::path& dir = place.dir;
  const fs::path& parent = place.parent;
  if (!place.disk_root) clear_stale_temporaries(parent);
  clear_stale_temporaries(dir);
  if (!place.disk_root && !change.in_order) {
    // The name itself is looked at without following a link, so fresh means that nothing at all
    // stands there.
    const bool fresh = !fs::exists(fs::symlink_status(dir, ec));
    if (fresh || can_exchange(dir, parent, temporary_tag()))
      return write_by_exchange(dir, parent, fresh, change);
  }
  return write_in_order(dir, change);
}

// The maker writes to a temporary beside the target, which is then synced and renamed over it. If
// the maker fails, the temporary is removed and an existing file stays as it was.
bool write_whole_file(const fs::path& given, const FileMaker& write, std::string& error) {
  if (!host::may_write_file(given, error)) return false;
  std::error_code ec;
  // A link is resolved first, so the file it points to is replaced and the link stays.
  fs::path file = fs::weakly_canonical(fs::absolute(given, ec), ec);
  if (ec) file = fs::absolute(given);
  const fs::path dir = file.parent_path();
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  if (fs::is_directory(file, ec)) {
    error = "cannot write " + given.string() + ": it is a folder";
    return false;
  }
  std::vector<std::string> names;
  if (folder_names(dir, names)) {
    // Only leftovers of this very file are cleared: for sheet.png, names that begin with
    // sheet.png.vorur-make-.
    const std::string base = file.filename().string();
    for (const auto& n : names)
      if (n.rfind(base + kTagStart, 0) == 0 && is_stale_temporary(n)) fs::remove(dir / n, ec);
  }
  const fs::path temp = dir / (file.filename().string() + temporary_tag());
  const auto mode = mode_of(file);
  bool ok = write(temp, error);
  if (ok) {
    // The maker has only a path to work with, so the finished file is opened again here to set the
    // old mode and sync it before the rename.
    Fd made(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
    ok = made.fd >= 0;
    if (!ok) error = "cannot write " + given.string() + ": " + errno_text();
    if (ok && mode) (void)::fchmod(made.fd, *mode);
    if (ok) (void)::fsync(made.fd);
  }
  if (!ok) {
    fs::remove(temp, ec);
    return false;
  }
  if (!put_in_place(temp, file, error)) return false;
  sync_folder(dir);
  return true;
}

bool write_whole_file(const fs::path& file, const std::vector<std::uint8_t>& bytes,
                      std::string& error) {
  // No mode is passed on, because the other overload sets the old file's mode itself.
  return write_whole_file(
      file,
      [&](const fs::path& temp, std::string& e) {
        return write_new_file(temp, bytes, std::nullopt, e);
      },
      error);
}

}  // namespace tools
