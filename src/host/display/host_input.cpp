// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/host_input.h"

#include <algorithm>
#include <cstdint>

#include "pc/keyboard.h"

namespace host {

namespace {
// Turns a host's pointer and modifier input into the PC's own terms: clicks and wheel turns become
// events in the pointer queue, while the pointer's position is kept on the pc side and read back
// for the target test.
constexpr int kMostNotches = 100;
}  // namespace

KeyMods key_mods(unsigned held, const ModifierBits& bits) {
  KeyMods m;
  m.shift = (held & bits.shift) != 0;
  m.ctrl = (held & bits.ctrl) != 0;
  m.alt = (held & bits.alt) != 0;
  m.caps_lock = (held & bits.caps_lock) != 0;
  m.num_lock = (held & bits.num_lock) != 0;
  return m;
}

void push_click(pc::InputKind kind, std::optional<pc::ScreenPoint> at) {
  // Done before the test below, so that a press off the picture still updates the pointer's
  // position, though it queues nothing.
  pc::pointer_moved(at);
  if (!at) return;
  pc::InputEvent click;
  click.kind = kind;
  click.x = static_cast<std::int16_t>(at->x);
  click.y = static_cast<std::int16_t>(at->y);
  pc::pointer_push(click);
}

void push_wheel(int notches) {
  if (notches == 0) return;
  pc::InputEvent turn;
  turn.kind = pc::InputKind::wheel;
  // Clamped while still an int, so the narrowing to 16 bits cannot change the value.
  turn.wheel = static_cast<std::int16_t>(std::clamp(notches, -kMostNotches, kMostNotches));
  pc::pointer_push(turn);
}

bool pointer_over_target(const std::vector<pc::PointerTarget>& targets) {
  const auto at = pc::pointer_position();
  if (!at) return false;
  return std::any_of(targets.begin(), targets.end(),
                     [&](const pc::PointerTarget& t) { return t.contains(at->x, at->y); });
}

}  // namespace host
