// SPDX-License-Identifier: GPL-3.0-or-later
// A host for drawing a picture on the PC without running the program: no
// time passes, waits return at once, no keys come. The class pages draw a
// pupil's board with it, and the class server cuts a slide's tiles.
#pragma once

#include "pc/host.h"

namespace host {

class StillHost final : public pc::Host {
 public:
  std::uint32_t time_of_day_ms() override { return 0; }
  void delay(std::uint32_t /*ms*/) override {}
  void poll_keys(pc::KeyPoll /*poll*/) override {}
  void beep() override {}
};

}  // namespace host
