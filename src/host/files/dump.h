// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON screen dump: the display state, the screen read back as text, the
// cursor, the bells and the virtual clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "pc/display.h"
#include "pc/pointer.h"

namespace host {

// "HH:MM:SS.mmm" of a time of day in milliseconds.
std::string format_clock(std::uint32_t ms);
std::string base64_encode(const std::uint8_t* data, std::size_t size);

// The character code shown by an 8 x 8 cell of the graphics screen (column
// and row 0-based): the code whose glyph's set pixels are exactly the cell's
// nonzero pixels, 32 for an empty cell, -1 for a cell that shows no glyph.
int graphics_cell_code(const pc::Display& d, int column, int row);

// Screen row (0-based) as UTF-8: the cells' characters in text modes, the
// cells read back against the font in graphics modes ("?" for no glyph).
std::string screen_row_text(const pc::Display& d, int row);

struct DumpExtras {
  std::uint32_t beeps = 0;
  std::uint32_t clock_ms = 0;
  std::string activity;                    // what the program names as shown (UTF-8)
  std::optional<pc::ScreenPoint> pointer;  // where the host's pointer is, if on the screen
};
nlohmann::json screen_dump(const pc::Display& d, const DumpExtras& extras);

// Writes the dump, pretty-printed; false with a message when it cannot.
bool write_dump(const std::filesystem::path& file, const nlohmann::json& dump, std::string& error);

}  // namespace host
