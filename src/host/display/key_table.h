// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard table every host shares: a physical key (its USB key position,
// host/usb_keys.h) with the modifiers held, read as the BIOS of a PC with a
// US keyboard would deliver it: a (character, scan code) pair, (0, scan) for
// an extended key; and the key that types a character. No host's types here.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/key_stroke.h"

namespace host {

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
};

// The BIOS key of a key press on a US keyboard, or nullopt for a key the BIOS
// keyboard service does not report (a modifier alone, F11, an unknown key, a
// combination without a code). usb_key is a host::usb::Key value.
std::optional<pc::KeyStroke> us_keystroke(int usb_key, const KeyMods& mods);

// Whether a key press is typing: it gives a printable character (32..126)
// with neither Ctrl nor Alt held. With the desktop's own layout such keys
// take their character from the desktop's text input instead.
bool is_typing_key(int usb_key, const KeyMods& mods);

// The PC scan code of the physical key (its make code), 0 for none.
std::uint8_t pc_scan_code(int usb_key);

// The US-keyboard scan code of a character code (code page 862; Hebrew
// letters on the keys of the Hebrew layout); 0 when no key makes it.
std::uint8_t scan_code_of(std::uint8_t ch);

}  // namespace host
