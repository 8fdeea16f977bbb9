// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make build: a game library from its source (build_library of the
// core on the machine's files).
#include <cstdio>

#include "build_library.h"
#include "commands.h"
#include "messages.h"
#include "native_file_system.h"
#include "tool_say.h"

namespace tools {

// Runs the build and turns its result into messages and an exit status. Diagnostics come first: if
// print_or_refuse returns false, the run ends as an input fault whatever the outcome. After that
// each failing outcome returns its own status, and only a written library reaches the closing
// summary, which a quiet run leaves out.
int run_build(const BuildOptions& options) {
  BuildRequest request = options;
  // Left as it is in a quiet run, so that say is not called during the build.
  if (!options.quiet) request.progress = say;
  const BuildResult built = build_library(native_files(), request);
  // Empties the buffer of standard output first, so that earlier output does not turn up behind
  // the diagnostics.
  std::fflush(stdout);
  if (!print_or_refuse(built.diagnostics)) return kStatusInputFaults;
  switch (built.outcome) {
    case BuildResult::Outcome::kNoLock:
      return fault(built.lock_error, kStatusInputFaults);
    case BuildResult::Outcome::kOthersLeft: {
      std::string list;
      // Gives a list such as 3 "Rivers", 7 "Kings", with no comma before the first.
      for (const auto& g : built.left_out)
        list += (list.empty() ? "" : ", ") + std::to_string(g.number) + " \"" + g.name + "\"";
      return fault(fill(trn("{1} holds a game that the source does not: {2}. Building would "
                            "take it out of the catalogue. To add the source's games to the "
                            "library, use  vorur-make add {3} {1}; to replace the library, "
                            "build with --force.",
                            "{1} holds games that the source does not: {2}. Building would "
                            "take them out of the catalogue. To add the source's games to the "
                            "library, use  vorur-make add {3} {1}; to replace the library, "
                            "build with --force.",
                            built.left_out.size()),
                        {options.out_dir.string(), list, options.source.string()}),
                   kStatusUsage);
    }
    case BuildResult::Outcome::kWriteFailed:
      return write_fault(built.written);
    case BuildResult::Outcome::kFaults:
      // Adds no message of its own; the diagnostics were printed above.
      return kStatusInputFaults;
    case BuildResult::Outcome::kWritten:
      break;
  }
  if (!options.quiet)
    say(fill(trn("wrote {1} game and {2} files to {3}", "wrote {1} games and {2} files to {3}",
                 built.games),
             {std::to_string(built.games), std::to_string(built.files), options.out_dir.string()}));
  return kStatusDone;
}

}  // namespace tools
