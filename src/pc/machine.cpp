#include "pc/machine.h"

namespace pc {

namespace {
Machine g_machine;
}

Machine& machine() {
  return g_machine;
}

void reset_machine(Host* host) {
  g_machine = Machine{};
  g_machine.host = host;
}

Host& host() {
  return *g_machine.host;
}

void halt(int status) {
  throw Halt{status};
}

}  // namespace pc
