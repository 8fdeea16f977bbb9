// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures for the mode-4 screen: PNG files in and out, the choice of a CGA
// palette for a picture, and the video-memory layout of its pixels.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/screen_image.h"
#include "host/display/render.h"

namespace tools {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The sixteen colours of the CGA display, as the player shows them.
Rgb cga_colour(int colour);

struct RgbImage {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // row by row
};

// The most pixels a PNG may have: far more than any photo a teacher fits to
// the screen, far less than the memory of a small machine.
inline constexpr std::uint64_t kLargestPngPixels = 40'000'000;

// Reads a PNG (any colour type; transparency is laid over black); one of
// more than kLargestPngPixels is refused before its pixels are read.
bool read_png(const std::vector<std::uint8_t>& file, RgbImage& image, std::string& error);
// The size a PNG says it has, read from its header alone (nothing decoded),
// so that a picture of the wrong size is refused before its pixels cost
// anything.
struct PngSize {
  int width = 0, height = 0;
};
bool read_png_size(const std::vector<std::uint8_t>& file, PngSize& size, std::string& error);
// A PNG file starts with its signature.
bool looks_like_png(const std::vector<std::uint8_t>& bytes);

// The colours of mode 4: palette set 0 or 1, intensity, background 0..15.
struct CgaPalette {
  int set = 1;
  bool intensity = true;
  int background = 0;
  std::array<int, 4> colours() const;  // CGA colour of pixel values 0..3
  std::uint8_t colour_select() const;  // the value the screen-image header gives
  friend bool operator==(const CgaPalette&, const CgaPalette&) = default;
};

// Parts of the palette that are given; the others are chosen.
struct PaletteChoice {
  std::optional<int> set;
  std::optional<bool> intensity;
  std::optional<int> background;
};

struct Mode4Picture {
  CgaPalette palette;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};  // values 0..3
};

// The palette that shows the picture best (the least error of nearest
// colours), never one whose background repeats one of its other colours when
// an equally good one exists; then each pixel its nearest colour, or with
// dithering an error-diffused one. Pixels already showing a colour of the
// palette keep it. Pictures of fewer than 200 rows leave the rest at 0.
Mode4Picture convert_picture(const RgbImage& image, const PaletteChoice& choice, bool dither);

// Video memory (16,384 bytes, the two row banks) and screen-image header of a picture, and back.
std::vector<std::uint8_t> picture_video(const Mode4Picture& picture);
gfx::ScreenImageHeader picture_header(const CgaPalette& palette);
CgaPalette header_palette(const gfx::ScreenImageHeader& header);
Mode4Picture picture_from_video(const gfx::ScreenImageHeader& header,
                                const std::vector<std::uint8_t>& video);
// The screen of an image (any video mode) as the player's display shows it.
host::Frame render_screen_image(const gfx::ScreenImageHeader& header,
                                const std::vector<std::uint8_t>& video);

// The whole screen-image file of a picture.
std::vector<std::uint8_t> picture_file(const Mode4Picture& picture);

// What kind of picture file the bytes begin as, by their signature: "PNG",
// "JPEG", "GIF", "BMP", "TIFF", "WebP", "PDF"; empty when none of these.
std::string picture_file_kind(const std::vector<std::uint8_t>& bytes);

// Whether the bytes are a screen image the player shows: its header names a
// video mode of the CGA (0 to 6) and its data expands within the screen.
bool is_screen_image(const std::vector<std::uint8_t>& bytes, gfx::ScreenImageHeader& header,
                     std::vector<std::uint8_t>& video);

// A picture of another size scaled (nearest neighbour) to fit width x height
// as the monitor shows the CGA's pixels (taller than wide, 4:3 for the whole
// screen), centred, the rest black.
RgbImage fit_picture(const RgbImage& image, int width, int height);

// The colours of a picture that the palette does not show, each with the
// palette value its pixels took and how many pixels it has; most pixels
// first. Pixels in a colour of the palette are not counted.
struct MergedColour {
  Rgb from;
  int to = 0;  // pixel value 0..3 (for a dithered picture: the most frequent)
  long pixels = 0;
};
std::vector<MergedColour> merged_colours(const RgbImage& image, const Mode4Picture& picture);

// The name of a CGA colour 0..15 in the user's language.
std::string cga_colour_name(int colour);

}  // namespace tools
