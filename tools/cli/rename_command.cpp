// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make rename and move: a game of a library folder gets a new name (and
// description), or another row of the game list. Only the catalogue changes
// (rename_on_disk and move_on_disk of the core on the machine's files).
#include <cstdio>

#include "catalogue_commands.h"
#include "catalogue_edits.h"
#include "commands.h"
#include "library/catalogue_format.h"
#include "messages.h"
#include "native_file_system.h"
#include "tool_say.h"

namespace tools {

// Turns an edit's outcome into a message and exit status, for remove, rename and move alike. A
// request that cannot be met gives the usage status; a lock, catalogue or content fault gives the
// input status.
int edit_fault(const EditResult& result, const std::filesystem::path& disk) {
  switch (result.outcome) {
    case EditResult::Outcome::kNotAFolder:
      return fault(fill(tr("{1} is not a folder"), {disk.string()}), kStatusUsage);
    case EditResult::Outcome::kNoLock:
      // The message is dereferenced unchecked: an edit that ends with this outcome, or with the
      // two refusals below, must have set it.
      return fault(result.message->text(), kStatusInputFaults);
    case EditResult::Outcome::kNoCatalogue:
      return fault(fill(tr("{1} holds no catalogue the player can read ({2} and {3})"),
                        {disk.string(), library::kNamesFileName, library::kIndexFileName}),
                   kStatusInputFaults);
    case EditResult::Outcome::kNoSuchGame:
    case EditResult::Outcome::kRefused:
      return fault(result.message->text(), kStatusUsage);
    // Nothing is said here; run_rename has already printed the diagnostics.
    case EditResult::Outcome::kFaults:
      return kStatusInputFaults;
    case EditResult::Outcome::kWriteFailed:
      return write_fault(result.written);
    // Callers come here only after a failure; the case keeps the switch complete without a
    // default.
    case EditResult::Outcome::kDone:
      break;
  }
  return kStatusDone;
}

int run_rename(const RenameOptions& options) {
  const EditResult result =
      rename_on_disk(native_files(), options.disk, options.game, options.name, options.description);
  // Printed before the outcome is looked at, so that diagnostics appear whether the rename
  // succeeded or failed.
  print_diagnostics(result.diagnostics);
  if (result.outcome != EditResult::Outcome::kDone) return edit_fault(result, options.disk);
  say(fill(tr("game {1} \"{2}\" is now \"{3}\""),
           {std::to_string(result.number), result.name, result.new_name}));
  return kStatusDone;
}

int run_move(const MoveOptions& options) {
  const EditResult result = move_on_disk(native_files(), options.disk, options.game, options.row);
  if (result.outcome != EditResult::Outcome::kDone) return edit_fault(result, options.disk);
  // Row 0 means not listed, so moving a game there hides it from the list while it keeps its
  // number. The row reported is the one in the result, not the one asked for.
  if (result.row == 0)
    say(fill(tr("game {1} \"{2}\" is out of the game list"),
             {std::to_string(result.number), result.name}));
  else
    say(fill(tr("game {1} \"{2}\" is at row {3} of the game list"),
             {std::to_string(result.number), result.name, std::to_string(result.row)}));
  return kStatusDone;
}

}  // namespace tools
