// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of vorur: host options and the program's arguments.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {

inline constexpr int kMaxScale = 16;       // --scale and the settings' scale
inline constexpr int kDealQuestions = 25;  // --deal: the questions a game can hold

// What the command line and the settings files set. Fields the command line
// does not give keep the values they had before parse_options (the defaults
// below, or what the settings files set).
struct Options {
  // Drives.
  std::string dir;                                   // --dir: drive C: and start C:\ .
  std::vector<std::pair<char, std::string>> drives;  // --drive L=PATH (letter upper case)
  std::string start;                                 // --start DOSPATH
  std::string games;     // the settings' games folder (drive C: when no --dir, see run.cpp)
  std::string settings;  // --settings FILE: the one settings file read
  // Headless runs.
  bool headless = false;
  std::string keys;       // --keys
  std::string keys_file;  // --keys-file
  std::string clock;      // --clock HH:MM:SS (empty: 10:00:00)
  // --deal: the board's questions, square by square (empty: the random deal).
  std::vector<std::int16_t> deal;
  // Written at the end of every run.
  std::string dump;  // --dump FILE.json
  std::string snap;  // --snap FILE.png
  // The window.
  int scale = 0;                // --scale N (0: the backend chooses); for this run only
  bool fullscreen = false;      // for this run only: not remembered
  bool remember = true;         // --no-remember: the state file is read, not written
  std::string keyboard = "us";  // --keyboard us|system
  int volume = 50;              // --volume 0..100
  bool mute = false;
  bool mouse = true;              // --no-mouse: the pointer does nothing (keys alone)
  std::string renderer = "auto";  // --renderer auto|software|gpu (see render_path.h)
  // Everything that is not a host option.
  std::vector<std::string> program_args;
};

struct ParseResult {
  enum class Action { kRun, kExit };
  Action action = Action::kRun;
  int status = 0;       // for kExit: 0 after --help or --version, 2 for a bad option
  std::string message;  // for kExit: the help or version text, or the error
};

// Splits argv into host options and program arguments and checks the
// options, on top of what `options` already holds: a --drive replaces the
// same letter there, the other drives stay. -h and -V are --help and
// --version; every other argument with one dash is a program argument. A
// lone program argument naming a folder is taken as --dir. argv[0] is the
// program name.
ParseResult parse_options(int argc, const char* const* argv, Options& options);

}  // namespace host
