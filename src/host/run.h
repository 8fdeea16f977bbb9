// The host side of the executable: options, drives, the backend, the run.
#pragma once

#include <string>
#include <vector>

namespace host {

using Program = int (*)(const std::vector<std::string>& args);

// Parses the options, maps the drives, starts the chosen backend, runs the
// program on the emulated PC and writes --dump and --snap at the end.
// Returns the exit status (0 normal end, 2 bad option, 3 key script used up).
int run(int argc, char** argv, Program program);

}  // namespace host
