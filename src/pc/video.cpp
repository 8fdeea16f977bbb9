// The CGA adapter and the BIOS video services on top of it. Everything the
// program can reach ends in the 16 KB of video memory or in the few bytes of
// adapter and BIOS state kept in the Machine record.
#include "pc/video.h"

#include <algorithm>

#include "pc/machine.h"

namespace pc {

namespace {

constexpr std::uint32_t kColourSegmentBase = 0xB8000;  // linear address of segment 0xB800
constexpr std::uint32_t kColourWindowEnd = 0xC0000;    // the adapter answers up to here
constexpr std::uint32_t kMonoSegmentBase = 0xB0000;

// The byte the BIOS writes to the mode-control port for each mode.
std::uint8_t mode_control_of(std::uint8_t mode) {
  switch (mode) {
    case 0:
      return 0x2C;  // 40 x 25, colour burst off
    case 1:
      return 0x28;  // 40 x 25 colour
    case 2:
      return 0x2D;  // 80 x 25, colour burst off
    case 4:
      return 0x0A;  // 320 x 200 four colours
    case 5:
      return 0x0E;  // 320 x 200, colour burst off
    case 6:
      return 0x1E;  // 640 x 200 two colours
    default:
      return 0x29;  // 80 x 25 colour (3, and 7 on this colour adapter)
  }
}

// Columns as the BIOS keeps them at 0040:004A: the graphics modes count
// character cells of 8 pixels.
std::uint8_t bios_columns(std::uint8_t mode) {
  return (mode == 0 || mode == 1 || mode == 4 || mode == 5) ? 40 : 80;
}

std::uint16_t regen_bytes(std::uint8_t mode) {
  if (is_graphics_mode(mode)) return 0x4000;
  return bios_columns(mode) == 40 ? 0x0800 : 0x1000;
}

}  // namespace

std::uint8_t video_read(std::uint32_t offset) {
  return offset < kVideoBytes ? machine().video[offset] : 0;
}

void video_write(std::uint32_t offset, std::uint8_t value) {
  if (offset < kVideoBytes) machine().video[offset] = value;
}

// The adapter decodes the 32 KB from B800:0000 and repeats its 16 KB in the
// upper half, as a real CGA does. There is no memory at all at B000 (that is
// where a monochrome adapter would sit): writes vanish, reads float high.
void far_write(std::uint16_t segment, std::uint32_t offset, std::uint8_t value) {
  std::uint64_t linear = (static_cast<std::uint64_t>(segment) << 4) + offset;
  if (linear >= kColourSegmentBase && linear < kColourWindowEnd)
    video_write(static_cast<std::uint32_t>(linear - kColourSegmentBase) & (kVideoBytes - 1), value);
}

std::uint8_t far_read(std::uint16_t segment, std::uint32_t offset) {
  std::uint64_t linear = (static_cast<std::uint64_t>(segment) << 4) + offset;
  if (linear >= kColourSegmentBase && linear < kColourWindowEnd)
    return video_read(static_cast<std::uint32_t>(linear - kColourSegmentBase) & (kVideoBytes - 1));
  if (linear >= kMonoSegmentBase && linear < kColourSegmentBase) return 0xFF;
  return 0;
}

// Setting a mode clears the screen as the BIOS does it: blanks in attribute
// 7 for the text modes, all pixels 0 for the graphics modes. The BIOS also
// loads its default colour select (palette set 1 with intensity, and white
// foreground for the two-colour mode) and the mode-control byte of the mode.
// Like the BIOS, a mode set also puts back the standard cursor (scan lines
// 6 to 7 of the cell, 11 to 12 on the monochrome adapter): a program that hid
// the cursor hides it again after each mode change. The BIOS also clears the
// cursor position, so the cursor stands in the top-left cell; the console's
// window is the console's own and stays as it was.
void bios_set_mode(std::uint8_t mode) {
  Machine& m = machine();
  m.video_mode = mode;
  if (is_graphics_mode(mode)) {
    m.video.fill(0);
  } else {
    for (std::size_t i = 0; i + 1 < kVideoBytes; i += 2) {
      m.video[i] = ' ';
      m.video[i + 1] = 0x07;
    }
  }
  m.mode_control = mode_control_of(mode);
  m.colour_select = mode == 6 ? 0x3F : 0x30;
  m.cursor_start = mode == 7 ? 11 : 6;
  m.cursor_end = mode == 7 ? 12 : 7;
  m.cursor_column = 1;
  m.cursor_row = 1;
}

std::uint8_t bios_get_mode() {
  return machine().video_mode;
}

void bios_set_cursor_shape(std::uint8_t start, std::uint8_t end) {
  machine().cursor_start = start;
  machine().cursor_end = end;
}

void bios_colour_select(std::uint8_t bh, std::uint8_t bl) {
  Machine& m = machine();
  if (bh == 0) {
    m.colour_select = static_cast<std::uint8_t>((m.colour_select & 0x20) | (bl & 0x1F));
  } else if (bh == 1) {
    m.colour_select = static_cast<std::uint8_t>((m.colour_select & 0xDF) | ((bl & 1) << 5));
  }
}

std::uint16_t bios_equipment() {
  return machine().equipment;
}

std::uint8_t bios_data_byte(std::uint16_t offset) {
  const Machine& m = machine();
  switch (offset) {
    case 0x10:
      return static_cast<std::uint8_t>(m.equipment & 0xFF);
    case 0x11:
      return static_cast<std::uint8_t>(m.equipment >> 8);
    case 0x49:
      return m.video_mode;
    case 0x4A:
      return bios_columns(m.video_mode);
    case 0x4B:
      return 0;
    case 0x4C:
      return static_cast<std::uint8_t>(regen_bytes(m.video_mode) & 0xFF);
    case 0x4D:
      return static_cast<std::uint8_t>(regen_bytes(m.video_mode) >> 8);
    case 0x50:
      return static_cast<std::uint8_t>(std::clamp(m.cursor_column - 1, 0, 255));
    case 0x51:
      return static_cast<std::uint8_t>(std::clamp(m.cursor_row - 1, 0, 255));
    case 0x60:
      return m.cursor_end;
    case 0x61:
      return m.cursor_start;
    case 0x63:
      return 0xD4;  // CRT controller at port 0x3D4
    case 0x64:
      return 0x03;
    case 0x65:
      return m.mode_control;
    case 0x66:
      return m.colour_select;
    default:
      return 0;
  }
}

void port_out(std::uint16_t port, std::uint8_t value) {
  Machine& m = machine();
  if (port == 0x3D8) {
    m.mode_control = value;
    auto& log = m.mode_control_writes;
    if (m.mode_control_write_count == log.size()) {
      std::rotate(log.begin(), log.begin() + 1, log.end());
      log.back() = value;
    } else {
      log[m.mode_control_write_count++] = value;
    }
  }
  if (port == 0x3D9) m.colour_select = value;
}

// The status port: bit 0 (horizontal retrace or display off) changes on every
// read and bit 3 (vertical retrace) every second read, so a wait for either
// bit to be set or to be clear ends after at most four reads.
std::uint8_t port_in(std::uint16_t port) {
  Machine& m = machine();
  if (port == 0x3DA) {
    std::uint32_t n = m.status_reads++;
    return static_cast<std::uint8_t>(((n & 1) ? 0x01 : 0x00) | ((n & 2) ? 0x08 : 0x00));
  }
  return 0xFF;  // the other adapter ports are write-only
}

void put_pixel(int x, int y, std::uint8_t value) {
  if (x < 0 || x >= 320 || y < 0 || y >= 200) return;
  std::uint32_t offset = pixel_offset(x, y);
  int shift = 6 - 2 * (x % 4);
  std::uint8_t b = video_read(offset);
  b = static_cast<std::uint8_t>((b & ~(3 << shift)) | ((value & 3) << shift));
  video_write(offset, b);
}

std::uint8_t get_pixel(int x, int y) {
  if (x < 0 || x >= 320 || y < 0 || y >= 200) return 0;
  int shift = 6 - 2 * (x % 4);
  return static_cast<std::uint8_t>((video_read(pixel_offset(x, y)) >> shift) & 3);
}

int text_columns(std::uint8_t mode) {
  return (mode == 0 || mode == 1) ? 40 : 80;
}

bool is_graphics_mode(std::uint8_t mode) {
  return mode >= 4 && mode <= 6;
}

}  // namespace pc
