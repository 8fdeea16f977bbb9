// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make check: everything that would go wrong when a library is played.
#include <cstdio>
#include <string>

#include "check_library.h"
#include "commands.h"
#include "messages.h"
#include "native_file_system.h"
#include "source_game.h"
#include "temp_library.h"
#include "tool_say.h"

namespace tools {

// The extra native_files() argument picks the core's overload, so this call does not recurse. Read
// errors are printed here at once and also stay in the returned record.
LibraryFaults check_library(const std::filesystem::path& dir) {
  LibraryFaults f = check_library(native_files(), dir);
  for (const auto& e : f.read_errors) std::fprintf(stderr, "vorur-make: %s\n", e.c_str());
  return f;
}

namespace {

// The fault and warning lines go to standard output and the fault count to standard error, so a
// redirected list holds no total. Warnings alone do not change the status: no faults and two
// warnings still end with kStatusDone.
int print_faults(const LibraryFaults& f, const std::string& shown_as) {
  const int listed = f.listed;
  for (const auto& l : f.lines) std::printf("%s\n", l.c_str());
  for (const auto& w : f.warnings) std::printf("%s%s\n", tr("warning: "), w.c_str());
  if (!f.lines.empty()) {
    std::fprintf(stderr, "%s\n",
                 fill(trn("{1} fault found in {2}", "{1} faults found in {2}", f.lines.size()),
                      {std::to_string(f.lines.size()), shown_as})
                     .c_str());
    return kStatusInputFaults;
  }
  std::printf("%s\n",
              fill(trn("{1}: {2} listed game, no faults", "{1}: {2} listed games, no faults",
                       static_cast<unsigned long>(listed)),
                   {shown_as, std::to_string(listed)})
                  .c_str());
  return kStatusDone;
}

}  // namespace

int run_check(const std::filesystem::path& path) {
  std::error_code ec;
  // With ec given, a path that cannot be looked up counts as no folder instead of throwing, and
  // goes on to load_source.
  if (std::filesystem::is_directory(path, ec))
    return print_faults(check_library(path), path.string());
  // A source: the library a build would write, checked as the player reads it.
  SourceGames games;
  if (!load_source(path, CsvGameOptions{}, false, games)) return kStatusInputFaults;
  // A named local, because the check in the last return still reads this folder.
  const TempLibrary temp;
  std::string error;
  // ok() is tested first, so nothing is written without a folder; error is then still empty, which
  // is how the next line picks its message.
  if (!temp.ok() || !write_compiled_library(temp.dir(), games.compiled, nullptr, error)) {
    say_error((error.empty() ? tr("cannot make a temporary folder") : error));
    return kStatusInputFaults;
  }
  // The faults are shown under the path the user gave, not under the temporary folder.
  return print_faults(check_library(temp.dir()), path.string());
}

}  // namespace tools
