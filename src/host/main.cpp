// SPDX-License-Identifier: GPL-3.0-or-later
// vorur: the program every run starts. It links no SDL, so that a headless
// run starts in a millisecond or two; a window run is handed over to
// vorur-window.
#include "host/native/run.h"
#include "host/player_main.h"

int main(int argc, char** argv) {
  return host::run(argc, argv, host::kPlayerProgram,
                   host::WindowStart{host::WindowStart::Way::kHandOver, nullptr});
}
