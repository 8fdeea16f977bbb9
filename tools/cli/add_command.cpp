// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make add: games of a source added to a library folder (an old disk),
// whose own files stay byte for byte; only its catalogue changes
// (add_to_disk of the core on the machine's files).
#include <cstdio>

#include "add_games.h"
#include "commands.h"
#include "library/catalogue_format.h"
#include "messages.h"
#include "native_file_system.h"
#include "tool_say.h"

namespace tools {

int run_add(const AddOptions& options) {
  const AddResult result = add_to_disk(native_files(), options);
  switch (result.outcome) {
    case AddResult::Outcome::kNotAFolder:
      return fault(fill(tr("{1} is not a folder"), {options.disk.string()}), kStatusUsage);
    case AddResult::Outcome::kNoLock:
      return fault(result.lock_error, kStatusInputFaults);
    case AddResult::Outcome::kNoCatalogue:
      return fault(fill(tr("{1} holds no catalogue the player can read ({2} and {3}); to make a "
                           "new library there, use  vorur-make build"),
                        {options.disk.string(), library::kNamesFileName, library::kIndexFileName}),
                   kStatusInputFaults);
    default:
      break;
  }
  std::fflush(stdout);
  if (!print_or_refuse(result.diagnostics))
    return result.outcome == AddResult::Outcome::kRefused ? kStatusUsage : kStatusInputFaults;
  if (result.outcome == AddResult::Outcome::kWriteFailed) return write_fault(result.written);
  for (const auto& r : result.renumbered) say(r.text());
  for (const auto& g : result.added) {
    const std::string name = "\"" + g.name + "\"";
    if (g.row == 0)
      say(fill(tr("added game {1} {2}, out of the game list"), {std::to_string(g.number), name}));
    else
      say(fill(tr("added game {1} {2} at place {3} of the game list"),
               {std::to_string(g.number), name, std::to_string(g.row)}));
  }
  return kStatusDone;
}

}  // namespace tools
