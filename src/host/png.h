// Writing a frame as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "host/render.h"

namespace host {

enum class PngShape {
  kNative,   // one file pixel per screen pixel (320 x 200 or 640 x 200)
  kDisplay,  // scaled to the 4:3 shape of the monitor, 640 x 480
};

// Writes frame to file; false with a message in error when it cannot.
bool write_png(const std::filesystem::path& file, const Frame& frame, std::string& error,
               PngShape shape = PngShape::kNative);

// Renders the display (text shown, cursor on) and writes it.
bool write_snapshot(const std::filesystem::path& file, const pc::Display& d, std::string& error,
                    PngShape shape = PngShape::kNative);

}  // namespace host
