// SPDX-License-Identifier: GPL-3.0-or-later
// What every host that shows the screen does with its input events, written
// once: the modifiers held (each host names them by bits of its own), a
// click or wheel turn into the PC's queue, and whether the pointer stands
// over a place where a click does something.
#pragma once

#include <optional>
#include <vector>

#include "host/display/key_table.h"
#include "pc/input_event.h"
#include "pc/pointer.h"
#include "pc/pointer_target.h"

namespace host {

// Which bits of a host's modifier word mean which modifier.
struct ModifierBits {
  unsigned shift, ctrl, alt, caps_lock, num_lock;
};

KeyMods key_mods(unsigned held, const ModifierBits& bits);

// A press of the pointer at `at` (nullopt: on the bars or outside): the
// pointer moves there, and on the picture the click joins the queue.
void push_click(pc::InputKind kind, std::optional<pc::ScreenPoint> at);

// A turn of the wheel by `notches` (> 0 away from the user), at most 100 a
// turn either way; none is nothing.
void push_wheel(int notches);

// Whether the pointer is over one of the targets now.
bool pointer_over_target(const std::vector<pc::PointerTarget>& targets);

}  // namespace host
