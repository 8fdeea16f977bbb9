// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/restart.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "host/report.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host {

namespace {
namespace fs = std::filesystem;
}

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
  pc::map_drive('C', ec ? fs::path(folder) : c);
  for (const auto& [letter, path] : other) {
    std::string fault;
    if (letter == 'C' || !games_folder_ok(path, fault)) continue;
    fs::path p = fs::absolute(path, ec);
    pc::map_drive(letter, ec ? fs::path(path) : p);
  }
  pc::set_current_drive('C');
}

int run_program(const Program& program, pc::Host& host, const std::vector<std::string>& args,
                const DriveList& other) {
  std::vector<std::string> now = args;
  for (;;) {
    try {
      return program.main(now);
    } catch (const pc::Halt& h) {
      return h.status;
    } catch (const StartAgain& again) {
      host.set_activity({});  // nothing is played now
      pc::reset_machine(&host);
      if (program.reset) program.reset();
      map_games_folder(again.folder, other);
      now.clear();
    } catch (const std::exception& e) {
      report(std::string("internal error: ") + e.what());
      return 1;
    }
  }
}

}  // namespace host
