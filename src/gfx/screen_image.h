// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-image files: a run-length-coded copy of video memory with the video
// mode and colours that go with it (title screens, splash, slides).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc/text.h"

namespace gfx {

// The program's own screen images, beside the catalogue: the title screen's
// picture and the splash screen's (the game library names them too).
inline constexpr char kTitleFileName[] = "Vorur.slg";
inline constexpr char kSplashFileName[] = "Vorur.slb";

struct ScreenImageHeader {
  std::uint16_t video_mode = 4;
  std::uint16_t palette_code = 0;  // bit 0 intensity, bit 1 palette set
  std::uint16_t background = 0;    // low byte: background colour
  std::uint16_t background_bits = 0;
  std::uint16_t reserved = 0;
};
inline constexpr std::size_t kScreenImageHeaderBytes = 10;

// The colours a header asks of the BIOS, which the loader sets: the palette
// set (its low bit counts) and the background (bits 0 to 3 the colour, bit
// 4 intensity: the low palette bit, or the header's own).
struct ScreenImageColours {
  std::uint8_t palette_set = 0;
  std::uint8_t background = 0;
};
constexpr ScreenImageColours screen_image_colours(const ScreenImageHeader& h) {
  const auto palette = static_cast<std::uint8_t>(h.palette_code & 0xFF);
  auto background = static_cast<std::uint8_t>((h.background & 0xFF) | (h.background_bits & 0xFF));
  if ((palette & 1) != 0) background = static_cast<std::uint8_t>(background | 0x10);
  return {static_cast<std::uint8_t>(palette >> 1), background};
}
// The colour-select register those BIOS calls leave: palette set in bit 5,
// intensity and background in bits 0 to 4.
constexpr std::uint8_t screen_image_colour_select(const ScreenImageHeader& h) {
  const ScreenImageColours c = screen_image_colours(h);
  return static_cast<std::uint8_t>(((c.palette_set & 1) << 5) | (c.background & 0x1F));
}
// The loader reads a file whole into one block of at most this many bytes.
inline constexpr std::size_t kLargestScreenImageBytes = 65535;

// Reads the named file whole and shows it; ok is false when it could not be
// opened or read (or is too short for its header, or larger than
// kLargestScreenImageBytes).
void load_screen_image(const pc::Text& name, bool& ok);
// Shows a file's bytes: mode, colours, then the run-length code into video
// memory. Stops at the end item, at the end of the data or at 16 KB.
void show_screen_image(std::span<const std::uint8_t> image);

// The writing side, for the tools and the tests: a file's bytes from a header
// and the video memory bytes to store (an even count; runs are coded as the
// loader reads them).
std::vector<std::uint8_t> encode_screen_image(const ScreenImageHeader& header,
                                              std::span<const std::uint8_t> video);
// The reading side without a screen: header and expanded bytes (at most 16 KB).
// False when the file is too short for its header, or when its code runs out
// before the end item without filling the 16 KB (damaged data; video then
// holds what was expanded).
bool decode_screen_image(std::span<const std::uint8_t> file, ScreenImageHeader& header,
                         std::vector<std::uint8_t>& video);

}  // namespace gfx
