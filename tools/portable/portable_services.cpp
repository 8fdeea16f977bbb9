// SPDX-License-Identifier: GPL-3.0-or-later
#include "portable_services.h"

#include <fribidi.h>
#include <png.h>

#include <cstring>

#include "host/files/png.h"

namespace tools {

namespace {

class FriBidi final : public BidiService {
 public:
  // Fills order from the leftmost place to the rightmost: each entry holds the index of the
  // character shown there and whether it runs right to left. Two Hebrew letters followed by "12"
  // have levels 1, 1, 2, 2 and give the indexes 2, 3, 1, 0. False means that no levels could be
  // worked out, and order is then empty.
  bool right_to_left_line(const std::u32string& text, std::vector<Place>& order) const override {
    order.clear();
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    if (n == 0) return true;
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiStrIndex> map(text.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // The base direction is set, not detected, so a line that begins with Latin letters is still
    // laid out from the right.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0)
      return false;
    // FriBidi permutes the map it is given, so the map must start as 0, 1, 2 and so on to end up
    // holding text indexes.
    for (FriBidiStrIndex i = 0; i < n; ++i) map[static_cast<std::size_t>(i)] = i;
    // Where the line cannot be reordered, the plain right-to-left order.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction, levels.data(),
                             nullptr, map.data()) == 0) {
      // Three characters give 2, 1, 0.
      for (FriBidiStrIndex i = 0; i < n; ++i) map[static_cast<std::size_t>(i)] = n - 1 - i;
    }
    for (FriBidiStrIndex v = 0; v < n; ++v) {
      const auto at = static_cast<std::size_t>(map[static_cast<std::size_t>(v)]);
      // Odd embedding levels run right to left, even ones left to right.
      order.push_back({at, (levels[at] & 1) != 0});
    }
    return true;
  }
  std::optional<char32_t> mirror(char32_t c) const override {
    FriBidiChar m = 0;
    if (fribidi_get_mirror_char(c, &m)) return m;
    return std::nullopt;
  }
};

class LibPng final : public PngService {
 public:
  std::optional<Size> size(const std::vector<std::uint8_t>& file,
                           std::string& error) const override {
    png_image png;
    // Reading the header is enough for the size. As the read is not finished, the image must be
    // freed here.
    if (!begin(file, png, error)) return std::nullopt;
    const Size s{png.width, png.height};
    png_image_free(&png);
    return s;
  }
  bool decode(const std::vector<std::uint8_t>& file, RgbPixels& out,
              std::string& error) const override {
    png_image png;
    if (!begin(file, png, error)) return false;
    // Must be set before the buffer is sized, as PNG_IMAGE_SIZE depends on it: three bytes a
    // pixel, so 320 x 200 needs 192000.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(png));
    // The format has no alpha channel, so transparent parts are laid over this colour.
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&png, &black, buffer.data(), 0, nullptr)) {
      error = std::string("cannot read the PNG: ") + png.message;
      png_image_free(&png);
      return false;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    // Handed over after a full read; a failed one leaves out untouched.
    out.rgb = std::move(buffer);
    return true;
  }
  std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height,
                                   std::size_t stride) const override {
    return host::png_bytes({pixels, width, height, stride});
  }

 private:
  // libpng needs the structure zeroed and its version set before the call. It keeps a pointer to
  // the file's bytes, so they must stay in place until the read is finished or freed.
  static bool begin(const std::vector<std::uint8_t>& file, png_image& png, std::string& error) {
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
      error = std::string("cannot read the PNG: ") + png.message;
      return false;
    }
    return true;
  }
};

}  // namespace

const BidiService& fribidi_bidi() {
  // Built at the first call and kept to the end of the program, so callers may hold the reference.
  static const FriBidi service;
  return service;
}

const PngService& libpng_pictures() {
  static const LibPng service;
  return service;
}

}  // namespace tools
