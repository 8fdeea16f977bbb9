// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS keyboard: a type-ahead buffer of (character, scan code) pairs that
// the host fills. The pointer's clicks and wheel turns queue in it too: the
// key services pass over them, the pointer-aware reads take them in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/input_event.h"

namespace pc {

// Adds a key; a full buffer drops it (and beeps, as the BIOS does).
void keyboard_push(std::uint8_t ch, std::uint8_t scan);
// INT 16h 01h without waiting: whether a key is in the buffer (asks the host first).
bool bios_key_available();
// INT 16h 00h: waits for a key and takes it.
KeyStroke bios_read_key();
std::size_t keyboard_count();  // keys, clicks and wheel turns waiting

// A program that tests for a key in a loop, drawing what the clock shows
// between the tests, tells the PC when its picture can next change without
// input: at time of day `ms` (milliseconds since midnight), or never
// (kNoDeadline: only input changes it). It holds for the next key test
// alone: the host may sleep until then in that test's poll_keys(false)
// instead of looking again at its own pace.
inline constexpr std::uint32_t kNoDeadline = 0xFFFF'FFFFu;
void wake_at(std::uint32_t ms);
// The deadline of the key test under way (nullopt when the program gave none).
std::optional<std::uint32_t> key_test_deadline();

// A click or wheel turn joins the queue; a full buffer drops it (no bell).
void pointer_push(const InputEvent& e);
// Whether a key, click or wheel turn is waiting (asks the host first).
bool input_available();
// Waits for a key, click or wheel turn and takes it.
InputEvent read_input();

}  // namespace pc
