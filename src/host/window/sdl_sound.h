// SPDX-License-Identifier: GPL-3.0-or-later
// The bell of the window: a short, soft square-wave tone like a PC speaker's,
// played through SDL audio. The sound device is opened at the first bell and
// closed again after a few quiet seconds, so that a waiting program keeps no
// audio thread busy. No sound device is not an error: the bell stays silent.
#pragma once

#include <cstdint>
#include <vector>

#include "host/display/bell.h"

namespace host {

struct SdlSound {
  int volume = 50;  // 0..100
  bool muted = false;
  bool broken = false;  // the device could not be opened: no further tries
  std::uint32_t device = 0;
  int rate = 0;
  std::uint32_t quiet_since_ms = 0;  // SDL ticks when the queue ran dry
  std::vector<std::int16_t> tone;
};

// Queues one bell (opening the device if need be).
void sound_bell(SdlSound& s);
// Called while the program waits: closes a device that has been quiet for a while.
void sound_idle(SdlSound& s);
void sound_close(SdlSound& s);

}  // namespace host
