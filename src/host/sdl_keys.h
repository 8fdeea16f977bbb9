// The window's keyboard: a physical key (an SDL scan code, the USB key
// position) with the modifiers held, read as the BIOS of a PC with a US
// keyboard would deliver it: a (character, scan code) pair, (0, scan) for an
// extended key. Free of SDL types so that it can be tested alone.
#pragma once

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
// combination without a code). sdl_scancode is an SDL_Scancode value.
std::optional<pc::KeyStroke> us_keystroke(int sdl_scancode, const KeyMods& mods);

// Whether a key press is typing: it gives a printable character (32..126)
// with neither Ctrl nor Alt held. With the desktop's own layout such keys
// take their character from the desktop's text input instead.
bool is_typing_key(int sdl_scancode, const KeyMods& mods);

// The PC scan code of the physical key (its make code), 0 for none.
std::uint8_t pc_scan_code(int sdl_scancode);

}  // namespace host
