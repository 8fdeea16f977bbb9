// SPDX-License-Identifier: GPL-3.0-or-later
// vorur: the program every run starts. It links no SDL, so that a headless
// run starts in a millisecond or two; a window run is handed over to
// vorur-window.
#include "host/native/run.h"
#include "host/native/window_program.h"
#include "host/player_main.h"

namespace {

// Run first of all the program's initialisers (the C library gives them the
// command line): a window run is handed over before the C++ runtime starts.
__attribute__((constructor(101))) void hand_over_window_run(int argc, char** argv, char**) {
  host::hand_over_at_start(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  return host::run(argc, argv, host::kPlayerProgram,
                   host::WindowStart{host::WindowStart::Way::kHandOver, nullptr});
}
