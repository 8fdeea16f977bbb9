// SPDX-License-Identifier: GPL-3.0-or-later
// What waits in the key buffer's queue: a key, or a click or wheel turn of
// the pointer, in the order they came.
#pragma once

#include <cstdint>

#include "pc/key_stroke.h"

namespace pc {

enum class InputKind : std::uint8_t { key, click, secondary_click, wheel };

struct InputEvent {
  InputKind kind = InputKind::key;
  KeyStroke key{};            // a key
  std::int16_t x = 0, y = 0;  // a click: where, in screen coordinates
  std::int16_t wheel = 0;     // a wheel turn: notches, > 0 away from the user
};

}  // namespace pc
