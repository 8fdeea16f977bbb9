/*
 * Produces the bytes of a screen-image file for one picture, either from a ready screen image or
 * from a PNG that is converted. A fault is reported to the diagnostics at the picture's own place
 * and gives no value. The slide flag narrows the first way to mode 4 and widens the second to
 * pictures 180 rows high.
 */
#include "picture_source.h"

#include "files.h"
#include "library/game_rules.h"
#include "messages.h"

namespace tools {

std::optional<std::vector<std::uint8_t>> picture_source_file(const PictureSource& p, bool slide,
                                                             Diagnostics& d) {
  // A screen image wins over a PNG when both are given; the palette and dither settings then have
  // no effect.
  if (!p.image.empty()) {
    auto bytes = read_file(p.image);
    if (!bytes) {
      d.error(p.where, "cannot read the screen image " + p.image.string());
      return std::nullopt;
    }
    gfx::ScreenImageHeader h;
    std::vector<std::uint8_t> video;
    if (!library::screen_image_size_fits(bytes->size()) ||
        !gfx::decode_screen_image(*bytes, h, video)) {
      d.error(p.where, p.image.string() + " is not a screen-image file the player can read");
      return std::nullopt;
    }
    if (slide && h.video_mode != 4) {
      d.error(p.where, p.image.string() +
                           " is not a mode-4 (320 x 200, four colours) picture; a "
                           "slide must be one");
      return std::nullopt;
    }
    // The header and video bytes were decoded as a test; the file goes back byte for byte.
    return bytes;
  }
  RgbImage img;
  std::string error;
  if (!read_png(p.png, img, error)) {
    d.error(p.where, p.png.string() + ": " + error);
    return std::nullopt;
  }
  const bool size_ok =
      img.width == kScreenWidth && (img.height == kScreenHeight || (slide && img.height == 180));
  if (!size_ok) {
    d.error(p.where, p.png.string() + " is " + std::to_string(img.width) + " x " +
                         std::to_string(img.height) + " pixels; it must be 320 x 200" +
                         (slide ? " or 320 x 180" : ""));
    return std::nullopt;
  }
  return picture_file(convert_picture(img, p.palette, p.dither));
}

}  // namespace tools
