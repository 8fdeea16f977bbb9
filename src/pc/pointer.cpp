// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc/pointer.h"

#include "pc/keyboard.h"
#include "pc/machine.h"

namespace pc {

void pointer_moved(std::optional<ScreenPoint> at) {
  Machine& m = machine();
  // Off the picture only this flag changes: x and y keep the last place, which pointer_position
  // then withholds.
  m.pointer_on_screen = at.has_value();
  if (at) {
    m.pointer_x = at->x;
    m.pointer_y = at->y;
  }
}

std::optional<ScreenPoint> pointer_position() {
  const Machine& m = machine();
  if (!m.pointer_on_screen) return std::nullopt;
  return ScreenPoint{m.pointer_x, m.pointer_y};
}

void set_pointer_targets(const std::vector<PointerTarget>& targets) {
  Machine& m = machine();
  // An equal list ends here, so a wait that offers the same places over and over does not call the
  // host each time.
  if (m.pointer_targets == targets) return;
  m.pointer_targets = targets;
  if (m.host != nullptr) m.host->set_pointer_targets(m.pointer_targets);
}

const std::vector<PointerTarget>& pointer_targets() {
  return machine().pointer_targets;
}

std::optional<int> pointer_target_at(int x, int y) {
  for (const PointerTarget& t : machine().pointer_targets)
    if (t.contains(x, y)) return t.id;
  return std::nullopt;
}

bool event_pending() {
  return machine().has_pending_scan || input_available();
}

std::optional<InputEvent> peek_event() {
  // Unlike event_pending, this does not ask the host for input; it sees only what is already
  // queued.
  const Machine& m = machine();
  if (m.has_pending_scan) return InputEvent{InputKind::key, KeyStroke{0, m.pending_scan}};
  if (m.key_count == 0) return std::nullopt;
  return m.keys[m.key_head];
}

InputEvent read_event() {
  Machine& m = machine();
  if (m.has_pending_scan) {
    // Clearing the flag leaves pending_scan itself intact, so the event below can still be built
    // from it.
    m.has_pending_scan = false;
    return InputEvent{InputKind::key, KeyStroke{0, m.pending_scan}};
  }
  return read_input();
}

}  // namespace pc
