// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/files/output_path.h"

namespace tools {

// Checks kind and size on the open descriptor, then reads to the end. An empty file gives an empty
// vector, not nullopt, so callers must test the optional.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file,
                                                   std::string& error, std::uintmax_t limit) {
  // Opened without waiting, so that a FIFO cannot hold the tool; what it is
  // is asked of the opened file, so that it is the file that is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = file.string() + " is " + host::file_kind(st.st_mode) + ", not a file that can be read";
    return std::nullopt;
  }
  // Tested before memory is reserved; a file of exactly limit bytes passes.
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    error = file.string() + " is " + std::to_string(st.st_size) + " bytes; at most " +
            std::to_string(limit) + " are read of it";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // An interrupted or not-yet-ready read is tried again; errno is looked at only after a
    // failure.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      error = file.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // The size from fstat may be out of date if the file is still growing, so the limit is tested
    // again before each block is added.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      error = file.string() + " grew past " + std::to_string(limit) + " bytes while it was read";
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  return bytes;
}

// A missing file is not reported, so callers can probe for optional files.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file) {
  std::string error;
  auto bytes = read_file(file, error);
  std::error_code ec;
  if (!bytes && std::filesystem::exists(file, ec))
    std::fprintf(stderr, "vorur-make: %s\n", error.c_str());
  return bytes;
}

// The exact spelling wins. A folder that cannot be opened gives nullopt.
std::optional<std::filesystem::path> find_no_case(const std::filesystem::path& dir,
                                                  const std::string& name) {
  std::error_code ec;
  if (std::filesystem::exists(dir / name, ec)) return dir / name;
  const std::string want = upper_ascii(name);
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (upper_ascii(e.path().filename().string()) == want) found.push_back(e.path());
  }
  if (found.empty()) return std::nullopt;
  // Folder order is not fixed; sorting makes the choice repeatable. Of Game.slg and GAME.SLG,
  // GAME.SLG wins.
  std::sort(found.begin(), found.end());
  return found.front();
}

}  // namespace tools
