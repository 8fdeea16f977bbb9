// SPDX-License-Identifier: GPL-3.0-or-later
// The CGA adapter and the BIOS video services on top of it. Everything the
// program can reach ends in the 16 KB of video memory or in the few bytes of
// adapter and BIOS state kept in the Machine record.
#include "pc/video.h"

#include <algorithm>
#include <array>

#include "pc/machine.h"

namespace pc {

namespace {

constexpr std::uint32_t kColourSegmentBase = kColourSegment * 16u;  // linear address
constexpr std::uint32_t kColourWindowEnd = 0xC0000;  // the adapter answers up to here
constexpr std::uint32_t kMonoSegmentBase = kMonoSegment * 16u;
constexpr std::int64_t kVideoEnd = static_cast<std::int64_t>(kVideoBytes);

// The part [first, last) of a run of count bytes from offset that lies in
// video memory; empty when none does.
struct Clipped {
  std::int64_t first = 0, last = 0;
  std::int64_t skipped = 0;  // bytes of the run before first
};
Clipped clip(std::int64_t offset, std::int64_t count) {
  Clipped c;
  if (count <= 0 || offset >= kVideoEnd || offset <= -count) return c;
  c.first = std::max<std::int64_t>(offset, 0);
  c.last = std::min<std::int64_t>(offset + count, kVideoEnd);
  c.skipped = c.first - offset;
  return c;
}

}  // namespace

std::uint8_t video_read(std::uint32_t offset) {
  return offset < kVideoBytes ? machine().video[offset] : 0;
}

void video_write(std::uint32_t offset, std::uint8_t value) {
  if (offset < kVideoBytes) machine().video[offset] = value;
}

void video_write_masked(std::int64_t offset, std::uint8_t mask, std::uint8_t bits) {
  if (offset < 0 || offset >= kVideoEnd) return;
  std::uint8_t& b = machine().video[static_cast<std::size_t>(offset)];
  b = static_cast<std::uint8_t>((b & ~mask) | (bits & mask));
}

void video_fill(std::int64_t offset, std::int64_t count, std::uint8_t value) {
  Clipped c = clip(offset, count);
  auto* base = machine().video.data();
  std::fill(base + c.first, base + c.last, value);
}

void video_write_span(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  Clipped c = clip(offset, static_cast<std::int64_t>(bytes.size()));
  if (c.last <= c.first) return;
  std::copy_n(bytes.begin() + c.skipped, c.last - c.first, machine().video.begin() + c.first);
}

void video_read_span(std::int64_t offset, std::span<std::uint8_t> bytes) {
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  Clipped c = clip(offset, static_cast<std::int64_t>(bytes.size()));
  if (c.last <= c.first) return;
  std::copy_n(machine().video.begin() + c.first, c.last - c.first, bytes.begin() + c.skipped);
}

std::span<const std::uint8_t, kVideoBytes> video_memory() {
  return machine().video;
}

// The adapter decodes the 32 KB from B800:0000 and repeats its 16 KB in the
// upper half, as a real CGA does. There is no memory at all at B000 (that is
// where a monochrome adapter would sit): writes vanish, reads float high.
void far_write(std::uint16_t segment, std::uint32_t offset, std::uint8_t value) {
  std::uint64_t linear = (static_cast<std::uint64_t>(segment) << 4) + offset;
  if (linear >= kColourSegmentBase && linear < kColourWindowEnd)
    video_write(static_cast<std::uint32_t>(linear - kColourSegmentBase) & (kVideoBytes - 1), value);
}

void far_write_span(std::uint16_t segment, std::uint32_t offset,
                    std::span<const std::uint8_t> bytes) {
  const std::uint64_t linear = (static_cast<std::uint64_t>(segment) << 4) + offset;
  if (linear >= kColourSegmentBase && linear + bytes.size() <= kColourSegmentBase + kVideoBytes) {
    video_write_span(static_cast<std::int64_t>(linear - kColourSegmentBase), bytes);
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i)
    far_write(segment, offset + static_cast<std::uint32_t>(i), bytes[i]);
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
    // Blanks in grey on black, copied whole.
    static const std::array<std::uint8_t, kVideoBytes> blank_text = [] {
      std::array<std::uint8_t, kVideoBytes> v{};
      for (std::size_t i = 0; i + 1 < kVideoBytes; i += 2) {
        v[i] = ' ';
        v[i + 1] = 0x07;
      }
      return v;
    }();
    m.video = blank_text;
  }
  m.mode_control = video_mode(mode).mode_control;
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
  if (bh == kSetBackground) {
    m.colour_select = static_cast<std::uint8_t>((m.colour_select & 0x20) | (bl & 0x1F));
  } else if (bh == kSetPaletteSet) {
    m.colour_select = static_cast<std::uint8_t>((m.colour_select & 0xDF) | ((bl & 1) << 5));
  }
}

std::uint16_t bios_equipment() {
  return machine().equipment;
}

std::uint8_t bios_data_byte(std::uint16_t offset) {
  const Machine& m = machine();
  switch (offset) {
    case kBdaEquipment:
      return static_cast<std::uint8_t>(m.equipment & 0xFF);
    case kBdaEquipment + 1:
      return static_cast<std::uint8_t>(m.equipment >> 8);
    case kBdaVideoMode:
      return m.video_mode;
    case kBdaColumns:
      return static_cast<std::uint8_t>(video_mode(m.video_mode).columns);
    case kBdaColumns + 1:
      return 0;
    case kBdaRegenBytes:
      return static_cast<std::uint8_t>(video_mode(m.video_mode).regen_bytes & 0xFF);
    case kBdaRegenBytes + 1:
      return static_cast<std::uint8_t>(video_mode(m.video_mode).regen_bytes >> 8);
    case kBdaCursorColumn:
      return static_cast<std::uint8_t>(std::clamp(m.cursor_column - 1, 0, 255));
    case kBdaCursorRow:
      return static_cast<std::uint8_t>(std::clamp(m.cursor_row - 1, 0, 255));
    case kBdaCursorEnd:
      return m.cursor_end;
    case kBdaCursorStart:
      return m.cursor_start;
    case kBdaCrtcPort:  // the CRT controller at port 0x3D4
      return 0xD4;
    case kBdaCrtcPort + 1:
      return 0x03;
    case kBdaModeControl:
      return m.mode_control;
    case kBdaColourSelect:
      return m.colour_select;
    default:
      return 0;
  }
}

namespace {

// What read number n of the status port gives: bit 0 on every second read,
// bit 3 on two reads of every four.
constexpr std::uint32_t kStatusPeriod = 4;
constexpr std::uint8_t status_of_read(std::uint32_t n) {
  return static_cast<std::uint8_t>(((n & 1) ? kStatusHorizontalRetrace : 0) |
                                   ((n & 2) ? kStatusVerticalRetrace : 0));
}

}  // namespace

void port_out(std::uint16_t port, std::uint8_t value) {
  Machine& m = machine();
  if (port == kModeControlPort) {
    m.mode_control = value;
    auto& log = m.mode_control_writes;
    if (m.mode_control_write_count == log.size()) {
      std::rotate(log.begin(), log.begin() + 1, log.end());
      log.back() = value;
    } else {
      log[m.mode_control_write_count++] = value;
    }
  }
  if (port == kColourSelectPort) m.colour_select = value;
}

// The status port: bit 0 (horizontal retrace or display off) changes on every
// read and bit 3 (vertical retrace) every second read, so a wait for either
// bit to be set or to be clear ends after at most four reads.
std::uint8_t port_in(std::uint16_t port) {
  Machine& m = machine();
  if (port == kStatusPort) return status_of_read(m.status_reads++);
  return 0xFF;  // the other adapter ports are write-only
}

namespace {

// Reads the status port (counted in `reads_done`) until one of the bits of
// mask is set or all are clear, at most kMaxStatusReads times.
void wait_status_bits(std::uint32_t& reads_done, std::uint8_t mask, StatusWait until) {
  const bool set = until == StatusWait::kUntilSet;
  for (int reads = 0; reads < kMaxStatusReads; ++reads)
    if (((status_of_read(reads_done++) & mask) != 0) == set) return;
}

}  // namespace

void wait_status(std::uint8_t mask, StatusWait until) {
  wait_status_bits(machine().status_reads, mask, until);
}

void wait_snow_free(int times) {
  std::uint32_t& reads_done = machine().status_reads;
  auto one_wait = [&reads_done] {
    if (status_of_read(reads_done++) & kStatusVerticalRetrace) return;
    wait_status_bits(reads_done, kStatusHorizontalRetrace, StatusWait::kUntilClear);
    wait_status_bits(reads_done, kStatusHorizontalRetrace | kStatusVerticalRetrace,
                     StatusWait::kUntilSet);
  };
  // The status repeats every four reads, and a wait that starts at a read
  // number divisible by four takes exactly four (nothing, the horizontal
  // retrace, the vertical one, both): the waits after the first few are
  // counted rather than made one read at a time.
  for (; times > 0 && reads_done % kStatusPeriod != 0; --times) one_wait();
  if (times > 0) reads_done += kStatusPeriod * static_cast<std::uint32_t>(times);
}

void put_pixel(int x, int y, std::uint8_t value) {
  if (x < 0 || x >= kMode4Width || y < 0 || y >= kGraphicsLines) return;
  int shift = pixel_shift(x);
  video_write_masked(pixel_offset(x, y), static_cast<std::uint8_t>(3 << shift),
                     static_cast<std::uint8_t>((value & 3) << shift));
}

std::uint8_t get_pixel(int x, int y) {
  if (x < 0 || x >= kMode4Width || y < 0 || y >= kGraphicsLines) return 0;
  return static_cast<std::uint8_t>((video_read(pixel_offset(x, y)) >> pixel_shift(x)) & 3);
}

int text_columns(std::uint8_t mode) {
  const VideoMode v = video_mode(mode);
  return v.graphics() ? 80 : v.columns;
}

bool is_graphics_mode(std::uint8_t mode) {
  return video_mode(mode).graphics();
}

}  // namespace pc
