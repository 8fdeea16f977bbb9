// The command line of vorur: host options and the program's arguments.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

struct Options {
  // Drives.
  std::string dir;                                   // --dir: drive C: and start C:\ .
  std::vector<std::pair<char, std::string>> drives;  // --drive L=PATH (letter upper case)
  std::string start;                                 // --start DOSPATH
  // Headless runs.
  bool headless = false;
  std::string keys;       // --keys
  std::string keys_file;  // --keys-file
  std::string clock;      // --clock HH:MM:SS (empty: 10:00:00)
  // Written at the end of every run.
  std::string dump;  // --dump FILE.json
  std::string snap;  // --snap FILE.png
  // The window.
  int scale = 0;  // --scale N (0: the backend chooses)
  bool fullscreen = false;
  std::string keyboard = "us";  // --keyboard us|system
  int volume = 50;              // --volume 0..100
  bool mute = false;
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
// options. argv[0] is the program name.
ParseResult parse_options(int argc, const char* const* argv, Options& options);

}  // namespace host
