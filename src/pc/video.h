// CGA video memory, ports and the BIOS video services and data bytes.
#pragma once

#include <cstdint>

namespace pc {

// Video memory, 16,384 bytes at segment 0xB800. Reads outside it give 0,
// writes outside it are dropped: nothing is ever written beyond the 16 KB.
std::uint8_t video_read(std::uint32_t offset);
void video_write(std::uint32_t offset, std::uint8_t value);
// A far write as the program does it: segment 0xB800 is video memory; the
// monochrome segment 0xB000 has no memory on this colour adapter.
void far_write(std::uint16_t segment, std::uint32_t offset, std::uint8_t value);
std::uint8_t far_read(std::uint16_t segment, std::uint32_t offset);

// INT 10h.
void bios_set_mode(std::uint8_t mode);  // 00h: sets the mode, clears video memory
std::uint8_t bios_get_mode();           // 0Fh
void bios_set_cursor_shape(std::uint8_t start, std::uint8_t end);  // 01h (CH, CL)
void bios_colour_select(std::uint8_t bh, std::uint8_t bl);         // 0Bh
// INT 11h.
std::uint16_t bios_equipment();
// BIOS data area 0040:offset (0x10 equipment, 0x49 mode, 0x4A columns,
// 0x65 mode control, 0x66 colour select).
std::uint8_t bios_data_byte(std::uint16_t offset);

// I/O ports: 0x3D8 mode control (write), 0x3D9 colour select (write),
// 0x3DA status (read: bit 0 horizontal retrace or display off, bit 3 vertical
// retrace; both change from read to read, so every wait on them ends).
void port_out(std::uint16_t port, std::uint8_t value);
std::uint8_t port_in(std::uint16_t port);

// Mode 4 pixel access (x 0..319, y 0..199, value 0..3); outside: no effect / 0.
void put_pixel(int x, int y, std::uint8_t value);
std::uint8_t get_pixel(int x, int y);
// Byte offset of pixel (x, y) in mode 4.
constexpr std::uint32_t pixel_offset(int x, int y) {
  return 0x2000u * static_cast<std::uint32_t>(y % 2) + 80u * static_cast<std::uint32_t>(y / 2) +
         static_cast<std::uint32_t>(x / 4);
}

// Columns of a text mode: 40 for modes 0 and 1, 80 otherwise.
int text_columns(std::uint8_t mode);
bool is_graphics_mode(std::uint8_t mode);  // 4, 5, 6

}  // namespace pc
