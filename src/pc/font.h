// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated PC's 8x8 character set for all 256 codes of code page 862: the
// glyphs the BIOS draws in graphics mode and the text modes show.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// Row 0 is the top row; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

extern const std::array<Glyph, 256> kRomFont;

}  // namespace pc
