// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run: thrown by halt() and caught by the host's run loop,
// which writes its dumps and returns the status. The one other exception that
// unwinds the program is the host's start again on another folder.
#pragma once

namespace pc {

struct Halt {
  int status = 0;
};
[[noreturn]] void halt(int status);

}  // namespace pc
