// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer of the PC (a mouse, a finger, a pen): the host reports where it
// is on the screen, in the current mode's coordinates, and queues its clicks
// and wheel turns with the keys; the program offers the places where a click
// does something and reads clicks in the same waits as keys. The pointer is
// the host's own cursor: nothing of it is ever drawn into video memory.
#pragma once

#include <optional>
#include <vector>

#include "pc/input_event.h"
#include "pc/pointer_target.h"

namespace pc {

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The host: where the pointer is now; none while it is off the picture.
void pointer_moved(std::optional<ScreenPoint> at);
std::optional<ScreenPoint> pointer_position();

// The program: the places of its wait (the host is told of a change).
void set_pointer_targets(const std::vector<PointerTarget>& targets);
const std::vector<PointerTarget>& pointer_targets();
// The id of the first target that holds (x, y); nullopt for none.
std::optional<int> pointer_target_at(int x, int y);

// The next key, click or wheel turn, as the console reads keys: the second
// half of an extended key that read_key has begun comes first, as a key.
bool event_pending();
// The event read_event would give next, without taking it.
std::optional<InputEvent> peek_event();
InputEvent read_event();

}  // namespace pc
