/*
 * Turns the state of a pc::Machine into a JSON document and writes it to a file. screen_dump
 * stores the raw video memory as base64 and also reads it as 25 rows of text. In the text modes
 * the character codes come straight from video memory; in the graphics modes each 8 x 8 cell is
 * packed into a 64-bit key and looked up among the shapes of the ROM font. That lookup table is
 * built on first use and shared by later calls. write_dump reports a failure through its result
 * and the error string.
 */
#include "host/dump.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "pc/cp862.h"
#include "pc/font.h"
#include "pc/video.h"

namespace host {

namespace {

constexpr int kRows = 25;

std::uint64_t glyph_bits(const pc::Glyph& g) {
  std::uint64_t bits = 0;
  // The first row ends up in the highest byte. graphics_cell_code packs screen cells in the same
  // order, and the two must agree or no cell would be found.
  for (std::uint8_t row : g) bits = (bits << 8) | row;
  return bits;
}

// Cell bitmaps to character codes. Where several codes share one shape the
// printable ones win: 33..126, then 128..255, then the IBM symbols.
const std::unordered_map<std::uint64_t, std::uint8_t>& glyph_table() {
  static const auto table = [] {
    std::unordered_map<std::uint64_t, std::uint8_t> t;
    auto add = [&](int from, int to) {
      for (int c = from; c <= to; ++c)
        t.emplace(glyph_bits(pc::kRomFont[static_cast<std::size_t>(c)]),
                  static_cast<std::uint8_t>(c));
    };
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
  return mode == 4 || mode == 5 || mode == 6;
}

int cell_columns(std::uint8_t mode) {
  if (mode == 4 || mode == 5) return 40;
  return pc::text_columns(mode);
}

std::uint8_t video_at(const pc::Machine& m, std::uint32_t offset) {
  // An offset beyond video memory reads as 0 instead of running past the array.
  return offset < pc::kVideoBytes ? m.video[offset] : 0;
}

std::uint8_t cell_row_bits(const pc::Machine& m, int column, int y) {
  // Even lines start at offset 0 and odd ones at 0x2000, 80 bytes a line: y = 3 gives 0x2000 + 80
  // = 0x2050.
  std::uint32_t line =
      0x2000u * static_cast<std::uint32_t>(y % 2) + 80u * static_cast<std::uint32_t>(y / 2);
  // At one bit a pixel, the byte is already the cell's row.
  if (m.video_mode == 6) return video_at(m, line + static_cast<std::uint32_t>(column));
  // Two bytes of four 2-bit pixels; a pixel counts when it is nonzero.
  std::uint32_t offset = line + 2u * static_cast<std::uint32_t>(column);
  std::uint16_t word =
      static_cast<std::uint16_t>((video_at(m, offset) << 8) | video_at(m, offset + 1));
  std::uint8_t bits = 0;
  // The leftmost pixel is the top pair of bits and becomes bit 7: the word 0x4003 gives 0x81.
  for (int i = 0; i < 8; ++i)
    if ((word >> (14 - 2 * i)) & 3) bits = static_cast<std::uint8_t>(bits | (0x80 >> i));
  return bits;
}

}  // namespace

std::string format_clock(std::uint32_t ms) {
  // Wrapping at a day keeps the hours to two digits, so the twelve characters fit the buffer:
  // 3,661,005 gives 01:01:01.005.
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
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    // Missing bytes of the last group stay zero and their places are padded: the single byte 0x41
    // gives "QQ==".
    std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16;
    if (i + 1 < size) n |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (i + 2 < size) n |= data[i + 2];
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back(i + 2 < size ? kAlphabet[n & 63] : '=');
  }
  return out;
}

int graphics_cell_code(const pc::Machine& m, int column, int row) {
  std::uint64_t bits = 0;
  for (int y = 0; y < 8; ++y) bits = (bits << 8) | cell_row_bits(m, column, row * 8 + y);
  // The table has no entry for an empty cell, so a blank is answered here as a space.
  if (bits == 0) return 32;
  const auto& table = glyph_table();
  auto it = table.find(bits);
  return it == table.end() ? -1 : it->second;
}

std::string screen_row_text(const pc::Machine& m, int row) {
  std::string s;
  int columns = cell_columns(m.video_mode);
  for (int col = 0; col < columns; ++col) {
    int code = 0;
    if (is_graphics(m.video_mode)) {
      code = graphics_cell_code(m, col, row);
    } else {
      // A cell is a character byte followed by its attribute byte: in 80 columns, row 1, column 2
      // is at (80 + 2) * 2 = 164.
      code = video_at(m, static_cast<std::uint32_t>((row * columns + col) * 2));
    }
    if (code < 0) {
      s += '?';
    } else if (code == 0 || code == 32) {
      s += ' ';
    } else {
      s += pc::cp862_to_utf8(static_cast<std::uint8_t>(code));
    }
  }
  return s;
}

nlohmann::json screen_dump(const pc::Machine& m, const DumpExtras& extras) {
  nlohmann::json d;
  d["mode"] = m.video_mode;
  d["colour_select"] = m.colour_select;
  d["mode_control"] = m.mode_control;
  d["video"] = base64_encode(m.video.data(), m.video.size());
  nlohmann::json text = nlohmann::json::array();
  for (int row = 0; row < kRows; ++row) text.push_back(screen_row_text(m, row));
  d["text"] = text;
  // Stays an empty array in the graphics modes, so the key is present in either case.
  nlohmann::json attrs = nlohmann::json::array();
  if (!is_graphics(m.video_mode)) {
    static constexpr char kHex[] = "0123456789abcdef";
    int columns = cell_columns(m.video_mode);
    for (int row = 0; row < kRows; ++row) {
      std::string line;
      for (int col = 0; col < columns; ++col) {
        std::uint8_t a = video_at(m, static_cast<std::uint32_t>((row * columns + col) * 2 + 1));
        line += kHex[a >> 4];
        line += kHex[a & 15];
      }
      attrs.push_back(line);
    }
  }
  d["attrs"] = attrs;
  // The hardware cursor shows only in the text modes and when its shape is on.
  bool visible = !is_graphics(m.video_mode) && (m.cursor_start & 0x20) == 0;
  d["cursor"] = {{"column", m.cursor_column}, {"row", m.cursor_row}, {"visible", visible}};
  d["beeps"] = extras.beeps;
  d["clock"] = format_clock(extras.clock_ms);
  d["activity"] = extras.activity;
  return d;
}

bool write_dump(const std::filesystem::path& file, const nlohmann::json& dump, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  // With the replace handler, invalid UTF-8 in a string is written as a replacement character; the
  // default handler would throw.
  out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Pushes buffered data out before the stream is tested, since an error first met in the
  // destructor would go unreported.
  out.flush();
  if (!out) {
    error = "error writing " + file.string();
    return false;
  }
  return true;
}

}  // namespace host
