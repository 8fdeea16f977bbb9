// SPDX-License-Identifier: GPL-3.0-or-later
// DOS file and directory services over host directories.
//
// Each drive letter is a host directory. A DOS path is taken apart into its
// drive and its components; "." and ".." are folded first, as DOS folds them
// in the text of the path, and ".." stops at the drive's root. Each remaining
// component is looked up in the real host directory without regard to case;
// an entry whose real location (links followed) is not inside the drive's
// directory is treated as absent, so no DOS path leads off its drive.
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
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

// Whether the path c, which has no links left in it, lies in canonical_root.
bool under(const fs::path& c, const fs::path& canonical_root) {
  auto [r, q] = std::mismatch(canonical_root.begin(), canonical_root.end(), c.begin(), c.end());
  return r == canonical_root.end();
}

bool inside(const fs::path& p, const fs::path& canonical_root) {
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  if (ec) return false;
  return under(c, canonical_root);
}

// The entry of `dir` whose name equals `dos_name` without regard to case: the
// exact spelling if there is one, else the first match in name order.
bool find_entry(const fs::path& dir, const std::string& dos_name, std::string& real_name) {
  const std::string wanted = upper_ascii(to_utf8(Text(dos_name)));
  std::vector<std::string> matches;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (upper_ascii(name) == wanted) matches.push_back(name);
  }
  if (matches.empty()) return false;
  std::sort(matches.begin(), matches.end());
  const std::string exact = to_utf8(Text(dos_name));
  auto e = std::find(matches.begin(), matches.end(), exact);
  real_name = e != matches.end() ? *e : matches.front();
  return true;
}

struct Resolved {
  int error = 0;  // 0, 2, 3 or 152
  char drive = 'C';
  fs::path host;                   // the host path it names
  fs::path canonical_root;         // the drive's directory, links followed
  std::vector<std::string> names;  // its real component names from the drive's root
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
  auto drive = m.drives.find(r.drive);
  if (drive == m.drives.end()) {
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

  std::error_code ec;
  const fs::path root = drive->second;
  const fs::path canonical_root = fs::canonical(root, ec);
  if (ec || !fs::is_directory(canonical_root, ec)) {
    r.error = kErrPathNotFound;
    return r;
  }

  r.canonical_root = canonical_root;
  fs::path here = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const int missing = last ? kErrFileNotFound : kErrPathNotFound;
    std::string real;
    if (!valid_component(parts[i]) || !find_entry(here, parts[i], real) ||
        !inside(here / real, canonical_root)) {
      r.error = missing;
      return r;
    }
    here /= real;
    r.names.push_back(real);
    if (!last && !fs::is_directory(here, ec)) {
      r.error = kErrPathNotFound;
      return r;
    }
  }
  r.host = here;
  r.is_directory = fs::is_directory(here, ec);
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

struct HostFile {
  int fd = -1;
  ~HostFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Whether the file open as fd lies inside the drive. Where the system shows
// the path it holds for an open file, that path is checked: one answer for the
// very file opened, whatever is renamed meanwhile. Elsewhere the path is
// resolved once and its last step, not followed, must be the file opened, so
// that a link swapped in between the checks cannot pass them.
bool opened_inside(int fd, const struct stat& opened, const fs::path& host,
                   const fs::path& canonical_root) {
  std::error_code ec;
  const fs::path held = fs::read_symlink(fs::path("/proc/self/fd") / std::to_string(fd), ec);
  if (!ec && held.is_absolute()) return under(held, canonical_root);
  const fs::path c = fs::canonical(host, ec);
  if (ec || !under(c, canonical_root)) return false;
  struct stat there {};
  return ::lstat(c.c_str(), &there) == 0 && there.st_dev == opened.st_dev &&
         there.st_ino == opened.st_ino;
}

// Reads the whole file at host, which resolve() found inside the drive. What
// is checked is the file that is read: it is opened first (without waiting,
// so that a FIFO cannot hold the machine), and then the file its path leads
// to now, links followed, must lie inside the drive and be the very file
// opened. A link swapped in meanwhile to a file outside the drive fails the
// check whatever the timing. Returns 0 or the DOS error.
int read_inside(const fs::path& host, const fs::path& canonical_root,
                std::vector<std::uint8_t>& bytes) {
  HostFile in{::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) return kErrAccessDenied;
  struct stat opened {};
  if (::fstat(in.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return kErrAccessDenied;
  if (!opened_inside(in.fd, opened, host, canonical_root)) return kErrFileNotFound;
  if (static_cast<std::uintmax_t>(opened.st_size) > kMaxFileBytes) return kErrInsufficientMemory;
  bytes.resize(static_cast<std::size_t>(opened.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(in.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return kErrAccessDenied;
    done += static_cast<std::size_t>(n);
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
  m.current_dir[r.drive] = dos_directory(r.names);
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
  if (int error = read_inside(r.host, r.canonical_root, file.bytes)) {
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
  host_path = r.host;
  return true;
}

}  // namespace pc
