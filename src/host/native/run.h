// SPDX-License-Identifier: GPL-3.0-or-later
// The host side of the executable: options, drives, the backend, the run.
#pragma once

#include "host/restart.h"

namespace host {

// Parses the options (over the settings files), maps the drives, starts the
// chosen backend, runs the program on the emulated PC (again on each folder
// given to play meanwhile) and writes --dump and --snap at the end. A window
// run reads and writes the state file. Returns the exit status
// (host/exit_status.h).
int run(int argc, char** argv, const Program& program);

}  // namespace host
