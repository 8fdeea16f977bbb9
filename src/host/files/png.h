// SPDX-License-Identifier: GPL-3.0-or-later
// Writing pictures as PNG: a frame to a file, or pixels of any size to the
// bytes of a PNG file (the one encoder of the program and the tool).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/display/render.h"

namespace host {

enum class PngShape {
  kNative,   // one file pixel per screen pixel (320 x 200 or 640 x 200)
  kDisplay,  // scaled to the 4:3 shape of the monitor, 640 x 480
};

// Pixels to encode: each 32-bit value holds 0xRRGGBB (its top byte is not
// read, as in a frame or a Cairo RGB24 surface), rows stride values apart.
struct PngPixels {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  std::size_t stride = 0;
};

enum class PngCompression {
  kSmall,  // libpng's defaults: the smallest file
  kFast,   // one cheap filter, quick compression: for large pages of flat colours
};

// The bytes of an RGB PNG file of the pixels; empty when they cannot be encoded.
std::vector<std::uint8_t> png_bytes(const PngPixels& image,
                                    PngCompression compression = PngCompression::kSmall);

// Writes frame to file; false with a message in error when it cannot.
bool write_png(const std::filesystem::path& file, const Frame& frame, std::string& error,
               PngShape shape = PngShape::kNative);

// Renders the display (text shown, cursor on) and writes it.
bool write_snapshot(const std::filesystem::path& file, const pc::Display& d, std::string& error,
                    PngShape shape = PngShape::kNative);

}  // namespace host
