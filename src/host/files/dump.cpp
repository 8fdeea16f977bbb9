// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/files/dump.h"

#include <array>
#include <cstdio>
#include <unordered_map>

#include "host/files/output_path.h"
#include "pc/cga.h"
#include "pc/cp862.h"
#include "pc/font.h"

namespace host {

namespace {

constexpr int kRows = 25;

// Packs a glyph into one integer so that shapes can be compared and hashed as a whole. The byte
// order, first row highest, has to match the packing in graphics_cell_code.
std::uint64_t glyph_bits(const pc::Glyph& g) {
  std::uint64_t bits = 0;
  for (std::uint8_t row : g) bits = (bits << 8) | row;
  return bits;
}

// Cell bitmaps to character codes. Where several codes share one shape the
// printable ones win: 33..126, then 128..255, then the IBM symbols.
const std::unordered_map<std::uint64_t, std::uint8_t>& glyph_table() {
  // Built once, on the first call, and only read afterwards.
  static const auto table = [] {
    std::unordered_map<std::uint64_t, std::uint8_t> t;
    auto add = [&](int from, int to) {
      for (int c = from; c <= to; ++c)
        t.emplace(glyph_bits(pc::kRomFont[static_cast<std::size_t>(c)]),
                  static_cast<std::uint8_t>(c));
    };
    // The first code added for a shape keeps it, because emplace does not overwrite. Reordering
    // these calls would change which character a shared shape is read as.
    add(33, 126);
    add(128, 255);
    add(1, 31);
    add(127, 127);
    t.erase(0);  // an empty cell is a blank, whatever code draws it
    return t;
  }();
  return table;
}

bool is_graphics(std::uint8_t mode) {
  return pc::video_mode(mode).graphics();
}

// Character cells a row: the BIOS's columns (40 in modes 4 and 5, 80 in mode 6).
int cell_columns(std::uint8_t mode) {
  return pc::video_mode(mode).columns;
}

// Offsets are worked out from row and column without a check against the memory's size; one that
// falls outside reads as 0.
std::uint8_t video_at(const pc::Display& d, std::uint32_t offset) {
  return offset < pc::kVideoBytes ? d.video[offset] : 0;
}

std::uint8_t cell_row_bits(const pc::Display& d, int column, int y) {
  const std::uint32_t line = pc::line_offset(y);
  // In the two-colour mode a byte holds eight pixels, one bit each, and needs no conversion.
  if (pc::video_mode(d.mode).kind == pc::ModeKind::kTwoColour)
    return video_at(d, line + static_cast<std::uint32_t>(column));
  // Two bytes of four 2-bit pixels; a pixel counts when it is nonzero.
  std::uint32_t offset = line + 2u * static_cast<std::uint32_t>(column);
  // The byte at the lower address holds the left four pixels, so it goes into the high half of the
  // word.
  std::uint16_t word =
      static_cast<std::uint16_t>((video_at(d, offset) << 8) | video_at(d, offset + 1));
  std::uint8_t bits = 0;
  // Squeezes each pair of bits to one, left to right, so colour is lost and only the shape is left
  // to match: 0xC001 gives 0x81.
  for (int i = 0; i < 8; ++i)
    if ((word >> (14 - 2 * i)) & 3) bits = static_cast<std::uint8_t>(bits | (0x80 >> i));
  return bits;
}

}  // namespace

std::string format_clock(std::uint32_t ms) {
  // The time of day starts again at midnight: 86,400,000 prints as 00:00:00.000.
  ms %= 86'400'000u;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u.%03u", ms / 3'600'000u, ms / 60'000u % 60u,
                ms / 1000u % 60u, ms % 1000u);
  return buf;
}

std::string base64_encode(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for every three bytes begun: 4 bytes need (4 + 2) / 3 * 4 = 8.
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16;
    if (i + 1 < size) n |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (i + 2 < size) n |= data[i + 2];
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    // With two bytes left, three characters carry data and one "=" follows; with one byte left,
    // two and two.
    out.push_back(i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back(i + 2 < size ? kAlphabet[n & 63] : '=');
  }
  return out;
}

// Gives the character code whose font shape equals the cell exactly, 32 for an empty cell and -1
// when no shape matches. One stray pixel is enough for -1.
int graphics_cell_code(const pc::Display& d, int column, int row) {
  std::uint64_t bits = 0;
  for (int y = 0; y < 8; ++y) bits = (bits << 8) | cell_row_bits(d, column, row * 8 + y);
  if (bits == 0) return 32;
  const auto& table = glyph_table();
  auto it = table.find(bits);
  return it == table.end() ? -1 : it->second;
}

std::string screen_row_text(const pc::Display& d, int row) {
  std::string s;
  int columns = cell_columns(d.mode);
  for (int col = 0; col < columns; ++col) {
    int code = 0;
    if (is_graphics(d.mode)) {
      code = graphics_cell_code(d, col, row);
    } else {
      // Characters lie at even offsets and attributes at the odd ones after them; screen_dump
      // reads the attributes with the same formula plus 1.
      code = video_at(d, static_cast<std::uint32_t>((row * columns + col) * 2));
    }
    if (code < 0) {
      // A cell with no matching shape still takes one place, so the characters after it keep their
      // columns.
      s += '?';
    } else if (code == 0 || code == 32) {
      s += ' ';
    } else {
      // Codes from 128 up take several bytes in UTF-8, so a byte position in the string is not a
      // column number.
      s += pc::cp862_to_utf8(static_cast<std::uint8_t>(code));
    }
  }
  return s;
}

nlohmann::json screen_dump(const pc::Display& d, const DumpExtras& extras) {
  nlohmann::json out;
  out["mode"] = d.mode;
  out["colour_select"] = d.colour_select;
  out["mode_control"] = d.mode_control;
  // The whole of video memory is kept, so the exact picture survives even where the text rows show
  // "?".
  out["video"] = base64_encode(d.video.data(), d.video.size());
  nlohmann::json text = nlohmann::json::array();
  for (int row = 0; row < kRows; ++row) text.push_back(screen_row_text(d, row));
  out["text"] = text;
  nlohmann::json attrs = nlohmann::json::array();
  if (!is_graphics(d.mode)) {
    static constexpr char kHex[] = "0123456789abcdef";
    int columns = cell_columns(d.mode);
    for (int row = 0; row < kRows; ++row) {
      std::string line;
      for (int col = 0; col < columns; ++col) {
        std::uint8_t a = video_at(d, static_cast<std::uint32_t>((row * columns + col) * 2 + 1));
        // Two hex digits a cell, high half first: 0x1F becomes "1f", and column n starts at
        // character 2n.
        line += kHex[a >> 4];
        line += kHex[a & 15];
      }
      attrs.push_back(line);
    }
  }
  out["attrs"] = attrs;
  // The hardware cursor shows only in the text modes and when its shape is on.
  bool visible = !is_graphics(d.mode) && (d.cursor_start & 0x20) == 0;
  out["cursor"] = {{"column", d.cursor_column}, {"row", d.cursor_row}, {"visible", visible}};
  // Where the host's pointer is; it is never drawn into the picture.
  out["pointer"] = extras.pointer
                       ? nlohmann::json{{"x", extras.pointer->x}, {"y", extras.pointer->y}}
                       : nlohmann::json(nullptr);
  out["beeps"] = extras.beeps;
  out["clock"] = format_clock(extras.clock_ms);
  out["activity"] = extras.activity;
  return out;
}

bool write_dump(const std::filesystem::path& file, const nlohmann::json& dump, std::string& error) {
  // The error string is handed on to open_output_file, and a null result ends the write here.
  std::FILE* out = open_output_file(file, error);
  if (out == nullptr) return false;
  // Invalid UTF-8 is replaced instead of making dump throw. The text is complete before any byte
  // is written.
  const std::string text =
      dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose stands first so that the file is closed even after a short write. It also flushes the
  // buffer, so its result can reveal an error that fwrite did not see.
  if (std::fclose(out) != 0 || !written) {
    error = "error writing " + file.string();
    return false;
  }
  return true;
}

}  // namespace host
