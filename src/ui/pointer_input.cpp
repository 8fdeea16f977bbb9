// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pointer_input.h"

#include <algorithm>

#include "pc/cga.h"
#include "pc/pointer.h"
#include "pc/video.h"

namespace ui {

namespace {

// Turns queued key and pointer events into one Input for a wait. A caller fills a ClickTargets,
// read_input or input_waiting hands its places to the pc layer, and resolve then takes or refuses
// events in queue order. The places must be set before resolve runs, because it looks a click up
// through the pc layer and not in the ClickTargets it is given. The Esc hint is shared state that
// outlives a single wait, until it is set again or reset.
struct EscapeHint {
  int column = 0, row = 0, width = 0;
};
EscapeHint g_escape_hint;

// The screen in the pointer's coordinates: the current mode's picture.
pc::VideoMode screen() {
  return pc::video_mode(pc::bios_get_mode());
}

bool on_screen(int x, int y) {
  return x >= 0 && y >= 0 && x < screen().width && y < screen().height;
}

std::int16_t key_code(const pc::KeyStroke& k) {
  // A zero character marks an extended key, told apart by its negated scan code: scan 0x26 gives
  // -38, which is kKeyAltL.
  if (k.ch != 0) return k.ch;
  return static_cast<std::int16_t>(-static_cast<int>(k.scan));
}

// What the wait makes of a queued event; false when it does not take it.
bool resolve(const pc::InputEvent& e, const ClickTargets& targets, Input& in) {
  in = Input{};
  switch (e.kind) {
    case pc::InputKind::key:
      in.key = key_code(e.key);
      return true;
    case pc::InputKind::click: {
      const auto hit = pc::pointer_target_at(e.x, e.y);
      if (!hit) return false;
      in.kind = Input::Kind::click;
      in.target = *hit;
      in.x = e.x;
      in.y = e.y;
      return true;
    }
    case pc::InputKind::secondary_click:
      if (!targets.secondary || !on_screen(e.x, e.y)) return false;
      in.kind = Input::Kind::secondary_click;
      in.x = e.x;
      in.y = e.y;
      return true;
    case pc::InputKind::wheel:
      if (!targets.wheel || e.wheel == 0) return false;
      in.kind = Input::Kind::wheel;
      in.wheel = e.wheel;
      return true;
  }
  return false;
}

}  // namespace

void ClickTargets::add_pixels(int left, int top, int right, int bottom, int id) {
  places.push_back(pc::PointerTarget{left, top, right, bottom, id});
}

void ClickTargets::add_cells(int column, int row, int width, int id) {
  // Cells far off the screen (the dialogs take any coordinates) are clipped
  // to it, and a place wholly off it is none.
  auto clip = [](long long v, int size) {
    return static_cast<int>(std::clamp<long long>(v, 0, size));
  };
  // Widened before the arithmetic so extreme coordinates cannot overflow. Column 0 with width 3
  // spans pixels -8 to 16 and is clipped to 0 to 16, leaving two cells.
  const long long x = (static_cast<long long>(column) - 1) * kCellPixels;
  const long long y = (static_cast<long long>(row) - 1) * kCellPixels;
  const int left = clip(x, screen().width);
  const int right = clip(x + static_cast<long long>(width) * kCellPixels, screen().width);
  const int top = clip(y, screen().height);
  const int bottom = clip(y + kCellPixels, screen().height);
  if (left < right && top < bottom) add_pixels(left, top, right, bottom, id);
}

void ClickTargets::add_screen(int id) {
  add_pixels(0, 0, screen().width, screen().height, id);
}

void ClickTargets::add_escape_hint() {
  // The hint belongs to a text screen, so a hint still set during a graphics mode gives no place
  // to click.
  if (g_escape_hint.width <= 0 || screen().graphics()) return;
  add_cells(g_escape_hint.column, g_escape_hint.row, g_escape_hint.width, kEscapeHintTarget);
}

bool input_waiting(const ClickTargets& targets) {
  pc::set_pointer_targets(targets.places);
  Input in;
  while (pc::event_pending()) {
    // Only peeked at, so an accepted event stays queued for the read_input that follows.
    if (resolve(*pc::peek_event(), targets, in)) return true;
    pc::read_event();
  }
  return false;
}

Input read_input(const ClickTargets& targets) {
  pc::set_pointer_targets(targets.places);
  Input in;
  while (!resolve(pc::read_event(), targets, in)) {
  }
  // What the program does next is no longer this wait's.
  pc::set_pointer_targets({});
  return in;
}

void wait_for_key_or_click() {
  ClickTargets targets;
  targets.add_screen(kScreenTarget);
  // The wheel flag stays false, so turning the wheel does not end this wait.
  targets.secondary = true;
  read_input(targets);
}

void set_escape_hint(int column, int row, int width) {
  g_escape_hint = EscapeHint{column, row, width};
}

void reset_pointer_input() {
  g_escape_hint = EscapeHint{};
}

}  // namespace ui
