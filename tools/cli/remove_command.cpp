// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make remove: one game taken out of a library folder: out of its
// catalogue, with its game file, and its slide when no other game shows it
// (remove_from_disk of the core on the machine's files).
#include "catalogue_commands.h"
#include "catalogue_edits.h"
#include "commands.h"
#include "messages.h"
#include "native_file_system.h"
#include "tool_say.h"

namespace tools {

int run_remove(const RemoveOptions& options) {
  const EditResult result = remove_from_disk(native_files(), options.disk, options.game);
  if (result.outcome != EditResult::Outcome::kDone) return edit_fault(result, options.disk);
  std::string files;
  for (const auto& g : result.removed) files += (files.empty() ? "" : ", ") + g;
  const std::string what =
      fill(tr("game {1} \"{2}\""), {std::to_string(result.number), result.name});
  if (files.empty())
    say(fill(tr("removed {1} from the catalogue"), {what}));
  else
    say(fill(tr("removed {1} from the catalogue, and its files {2}"), {what, files}));
  return kStatusDone;
}

}  // namespace tools
