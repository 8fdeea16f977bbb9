// SPDX-License-Identifier: GPL-3.0-or-later
// DOS file and directory services over host directories.
//
// Each drive letter is a host directory. A DOS path is taken apart into its
// drive and its components; "." and ".." are folded first, as DOS folds them
// in the text of the path, and ".." stops at the drive's root. Each remaining
// component is looked up in the real host directory without regard to case
// and opened in the folder the component before it opened, starting from one
// handle of the drive's folder, never following a link: a link's text is
// walked in turn from the drive's root, and a link that leads out of it is
// treated as absent, so no DOS path leads off its drive, whatever another
// process renames meanwhile.
//
// The files open at the same time on a drive come from one folder. Each open
// looks at the drive's folder by its name; when the name leads to another
// folder (a tool exchanged the library for a new one), the handle is taken
// again and the drive's other open files are read again through it. An open
// whose file is gone meanwhile (the old library being removed) looks again.
// The names of a folder are kept while its change time stays the same.
//
// Error numbers, as the program's runtime reports them:
//   2   the file does not exist (every directory on the way does);
//   3   a directory on the way does not exist, the path names a drive that
//       does not exist, or change_dir's target is missing or is a file;
//   5   the name is a directory, or the host refuses to read the file;
//   8   the file is larger than 16 MB (this machine's memory for one file);
//   15  change_dir to a drive letter that does not exist;
//   100 a record read past the end of the file;
//   103 an operation on a file that is not open;
//   152 an unmapped A: or B: (a diskette drive without a diskette).
// The first error stays pending until io_result() takes it, as the runtime
// keeps it; operations go on working meanwhile.
//
// Files are read whole into memory when they are opened and the host file is
// never opened for writing, whatever DOS open mode the program asks for.
#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "pc/machine.h"

namespace fs = std::filesystem;

namespace pc {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr int kErrInsufficientMemory = 8;
constexpr int kErrFileNotOpen = 103;
constexpr int kExtendedDriveNotReady = 21;

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_ascii(std::string s) {
  for (char& c : s) c = upper(c);
  return s;
}

void set_error(int number, int extended) {
  Machine& m = machine();
  if (m.pending_error == 0) m.pending_error = number;
  if (extended != 0) m.extended_error = extended;
}

// A failing DOS call: the number is also DOS's extended error, except for
// the critical error of a drive that is not ready.
void dos_error(int number) {
  set_error(number, number == kErrDriveNotReady ? kExtendedDriveNotReady : number);
}

bool is_drive_letter(char c) {
  return c >= 'A' && c <= 'Z';
}

bool drive_exists(char letter) {
  return letter == 'A' || letter == 'B' || machine().drives.count(letter) != 0;
}

std::vector<std::string> split_components(std::string_view s) {
  std::vector<std::string> out;
  std::string part;
  for (char c : s) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

// A component DOS could name at all: no control characters, no wildcards,
// none of the characters DOS reserves.
bool valid_component(const std::string& c) {
  for (char ch : c) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || std::strchr("*?\"<>|:+=;,[]", ch) != nullptr) return false;
  }
  return true;
}

struct HostFile {
  int fd = -1;
  HostFile() = default;
  explicit HostFile(int f) : fd(f) {}
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  HostFile(HostFile&& o) noexcept : fd(o.fd) { o.fd = -1; }
  HostFile& operator=(HostFile&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~HostFile() {
    if (fd >= 0) ::close(fd);
  }
};

// A folder's entries as (name in capitals, real name), in that order.
using FolderNames = std::vector<std::pair<std::string, std::string>>;

// The entries of a folder as its open directory stream reads them now: from
// the start, asked of the system afresh.
void read_names(DIR* dir, FolderNames& names) {
  names.clear();
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(upper_ascii(name), std::move(name));
  }
  std::sort(names.begin(), names.end());
}

// A directory stream of its own on a folder open as dir_fd (nullptr when the
// system refuses one).
DIR* open_stream(int dir_fd) {
  const int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) ::close(fd);
  return dir;
}

bool list_folder(int dir_fd, FolderNames& names) {
  names.clear();
  DIR* dir = open_stream(dir_fd);
  if (dir == nullptr) return false;
  read_names(dir, names);
  ::closedir(dir);
  return true;
}

// A directory stream kept open on the drive's folder, for its root's
// listings: the one most often listed again (while a change to it is recent)
// is read afresh without opening it again each time.
struct FolderStream {
  DIR* dir = nullptr;
  FolderStream() = default;
  FolderStream(const FolderStream&) = delete;
  FolderStream& operator=(const FolderStream&) = delete;
  FolderStream(FolderStream&& o) noexcept : dir(o.dir) { o.dir = nullptr; }
  FolderStream& operator=(FolderStream&& o) noexcept {
    std::swap(dir, o.dir);
    return *this;
  }
  ~FolderStream() {
    if (dir != nullptr) ::closedir(dir);
  }
};

// The entry whose name equals `dos_name` without regard to case: the exact
// spelling if there is one, else the first match in name order.
bool find_entry(const FolderNames& names, const std::string& dos_name, std::string& real_name) {
  const std::string exact = to_utf8(Text(dos_name));
  const std::string key = upper_ascii(exact);
  auto first =
      std::lower_bound(names.begin(), names.end(), key,
                       [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (first == names.end() || first->first != key) return false;
  real_name = first->second;
  for (auto e = first; e != names.end() && e->first == key; ++e)
    if (e->second == exact) real_name = exact;
  return true;
}

// A change time within this much of the moment a folder was listed may be
// shared by a change that came after the listing (file systems keep times in
// steps of up to two seconds): such a listing is not kept.
constexpr std::int64_t kListingSettleNs = 2'000'000'000;
// The most folders of a drive whose names are kept.
constexpr std::size_t kMostListings = 64;

std::int64_t ns_of(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A folder's names as last listed, kept while the folder (its device and
// inode) and its change time stay the same.
struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec change{};
  bool kept = false;
  FolderNames names;
};

// The names of the folder open as fd, whose status is st: the kept ones when
// nothing changed, else listed afresh (through `stream` when it is the
// folder's); nullptr when it cannot be listed.
const FolderNames* names_of(Listing& l, int fd, const struct stat& st, DIR* stream) {
  if (l.kept && l.device == st.st_dev && l.inode == st.st_ino &&
      ns_of(l.change) == ns_of(st.st_ctim))
    return &l.names;
  l.kept = false;
  if (stream != nullptr) {
    read_names(stream, l.names);
  } else if (!list_folder(fd, l.names)) {
    return nullptr;
  }
  timespec listed_at{};
  ::clock_gettime(CLOCK_REALTIME, &listed_at);
  l.device = st.st_dev;
  l.inode = st.st_ino;
  l.change = st.st_ctim;
  l.kept = ns_of(listed_at) - ns_of(st.st_ctim) > kListingSettleNs;
  return &l.names;
}

// A drive's folder as the files are read from it: one handle of the folder,
// taken by its name, through which every file of the drive is opened, so that
// what is read lies inside the folder the handle holds, whatever is renamed
// meanwhile. The handle is taken again when the name leads to another folder
// (the tool exchanged the library for a new one). The names of the folder and
// of the folders in it are kept while their change times stay the same.
struct DriveFolder {
  fs::path path;  // as mapped
  HostFile handle;
  struct stat status {};                    // of the folder the handle holds, at the last look
  std::uint64_t generation = 0;             // counts the handles taken, over all drives
  std::map<std::string, Listing> listings;  // by the real names from the root
  FolderStream root;                        // on the folder the handle holds, once listed
};

std::array<DriveFolder, 26> g_folders;
std::uint64_t g_handles_taken = 0;

DriveFolder& drive_folder(char drive) {
  DriveFolder& d = g_folders[static_cast<std::size_t>(drive - 'A')];
  const fs::path& mapped = machine().drives.at(drive);
  if (d.path != mapped) {
    d = DriveFolder{};
    d.path = mapped;
  }
  return d;
}

// Looks at the drive's folder by its name (one stat): a handle of the folder
// the name leads to now. Returns 0 or 3.
int take_folder(DriveFolder& d) {
  struct stat now {};
  if (::stat(d.path.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) {
    d.handle = HostFile{};
    d.root = FolderStream{};
    return kErrPathNotFound;
  }
  if (d.handle.fd < 0 || now.st_dev != d.status.st_dev || now.st_ino != d.status.st_ino) {
    HostFile fresh{::open(d.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fresh.fd < 0 || ::fstat(fresh.fd, &now) != 0) return kErrPathNotFound;
    d.handle = std::move(fresh);
    d.generation = ++g_handles_taken;
    d.listings.clear();
    d.root = FolderStream{};
  }
  d.status = now;
  return 0;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + '/';
  return s;
}

// One step of a walk from the drive's root: a name as DOS gave it (matched
// without regard to case) or as a link's text gave it (exact), and the error
// when it is not there.
struct Step {
  std::string name;
  bool exact = false;
  int missing = kErrFileNotFound;
};

// Where a walk ended: the entry opened, its kind, the real names of the
// folders it went through from the root, and the real names of the DOS path's
// own components (a link's name, not where it leads).
struct Walked {
  HostFile entry;
  struct stat st {};
  std::vector<std::string> names;
  std::vector<std::string> dos_names;
  bool gone = false;  // a name listed was not there when it was opened
};

constexpr int kMostLinks = 40;

// The steps a link's text leads to, from the root, with the steps after the
// link: false when it leads out of the drive.
bool follow_link(const DriveFolder& d, const std::string& target,
                 const std::vector<std::string>& here, int missing, std::vector<Step>& steps) {
  std::vector<std::string> parts;
  std::string rest = target;
  if (!target.empty() && target[0] == '/') {
    // An absolute link stays on the drive when it names the drive's folder.
    std::error_code ec;
    const fs::path root = fs::canonical(d.path, ec);
    const fs::path t = fs::path(target).lexically_normal();
    if (ec) return false;
    auto [r, q] = std::mismatch(root.begin(), root.end(), t.begin(), t.end());
    if (r != root.end()) return false;
    rest.clear();
    for (; q != t.end(); ++q) rest += q->string() + "/";
  } else {
    parts = here;
  }
  for (std::string& p : split_components(rest)) {
    if (p == ".") continue;
    if (p == "..") {
      if (parts.empty()) return false;  // above the drive's root
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(p));
  }
  std::vector<Step> followed;
  for (std::string& p : parts) followed.push_back(Step{std::move(p), true, missing});
  followed.insert(followed.end(), steps.begin(), steps.end());
  steps = std::move(followed);
  return true;
}

// Walks the steps from the drive's handle, each step opened in the folder the
// last one opened and never followed: a link is read and its text walked in
// turn from the root, so that no walk leaves the folder the handle holds.
// Returns 0 or the DOS error.
int walk(DriveFolder& d, std::vector<Step> steps, Walked& w) {
  int links = 0;
  std::size_t i = 0;
  HostFile dir;  // the folder of step i, when it is not the root
  struct stat dir_status = d.status;
  w.names.clear();
  w.dos_names.clear();
  while (i < steps.size()) {
    const int at = dir.fd >= 0 ? dir.fd : d.handle.fd;
    const Step& s = steps[i];
    const bool last = i + 1 == steps.size();
    std::string real = s.name;
    if (!s.exact) {
      if (d.listings.size() > kMostListings) d.listings.clear();
      if (dir.fd < 0 && d.root.dir == nullptr) d.root.dir = open_stream(d.handle.fd);
      const FolderNames* names =
          names_of(d.listings[joined(w.names)], at, dir_status, dir.fd < 0 ? d.root.dir : nullptr);
      if (names == nullptr || !valid_component(s.name) || !find_entry(*names, s.name, real))
        return s.missing;
    }
    const int flags =
        O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK | O_NOCTTY : O_DIRECTORY);
    HostFile next{::openat(at, real.c_str(), flags)};
    const int error = next.fd < 0 ? errno : 0;
    struct stat st {};
    const bool opened = next.fd >= 0 && ::fstat(next.fd, &st) == 0;
    if (!opened && next.fd >= 0) return kErrAccessDenied;
    if (!opened && error == ENOENT) {
      w.gone = !s.exact;
      return s.missing;
    }
    if (!opened && ::fstatat(at, real.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return s.missing;
    if (!s.exact && (opened || S_ISLNK(st.st_mode))) w.dos_names.push_back(real);
    if (S_ISLNK(st.st_mode)) {
      std::string target(PATH_MAX, '\0');
      const ssize_t n = ::readlinkat(at, real.c_str(), target.data(), target.size());
      if (n <= 0 || ++links > kMostLinks) return s.missing;
      target.resize(static_cast<std::size_t>(n));
      std::vector<Step> after(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, steps.end());
      if (!follow_link(d, target, w.names, s.missing, after)) return s.missing;
      steps = std::move(after);
      i = 0;
      dir = HostFile{};
      dir_status = d.status;
      w.names.clear();
      continue;
    }
    if (!opened) return last ? kErrAccessDenied : kErrPathNotFound;
    w.names.push_back(real);
    if (last) {
      w.entry = std::move(next);
      w.st = st;
      return 0;
    }
    if (!S_ISDIR(st.st_mode)) return kErrPathNotFound;
    dir = std::move(next);
    dir_status = st;
    ++i;
  }
  // No steps: the root itself.
  w.entry = HostFile{::dup(d.handle.fd)};
  return ::fstat(d.handle.fd, &w.st) == 0 ? 0 : kErrPathNotFound;
}

std::vector<Step> dos_steps(const std::vector<std::string>& parts) {
  std::vector<Step> steps;
  for (std::size_t i = 0; i < parts.size(); ++i)
    steps.push_back(
        Step{parts[i], false, i + 1 == parts.size() ? kErrFileNotFound : kErrPathNotFound});
  return steps;
}

// Walks a DOS path on a drive; when a name listed is gone or the folder was
// exchanged meanwhile, walks once more from a fresh look at the folder.
int walk_drive(char drive, const std::vector<std::string>& parts, Walked& w,
               std::uint64_t& generation) {
  DriveFolder& d = drive_folder(drive);
  int error = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0) d.listings.clear();
    if ((error = take_folder(d)) != 0) return error;
    generation = d.generation;
    w = Walked{};
    error = walk(d, dos_steps(parts), w);
    if (!w.gone) break;
  }
  return error;
}

// Reads the whole regular file open as `in`. Returns 0 or the DOS error.
int read_whole(const Walked& w, std::vector<std::uint8_t>& bytes) {
  if (!S_ISREG(w.st.st_mode)) return kErrAccessDenied;
  if (static_cast<std::uintmax_t>(w.st.st_size) > kMaxFileBytes) return kErrInsufficientMemory;
  bytes.resize(static_cast<std::size_t>(w.st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(w.entry.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return kErrAccessDenied;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

struct Resolved {
  int error = 0;  // 0, 2, 3 or 152
  char drive = 'C';
  std::vector<std::string> parts;  // the DOS path folded, from the drive's root
  Walked found;                    // the entry it names, opened
  std::uint64_t generation = 0;    // the handle of the drive's folder it was found through
  bool is_directory = false;
  bool names_nothing = false;  // the path is empty
};

Resolved resolve(std::string_view dos) {
  Machine& m = machine();
  Resolved r;
  r.drive = m.current_drive;
  if (dos.size() >= 2 && dos[1] == ':') {
    r.drive = upper(dos[0]);
    dos.remove_prefix(2);
  }
  r.names_nothing = dos.empty();
  if (m.drives.count(r.drive) == 0) {
    r.error = (r.drive == 'A' || r.drive == 'B') ? kErrDriveNotReady : kErrPathNotFound;
    return r;
  }

  // The path as DOS folds it: relative paths start in the drive's current
  // directory; "." vanishes and ".." takes back one component, never more
  // than there are.
  std::vector<std::string> parts;
  bool absolute = !dos.empty() && (dos[0] == '\\' || dos[0] == '/');
  if (!absolute) {
    auto cd = m.current_dir.find(r.drive);
    if (cd != m.current_dir.end()) parts = split_components(cd->second);
  }
  std::vector<std::string> folded;
  for (std::string& p : parts) folded.push_back(std::move(p));
  for (std::string& p : split_components(dos)) folded.push_back(std::move(p));
  parts.clear();
  for (std::string& p : folded) {
    if (p == ".") continue;
    if (p == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(p));
  }
  r.parts = parts;
  r.error = walk_drive(r.drive, parts, r.found, r.generation);
  r.is_directory = r.error == 0 && S_ISDIR(r.found.st.st_mode);
  return r;
}

std::string dos_directory(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) {
    s += '\\';
    s += upper_ascii(std::string(from_utf8(n).bytes()));
  }
  return s.empty() ? std::string("\\") : s;
}

// The other open files of the drive that were read through an earlier handle
// of its folder are read again through this one, so that the files open
// together come from one library. Returns 0 or the error of a file that
// cannot be read again.
int read_again_through(char drive, std::uint64_t generation) {
  for (auto& [handle, o] : machine().files) {
    if (o.drive != drive || o.folder_handle == generation) continue;
    Walked w;
    std::uint64_t now = 0;
    std::vector<std::uint8_t> bytes;
    int error = walk_drive(drive, o.dos_path, w, now);
    if (error == 0) error = read_whole(w, bytes);
    if (error == 0 && now != generation) error = kErrFileNotFound;  // exchanged once more
    if (error != 0) return error;
    o.bytes = std::move(bytes);
    o.folder_handle = generation;
  }
  return 0;
}

OpenFile* open_file(const File& f) {
  if (!f.is_open()) return nullptr;
  auto it = machine().files.find(f.handle);
  return it == machine().files.end() ? nullptr : &it->second;
}

}  // namespace

void map_drive(char letter, const fs::path& dir) {
  Machine& m = machine();
  letter = upper(letter);
  if (!is_drive_letter(letter)) return;
  m.drives[letter] = dir;
  m.current_dir.try_emplace(letter, std::size_t{1}, '\\');  // the root, unless one is set
}

void set_current_drive(char letter) {
  letter = upper(letter);
  if (is_drive_letter(letter)) machine().current_drive = letter;
}

void set_current_directory(char letter, const std::string& dos_dir) {
  letter = upper(letter);
  if (!is_drive_letter(letter)) return;
  std::string s;
  for (const std::string& part : split_components(dos_dir)) s += '\\' + upper_ascii(part);
  machine().current_dir[letter] = s.empty() ? std::string("\\") : s;
}

Text get_current_dir() {
  const Machine& m = machine();
  auto it = m.current_dir.find(m.current_drive);
  std::string dir = it != m.current_dir.end() ? it->second : std::string("\\");
  return Text(std::string(1, m.current_drive) + ":" + dir);
}

// As the runtime's change-directory call: a drive letter with its colon
// first selects that drive (15 when there is none), and when more follows,
// the directory is changed as well; a failing directory change leaves the
// newly selected drive current.
void change_dir(const Text& path) {
  Machine& m = machine();
  const std::string s(path.bytes());
  if (s.empty()) return;
  if (s.size() >= 2 && s[1] == ':') {
    char letter = upper(s[0]);
    if (!is_drive_letter(letter) || !drive_exists(letter)) {
      dos_error(kErrInvalidDrive);
      return;
    }
    m.current_drive = letter;
    if (s.size() == 2) return;
  }
  Resolved r = resolve(s);
  if (r.error == kErrDriveNotReady) {
    dos_error(kErrDriveNotReady);
    return;
  }
  if (r.error != 0 || !r.is_directory) {
    dos_error(kErrPathNotFound);
    return;
  }
  m.current_dir[r.drive] = dos_directory(r.found.dos_names);
}

void set_file_mode(std::uint8_t mode) {
  machine().file_mode = mode;
}
std::uint8_t file_mode() {
  return machine().file_mode;
}

void file_open(File& f, const Text& dos_path, std::uint16_t record_size) {
  Machine& m = machine();
  if (open_file(f) != nullptr) m.files.erase(f.handle);  // reopening closes first
  f.handle = -1;
  // A record of 0 bytes has no meaning; it is taken as one byte.
  f.record_size = std::max<std::uint16_t>(record_size, 1);

  Resolved r = resolve(dos_path.bytes());
  if (r.error != 0) {
    dos_error(r.error);
    return;
  }
  if (r.names_nothing) {
    dos_error(kErrFileNotFound);
    return;
  }
  if (r.is_directory) {
    dos_error(kErrAccessDenied);
    return;
  }
  OpenFile file;
  file.record_size = f.record_size;
  file.drive = r.drive;
  file.dos_path = std::move(r.parts);
  file.folder_handle = r.generation;
  int error = read_whole(r.found, file.bytes);
  if (error == 0) error = read_again_through(r.drive, r.generation);
  if (error != 0) {
    dos_error(error);
    return;
  }
  f.handle = m.next_handle++;
  m.files[f.handle] = std::move(file);
}

namespace {

std::uint32_t copy_out(OpenFile& o, void* buf, std::uint64_t wanted) {
  std::size_t size = o.bytes.size();
  std::uint64_t available = o.position < size ? size - o.position : 0;
  auto n = static_cast<std::uint32_t>(std::min(wanted, available));
  if (n > 0 && buf != nullptr) std::memcpy(buf, o.bytes.data() + o.position, n);
  o.position += n;
  return n;
}

}  // namespace

void file_read(File& f, void* buf, std::uint32_t count) {
  OpenFile* o = open_file(f);
  if (o == nullptr) {
    set_error(kErrFileNotOpen, 0);
    return;
  }
  std::uint64_t wanted = static_cast<std::uint64_t>(count) * o->record_size;
  if (copy_out(*o, buf, wanted) < wanted) set_error(kErrReadPastEnd, 0);
}

std::uint32_t file_read_bytes(File& f, void* buf, std::uint32_t bytes) {
  OpenFile* o = open_file(f);
  if (o == nullptr) {
    set_error(kErrFileNotOpen, 0);
    return 0;
  }
  return copy_out(*o, buf, bytes);
}

// Seeking past the end is allowed, as in DOS; the next read there is short.
void file_seek(File& f, std::uint32_t record) {
  OpenFile* o = open_file(f);
  if (o == nullptr) {
    set_error(kErrFileNotOpen, 0);
    return;
  }
  std::uint64_t pos = static_cast<std::uint64_t>(record) * o->record_size;
  o->position = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(pos, std::numeric_limits<std::uint32_t>::max()));
}

std::int32_t file_size(File& f) {
  OpenFile* o = open_file(f);
  if (o == nullptr) {
    set_error(kErrFileNotOpen, 0);
    return -1;
  }
  return static_cast<std::int32_t>(o->bytes.size() / o->record_size);
}

void file_close(File& f) {
  if (open_file(f) == nullptr) {
    set_error(kErrFileNotOpen, 0);
    f.handle = -1;
    return;
  }
  machine().files.erase(f.handle);
  f.handle = -1;
}

int io_result() {
  Machine& m = machine();
  int r = m.pending_error;
  m.pending_error = 0;
  return r;
}

int dos_extended_error() {
  return machine().extended_error;
}

TimeOfDay get_time() {
  const Machine& m = machine();
  std::uint32_t ms = m.host != nullptr ? m.host->time_of_day_ms() % 86'400'000u : 0;
  TimeOfDay t;
  t.hours = static_cast<int>(ms / 3'600'000u);
  t.minutes = static_cast<int>(ms / 60'000u % 60u);
  t.seconds = static_cast<int>(ms / 1000u % 60u);
  t.hundredths = static_cast<int>(ms % 1000u / 10u);
  return t;
}

bool resolve_dos_path(const Text& dos_path, fs::path& host_path, int& error) {
  Resolved r = resolve(dos_path.bytes());
  error = r.error;
  if (r.error != 0) return false;
  host_path = machine().drives.at(r.drive);
  for (const std::string& name : r.found.dos_names) host_path /= name;
  return true;
}

}  // namespace pc
