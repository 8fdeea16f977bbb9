// SPDX-License-Identifier: GPL-3.0-or-later
// Start again on another folder: what a folder dropped on the window, a disk
// opened in the web page, a folder given by a file manager and the key
// script's drop=PATH all do. The drives are mapped again (the folder is drive
// C:, the other drives stay), the PC and the program are reset as at a fresh
// start, and the program begins again at its title, interactive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/host.h"

namespace host {

// The program as a host runs it: its main and the reset of every record of
// the program to that of a fresh start (none: a program without records).
struct Program {
  using Main = int (*)(const std::vector<std::string>& args);
  using Reset = void (*)();
  using Deal = void (*)(const std::vector<std::int16_t>& questions);
  Program(Main m, Reset r = nullptr) : main(m), reset(r) {}  // NOLINT: a main alone is a program
  Main main;
  Reset reset;
  Deal deal = nullptr;  // gives the program a board's deal (--deal); none: cannot
};

using DriveList = std::vector<std::pair<char, std::string>>;

// Thrown by a host from inside a wait of the program (a key test, a key read,
// a delay) when a folder has been given to play. It unwinds the program as
// the end of a run does (a game under way is abandoned, as closing the window
// would), and run_program begins again on the folder.
struct StartAgain {
  std::string folder;
};

// The checks that --dir makes on a folder to play: true when `path` can be
// played, else false with what is wrong, in words for the user, in `fault`.
bool games_folder_ok(const std::string& path, std::string& fault);

// Checks `path` and throws StartAgain on it; returns the fault when it cannot
// be played (nothing else happens then).
std::string start_again_on(const std::string& path);

// Maps C: to `folder` (made absolute) and `other` drives beside it, and
// starts in C:\ . A drive of `other` that is no longer a folder is left out.
void map_games_folder(const std::string& folder, const DriveList& other);

// Runs `main` (the program, or a part of it) on the PC as it stands: returns
// what it returns, or the status of the pc::Halt that ended it.
int run_until_halt(const std::function<int()>& main);

// The start on a folder: map_games_folder, then run_until_halt. What a start
// again, a preview of a disk and the tests that run the program on a folder
// in-process all do.
int start_on_folder(const std::string& folder, const DriveList& other,
                    const std::function<int()>& main);

// Runs the program on the PC of `host` with `args`, beginning again (the PC
// reset with the host attached, the program reset, the drives mapped by
// map_games_folder, no arguments) each time a StartAgain comes. Returns the
// exit status: that of the program's end or of pc::Halt, 1 for an internal
// error.
int run_program(const Program& program, pc::Host& host, const std::vector<std::string>& args,
                const DriveList& other);

}  // namespace host
