// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS keyboard: a type-ahead buffer of (character, scan code) pairs that
// the host fills. The pointer's clicks and wheel turns queue in it too: the
// key services pass over them, the pointer-aware reads take them in order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/input_event.h"

namespace pc {

// Adds a key; a full buffer drops it (and beeps, as the BIOS does).
void keyboard_push(std::uint8_t ch, std::uint8_t scan);
// INT 16h 01h without waiting: whether a key is in the buffer (asks the host first).
bool bios_key_available();
// INT 16h 00h: waits for a key and takes it.
KeyStroke bios_read_key();
std::size_t keyboard_count();  // keys, clicks and wheel turns waiting

// A click or wheel turn joins the queue; a full buffer drops it (no bell).
void pointer_push(const InputEvent& e);
// Whether a key, click or wheel turn is waiting (asks the host first).
bool input_available();
// Waits for a key, click or wheel turn and takes it.
InputEvent read_input();

}  // namespace pc
