// SPDX-License-Identifier: GPL-3.0-or-later
// What the player's mains share: the program they run, and the sanitizer
// build's leak check. Included by one main of each program.
#pragma once

#include "host/display/restart.h"
#include "host/leak_check.h"
#include "shell/program_main.h"

#ifdef VORUR_LEAK_CHECK
// The sanitizer build's leak check: when the video system cannot start, SDL
// has already connected to the session bus, and D-Bus keeps that connection's
// buffers past the end of the process. Leaks only through D-Bus are left out
// of the report, and the report of what was left out stays quiet, so that the
// player's own words are all it prints; its own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace host {

// The player's program, as its hosts run it.
inline const Program kPlayerProgram = [] {
  Program program{&shell::program_main, &shell::reset_program};
  program.deal = &shell::set_given_deal;
  return program;
}();

}  // namespace host
