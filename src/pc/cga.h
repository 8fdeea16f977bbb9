// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of the IBM Color Graphics Adapter in one place: its memory and
// where it sits, its ports and their bits, its video modes, its sixteen
// colours and the interleaved layout of the graphics screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// Video memory: 16 KB at segment 0xB800. A monochrome adapter would sit at
// 0xB000; this colour adapter has no memory there.
inline constexpr std::size_t kVideoBytes = 16384;
inline constexpr std::uint16_t kColourSegment = 0xB800;
inline constexpr std::uint16_t kMonoSegment = 0xB000;

// I/O ports.
inline constexpr std::uint16_t kModeControlPort = 0x3D8;   // write only
inline constexpr std::uint16_t kColourSelectPort = 0x3D9;  // write only
inline constexpr std::uint16_t kStatusPort = 0x3DA;        // read only

// Bits of the mode-control register (port 0x3D8).
inline constexpr std::uint8_t kModeText80 = 0x01;          // 80-column text
inline constexpr std::uint8_t kModeGraphics = 0x02;        // 320 x 200 graphics
inline constexpr std::uint8_t kModeColourBurstOff = 0x04;  // black and white (mode 5's palette)
inline constexpr std::uint8_t kModeVideoEnable = 0x08;     // clear: the display is off
inline constexpr std::uint8_t kModeHighResolution = 0x10;  // 640 x 200 graphics
inline constexpr std::uint8_t kModeBlink = 0x20;           // attribute bit 7 blinks

// Bits of the status register (port 0x3DA).
inline constexpr std::uint8_t kStatusHorizontalRetrace = 0x01;  // or display off
inline constexpr std::uint8_t kStatusVerticalRetrace = 0x08;

// Bits of the colour-select register (port 0x3D9).
inline constexpr std::uint8_t kColourSelectBackground = 0x0F;  // border, mode 4 background
inline constexpr std::uint8_t kColourSelectIntensity = 0x10;
inline constexpr std::uint8_t kColourSelectPalette1 = 0x20;  // cyan, magenta, white

// Text attribute: foreground in the low nibble, background in the high one,
// bit 7 blink (or bright background with blinking off).
inline constexpr std::uint8_t kAttrBlink = 0x80;

// The cursor-shape start register: bit 5 hides the cursor, bits 0-4 are scan lines.
inline constexpr std::uint8_t kCursorOff = 0x20;
inline constexpr std::uint8_t kCursorLineMask = 0x1F;

// The sixteen colours of the RGBI monitor.
enum Colour : int {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// The colours as the monitor shows them, 0x00RRGGBB. Brown is the monitor's
// own: dark yellow with its green halved.
inline constexpr std::array<std::uint32_t, 16> kColourRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The numbers of the BIOS modes the program sets.
enum VideoModeNumber : std::uint8_t {
  kVideoModeText40 = 1,    // 40 x 25 colour text
  kVideoModeText80 = 3,    // 80 x 25 colour text
  kVideoModeGraphics = 4,  // 320 x 200, four colours
  kVideoModeMonoText = 7,  // a monochrome adapter's text; 80 x 25 text here
};

// What kind of picture a mode shows.
enum class ModeKind : std::uint8_t {
  kText,        // character cells with attributes
  kFourColour,  // 320 x 200, 2 bits a pixel (modes 4 and 5)
  kTwoColour,   // 640 x 200, 1 bit a pixel (mode 6)
};

// A BIOS video mode as the adapter shows it.
struct VideoMode {
  std::uint8_t number = 3;
  ModeKind kind = ModeKind::kText;
  int columns = 80;  // character columns (BIOS 0040:004A); graphics count 8-pixel cells
  int rows = 25;
  int bits_per_pixel = 0;              // graphics modes
  int width = 640, height = 200;       // the picture in pixels (text: 8 x 8 cells)
  std::uint16_t regen_bytes = 0x1000;  // BIOS 0040:004C
  std::uint8_t mode_control = 0x29;    // what the BIOS writes to port 0x3D8
  bool graphics() const { return kind != ModeKind::kText; }
};

// The BIOS modes 0 to 6; mode 7 and any other number behave on this colour
// adapter as 80 x 25 colour text.
constexpr VideoMode video_mode(std::uint8_t number) {
  constexpr int kText40 = 40, kText80 = 80;
  switch (number) {
    case 0:
      return {0, ModeKind::kText, kText40, 25, 0, 320, 200, 0x0800, 0x2C};
    case 1:
      return {1, ModeKind::kText, kText40, 25, 0, 320, 200, 0x0800, 0x28};
    case 2:
      return {2, ModeKind::kText, kText80, 25, 0, 640, 200, 0x1000, 0x2D};
    case 4:
      return {4, ModeKind::kFourColour, kText40, 25, 2, 320, 200, 0x4000, 0x0A};
    case 5:
      return {5, ModeKind::kFourColour, kText40, 25, 2, 320, 200, 0x4000, 0x0E};
    case 6:
      return {6, ModeKind::kTwoColour, kText80, 25, 1, 640, 200, 0x4000, 0x1E};
    default:
      return {number, ModeKind::kText, kText80, 25, 0, 640, 200, 0x1000, 0x29};
  }
}

// The graphics screen: 200 lines of 80 bytes, the even lines from offset 0,
// the odd ones from 0x2000.
inline constexpr int kGraphicsLines = 200;
inline constexpr int kGraphicsLineBytes = 80;
inline constexpr std::uint32_t kOddLineBank = 0x2000;
// Mode 4: 320 pixels a line, four to a byte, the leftmost in the two high bits.
inline constexpr int kMode4Width = 320;
inline constexpr int kPixelsPerByte = 4;

// Byte offset of the start of graphics line y (0..199).
constexpr std::uint32_t line_offset(int y) {
  return kOddLineBank * static_cast<std::uint32_t>(y % 2) +
         static_cast<std::uint32_t>(kGraphicsLineBytes) * static_cast<std::uint32_t>(y / 2);
}
// Byte offset of mode-4 pixel (x, y), x 0..319, y 0..199.
constexpr std::uint32_t pixel_offset(int x, int y) {
  return line_offset(y) + static_cast<std::uint32_t>(x / kPixelsPerByte);
}
// Shift of mode-4 pixel x's two bits within its byte.
constexpr int pixel_shift(int x) {
  return 6 - 2 * (x % kPixelsPerByte);
}

}  // namespace pc
