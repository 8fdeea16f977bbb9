// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files and the state file of the window player.
//
// Settings are what a user (or, for every user at once, a school's IT) sets
// to last: $XDG_CONFIG_HOME/vorur/settings.toml (default ~/.config) over the
// same file in each folder of $XDG_CONFIG_DIRS (default /etc/xdg, the first
// folder listed winning); the command line overrides them all. What the
// program remembers by itself (the last folder played, the window) goes to
// the state file, $XDG_STATE_HOME/vorur/state.toml (default ~/.local/state),
// never into a settings file and never onto a game disk.
//
// A key is one entry of the table in settings_files.cpp and one field of Options.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/display/window_size.h"
#include "host/native/options.h"

namespace host {

// The settings files a window run reads, lowest precedence first: the system
// folders of XDG_CONFIG_DIRS in reverse order, then the user's own file. Only
// the files that exist are listed.
std::vector<std::filesystem::path> settings_files();

// Reads one settings file onto `options`: every key it sets replaces the
// value there. A file with a fault is not used at all: `options` stays as it
// was, each fault is added to `messages` as "FILE:LINE: what is wrong", and
// the result is false. An unknown key is reported the same way but does not
// stop the rest of the file from being used.
bool read_settings_file(const std::filesystem::path& file, Options& options,
                        std::vector<std::string>& messages);

// What the window player remembers between runs.
struct State {
  std::string last_folder;  // the host folder of the last game played
  WindowPlace window;
};

// $XDG_STATE_HOME/vorur/state.toml, or ~/.local/state/vorur/state.toml.
std::filesystem::path state_file();

// Reads the state file; a missing one is an empty state. A damaged one is
// reported in `messages` (file and line) and read as empty.
State read_state(const std::filesystem::path& file, std::vector<std::string>& messages);

// Writes the state file whole (a temporary beside it, then renamed over it),
// making its folder when needed. False with `error` when it cannot.
bool write_state(const std::filesystem::path& file, const State& state, std::string& error);

}  // namespace host
