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

}  // namespace host
