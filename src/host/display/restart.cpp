// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/restart.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "host/display/report.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host {

namespace {
namespace fs = std::filesystem;
}

// Runs the program and restarts it when a folder is given to play. A host calls start_again_on
// inside a wait; the StartAgain it throws passes through run_until_halt, which catches only
// pc::Halt, and reaches the loop in run_program. That loop resets the PC and the program, then
// starts on the new folder through start_on_folder.
bool games_folder_ok(const std::string& path, std::string& fault) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (path.empty() || ec || !fs::exists(st)) {
    fault = "no folder " + path;
    return false;
  }
  if (!fs::is_directory(st)) {
    fault = path + " is a file, not a folder: give a folder of games (or a disk's folder)";
    return false;
  }
  return true;
}

std::string start_again_on(const std::string& path) {
  std::string fault;
  if (games_folder_ok(path, fault)) throw StartAgain{path};
  return fault;
}

void map_games_folder(const std::string& folder, const DriveList& other) {
  std::error_code ec;
  fs::path c = fs::absolute(folder, ec);
  // If the path cannot be made absolute, it is mapped as it was given.
  pc::map_drive('C', ec ? fs::path(folder) : c);
  for (const auto& [letter, path] : other) {
    std::string fault;
    // C: is skipped because mapping it here would replace the folder just mapped. The fault text
    // is dropped, so an unusable drive goes unreported.
    if (letter == 'C' || !games_folder_ok(path, fault)) continue;
    fs::path p = fs::absolute(path, ec);
    pc::map_drive(letter, ec ? fs::path(path) : p);
  }
  pc::set_current_drive('C');
  pc::set_current_directory('C', "\\");
}

int run_until_halt(const std::function<int()>& main) {
  try {
    return main();
  } catch (const pc::Halt& h) {
    return h.status;
  }
}

int start_on_folder(const std::string& folder, const DriveList& other,
                    const std::function<int()>& main) {
  map_games_folder(folder, other);
  return run_until_halt(main);
}

int run_program(const Program& program, pc::Host& host, const std::vector<std::string>& args,
                const DriveList& other) {
  // The first run on the drives the host mapped, with the arguments; each
  // start again on its folder, with none.
  std::optional<std::string> again;
  for (;;) {
    try {
      if (!again) return run_until_halt([&] { return program.main(args); });
      // This run is inside the try as well, so a further StartAgain brings the loop round again.
      return start_on_folder(*again, other, [&] { return program.main({}); });
    } catch (const StartAgain& next) {
      host.set_activity({});  // nothing is played now
      // Must come before the next pass, which maps the drives on the PC as this leaves it.
      pc::reset_machine(&host);
      if (program.reset) program.reset();
      // Copied out of the exception, which is gone once the handler ends.
      again = next.folder;
    } catch (const std::exception& e) {
      report(std::string("internal error: ") + e.what());
      return 1;
    }
  }
}

}  // namespace host
