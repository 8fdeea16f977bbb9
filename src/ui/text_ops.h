// SPDX-License-Identifier: GPL-3.0-or-later
// Text operations for the Hebrew screen-order convention, and the integer
// text conversion used for command-line arguments and colour digits.
#pragma once

#include <cstdint>

#include "pc/text.h"

namespace ui {

pc::Text upper_text(const pc::Text& s);
pc::Text trim_char(const pc::Text& s, std::uint8_t c);
pc::Text reverse_text(const pc::Text& s);
// Which side of a text the padding goes.
enum class PadSide { kLeft, kRight };
pc::Text pad_text(std::uint8_t c, int width, PadSide side, const pc::Text& s);

// Leading blanks, then an optional sign and decimal digits, or "$" and hex
// digits, to the end. Returns false for anything else; value is the low 16 bits.
bool text_to_int(const pc::Text& s, std::int16_t& value);

}  // namespace ui
