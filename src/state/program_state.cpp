// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/program_state.h"

namespace shell {

ProgramState& program_state() {
  static ProgramState state;
  return state;
}

}  // namespace shell
