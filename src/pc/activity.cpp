// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc/activity.h"

#include "pc/machine.h"

namespace pc {

// Converts the text to UTF-8 for the host; without a host, does nothing.
void set_activity(const Text& what) {
  if (machine().host != nullptr) host().set_activity(to_utf8(what));
}

}  // namespace pc
