// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: the player's vorur links no SDL, so that a headless
// run starts in a millisecond or two, and hands each window run to
// vorur-window, the same player with the window, by exec'ing it with the
// same command line and environment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// Where the window program may be, in the order looked at: beside this
// program (the build tree), in ../libexec beside it (an installation, also
// one moved elsewhere), where the build installs it.
std::vector<std::filesystem::path> window_program_places();

// Replaces this process with the first window program found. Returns only
// when there is none or it cannot be started, with what went wrong.
std::string exec_window_program(char** argv);

// The hand-over at the very start of vorur, before the C++ runtime starts
// (its locale and standard streams) and before the command line is parsed:
// the window program parses it again and does all that vorur would do with
// it. Only a command line that asks for no headless run, version or help is
// handed over here; any other, or one whose window program cannot be
// started, returns to be run (and a window run handed over, or its fault
// said) as ever. Calls only the C library.
void hand_over_at_start(int argc, char** argv);

}  // namespace host
