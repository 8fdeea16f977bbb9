/*
 * Holds the program's one ProgramState, built on the first call.
 */
#include "shell/program_state.h"

namespace shell {

ProgramState& program_state() {
  static ProgramState state;
  return state;
}

}  // namespace shell
