// SPDX-License-Identifier: GPL-3.0-or-later
// vorur in a build without the window: headless runs only.
#include "host/native/run.h"
#include "host/player_main.h"

int main(int argc, char** argv) {
  return host::run(argc, argv, host::kPlayerProgram, host::WindowStart{});
}
