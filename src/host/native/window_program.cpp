// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/native/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

std::vector<fs::path> window_program_places() {
  std::vector<fs::path> places;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    places.push_back(exe.parent_path() / VORUR_WINDOW_PROGRAM_NAME);
    places.push_back(exe.parent_path() / ".." / "libexec" / VORUR_WINDOW_PROGRAM_NAME);
  }
  places.emplace_back(VORUR_WINDOW_PROGRAM);
  return places;
}

std::string exec_window_program(char** argv) {
  std::string looked;
  for (const fs::path& place : window_program_places()) {
    if (::access(place.c_str(), X_OK) != 0) {
      looked += (looked.empty() ? "" : ", ") + place.lexically_normal().string();
      continue;
    }
    ::execv(place.c_str(), argv);
    return "cannot start the window program " + place.lexically_normal().string() + ": " +
           std::strerror(errno) + "; use --headless to run without a window";
  }
  return "the window program " VORUR_WINDOW_PROGRAM_NAME " is missing (looked at " + looked +
         "); use --headless to run without a window";
}

}  // namespace host
