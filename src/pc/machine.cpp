// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc/machine.h"

#include "pc/display.h"

namespace pc {

namespace detail {
// Keeps the one emulated PC of the process. reset_machine must run before host(), which
// dereferences the pointer stored there; halt never returns to its caller, as it throws Halt with
// the status.
Machine g_machine;
}  // namespace detail

using detail::g_machine;

void reset_machine(Host* host) {
  g_machine = Machine{};
  g_machine.host = host;
}

Host& host() {
  return *g_machine.host;
}

Display display_of(const Machine& m) {
  return Display{m.video,        m.video_mode, m.colour_select, m.mode_control,
                 m.cursor_start, m.cursor_end, m.cursor_column, m.cursor_row};
}

Display display() {
  return display_of(g_machine);
}

void halt(int status) {
  throw Halt{status};
}

}  // namespace pc
