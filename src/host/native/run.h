// SPDX-License-Identifier: GPL-3.0-or-later
// The host side of the executable: options, drives, the backend, the run.
#pragma once

#include <memory>

#include "host/display/restart.h"
#include "host/display/window_size.h"
#include "host/native/options.h"
#include "pc/host.h"

namespace host {

// How a window run starts. vorur, which every run starts and which links no
// SDL, hands it over to the window program (vorur-window, the same player
// with the window); vorur-window opens the window in its own process; a
// build without the window has none to start.
struct WindowStart {
  enum class Way { kNone, kHandOver, kOpen };
  // Opens the window for `options` where `memory` says the last run left
  // it, keeping `memory` up to date while it is open. Null (with a message
  // said) when no window can be opened.
  using Open = std::unique_ptr<pc::Host> (*)(const Options& options, WindowMemory& memory);
  Way way = Way::kNone;
  Open open = nullptr;  // kOpen's
};

// Parses the options (over the settings files), maps the drives, starts the
// chosen backend (a window as `window` starts it), runs the program on the
// emulated PC (again on each folder given to play meanwhile) and writes
// --dump and --snap at the end. A window run reads and writes the state
// file. Returns the exit status (host/display/player_status.h).
int run(int argc, char** argv, const Program& program, const WindowStart& window);

}  // namespace host
