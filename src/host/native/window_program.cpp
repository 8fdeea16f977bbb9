// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/native/window_program.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

namespace fs = std::filesystem;

// Has to cover each add_place call find_places can make, two beside the executable and one built
// in, because add_place writes at path[count] without comparing count with this.
constexpr int kMostPlaces = 3;

// The places of window_program_places(), found with the C library alone.
struct Places {
  char path[kMostPlaces][PATH_MAX];
  int count = 0;
};

// Formats into the next slot and counts it only if the text fitted. A path of PATH_MAX or more
// characters is dropped and its slot is reused by the next call.
void add_place(Places& places, const char* format, const char* a, const char* b = "") {
  const int n = std::snprintf(places.path[places.count], PATH_MAX, format, a, b);
  if (n > 0 && n < PATH_MAX) ++places.count;
}

void find_places(Places& places) {
  char exe[PATH_MAX];
  // readlink writes no terminating zero, so one byte is held back for it.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    if (char* slash = std::strrchr(exe, '/'); slash != nullptr) {
      *slash = '\0';
      add_place(places, "%s/%s", exe, VORUR_WINDOW_PROGRAM_NAME);
      add_place(places, "%s/../libexec/%s", exe, VORUR_WINDOW_PROGRAM_NAME);
    }
  }
  // Added even when /proc/self/exe could not be read, so this place does not depend on /proc.
  add_place(places, "%s", VORUR_WINDOW_PROGRAM);
}

// Whether the command line may be handed over before it is parsed: it names
// no headless run (not even as another option's value), version or help.
bool plainly_window_run(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) return true;  // the rest is the program's
    // Ten characters are compared, so "--headless=true" matches as well.
    if (std::strncmp(arg, "--headless", 10) == 0 || std::strcmp(arg, "--version") == 0 ||
        std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-V") == 0 ||
        std::strcmp(arg, "-h") == 0)
      return false;
  }
  return true;
}

}  // namespace

std::vector<fs::path> window_program_places() {
  Places found;
  find_places(found);
  return std::vector<fs::path>(found.path, found.path + found.count);
}

std::string exec_window_program(char** argv) {
  std::string looked;
  for (const fs::path& place : window_program_places()) {
    // Places that cannot be executed are collected for the final message. The first one that can
    // be ends the search, since execv returns only on failure.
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

void hand_over_at_start(int argc, char** argv) {
  if (!plainly_window_run(argc, argv)) return;
  Places found;
  find_places(found);
  // Unlike exec_window_program, a failed execv here moves on to the next place, and running out of
  // places returns silently to the caller.
  for (int i = 0; i < found.count; ++i)
    if (::access(found.path[i], X_OK) == 0) ::execv(found.path[i], argv);
}

}  // namespace host
