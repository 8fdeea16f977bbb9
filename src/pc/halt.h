// The end of a run: the one exception, thrown by halt() and caught by the
// host's run loop, which writes its dumps and returns the status.
#pragma once

namespace pc {

struct Halt {
  int status = 0;
};
[[noreturn]] void halt(int status);

}  // namespace pc
