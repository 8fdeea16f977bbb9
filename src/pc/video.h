// SPDX-License-Identifier: GPL-3.0-or-later
// CGA video memory, ports and the BIOS video services and data bytes.
#pragma once

#include <cstdint>
#include <span>

#include "pc/cga.h"

namespace pc {

// Video memory, 16,384 bytes at segment 0xB800. Reads outside it give 0,
// writes outside it are dropped: nothing is ever written beyond the 16 KB.
std::uint8_t video_read(std::uint32_t offset);
void video_write(std::uint32_t offset, std::uint8_t value);

// Video memory in bulk, for drawing a byte, a run of a line or a block at a
// time. Offsets are signed so that a caller's arithmetic may run before or
// past the memory: the part of a call that lies outside the 16 KB is dropped
// (writes) or reads as 0.
// The bits of `mask` in the byte at offset become those of `bits`.
void video_write_masked(std::int64_t offset, std::uint8_t mask, std::uint8_t bits);
void video_fill(std::int64_t offset, std::int64_t count, std::uint8_t value);
void video_write_span(std::int64_t offset, std::span<const std::uint8_t> bytes);
void video_read_span(std::int64_t offset, std::span<std::uint8_t> bytes);
// All of video memory, read only (renderers and dumps).
std::span<const std::uint8_t, kVideoBytes> video_memory();
// A far write as the program does it: segment 0xB800 is video memory; the
// monochrome segment 0xB000 has no memory on this colour adapter.
void far_write(std::uint16_t segment, std::uint32_t offset, std::uint8_t value);
std::uint8_t far_read(std::uint16_t segment, std::uint32_t offset);
// Bytes written from segment:offset on, each as far_write would.
void far_write_span(std::uint16_t segment, std::uint32_t offset,
                    std::span<const std::uint8_t> bytes);

// INT 10h.
void bios_set_mode(std::uint8_t mode);  // 00h: sets the mode, clears video memory
std::uint8_t bios_get_mode();           // 0Fh
void bios_set_cursor_shape(std::uint8_t start, std::uint8_t end);  // 01h (CH, CL)
// 0Bh: BH says what BL sets (any other BH does nothing).
enum ColourSelectCall : std::uint8_t {
  kSetBackground = 0,  // BL: the background (border) colour and the intensity bit
  kSetPaletteSet = 1,  // BL bit 0: palette set 1 (cyan, magenta, white)
};
void bios_colour_select(std::uint8_t bh, std::uint8_t bl);
// INT 11h.
std::uint16_t bios_equipment();
// The bytes of the BIOS data area (0040:offset) that the video services keep.
enum BiosDataOffset : std::uint16_t {
  kBdaEquipment = 0x10,  // two bytes, low first
  kBdaVideoMode = 0x49,
  kBdaColumns = 0x4A,       // two bytes, low first
  kBdaRegenBytes = 0x4C,    // two bytes, low first
  kBdaCursorColumn = 0x50,  // of page 0, 0-based
  kBdaCursorRow = 0x51,
  kBdaCursorEnd = 0x60,
  kBdaCursorStart = 0x61,
  kBdaCrtcPort = 0x63,  // two bytes, low first
  kBdaModeControl = 0x65,
  kBdaColourSelect = 0x66,
};
// A byte of the BIOS data area; 0 for any the video services do not keep.
std::uint8_t bios_data_byte(std::uint16_t offset);

// I/O ports: 0x3D8 mode control (write), 0x3D9 colour select (write),
// 0x3DA status (read: bit 0 horizontal retrace or display off, bit 3 vertical
// retrace; both change from read to read, so every wait on them ends).
void port_out(std::uint16_t port, std::uint8_t value);
std::uint8_t port_in(std::uint16_t port);
// Reads the status port until one of the bits of `mask` is set (kUntilSet) or
// all of them are clear (kUntilClear), as a program waits for a retrace. A
// status port that never changed could not hang it: the wait gives up after
// kMaxStatusReads reads.
inline constexpr int kMaxStatusReads = 100000;
enum class StatusWait { kUntilClear, kUntilSet };
void wait_status(std::uint8_t mask, StatusWait until);
// The moment a text write shows no snow, `times` over (once a cell): at once
// during a vertical retrace; otherwise a horizontal retrace in progress is
// let end, and the write waits for the start of the next one.
void wait_snow_free(int times = 1);

// Mode 4 pixel access (x 0..319, y 0..199, value 0..3); outside: no effect / 0.
void put_pixel(int x, int y, std::uint8_t value);
std::uint8_t get_pixel(int x, int y);

// The row stride of a text screen in cells: 40 for modes 0 and 1, 80 otherwise
// (the graphics modes too, where a text screen has no meaning).
int text_columns(std::uint8_t mode);
bool is_graphics_mode(std::uint8_t mode);  // 4, 5, 6

}  // namespace pc
