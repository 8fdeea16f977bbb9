// The BIOS keyboard: a type-ahead buffer of (character, scan code) pairs that
// the host fills.
#pragma once

#include <cstdint>

#include "pc/key_stroke.h"

namespace pc {

// Adds a key; a full buffer drops it (and beeps, as the BIOS does).
void keyboard_push(std::uint8_t ch, std::uint8_t scan);
// INT 16h 01h without waiting: whether a key is in the buffer (asks the host first).
bool bios_key_available();
// INT 16h 00h: waits for a key and takes it.
KeyStroke bios_read_key();
std::size_t keyboard_count();

}  // namespace pc
