// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's keyboard: a physical key named by KeyboardEvent.code (the USB
// key position) with the modifiers held, read through the window's key table
// (the US layout), or, with the desktop's own layout, typing keys taken from
// KeyboardEvent.key. Free of the browser so that it is tested natively.
#pragma once

#include <optional>
#include <string_view>

#include "host/display/key_table.h"
#include "pc/key_stroke.h"

namespace host {

// The USB key position (the window's scan code) of a KeyboardEvent.code name,
// 0 for a name the table does not know.
int usb_key_of_code(std::string_view code);

// The BIOS key of a browser key press, or nullopt when the BIOS reports
// nothing for it. With system_layout, a typing key (and a key the US
// keyboard lacks) gives the character of key_text, the layout's own
// character (one code point of code page 862), on the physical key's scan
// code; mods.alt is then the left Alt only (the right one types characters).
std::optional<pc::KeyStroke> browser_keystroke(std::string_view code, std::string_view key_text,
                                               const KeyMods& mods, bool system_layout);

}  // namespace host
