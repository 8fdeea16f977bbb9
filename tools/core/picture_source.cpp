// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_source.h"

#include "library/game_rules.h"
#include "messages.h"
#include "play/board_geometry.h"

namespace tools {

std::optional<std::vector<std::uint8_t>> picture_source_file(const FileSystem& files,
                                                             const PictureSource& p, bool slide,
                                                             Diagnostics& d) {
  if (!p.image.empty()) {
    std::string error;
    auto bytes = files.read(p.image, error, gfx::kLargestScreenImageBytes);
    if (!bytes) {
      d.error(p.where, error);
      return std::nullopt;
    }
    gfx::ScreenImageHeader h;
    std::vector<std::uint8_t> video;
    // The size test comes first, so a file of an impossible length never reaches the decoder.
    if (!library::screen_image_size_fits(bytes->size()) ||
        !gfx::decode_screen_image(*bytes, h, video)) {
      d.error(p.where,
              {tr_later("{1} is not a screen-image file the player can read"), {p.image.string()}});
      return std::nullopt;
    }
    if (slide && h.video_mode != 4) {
      d.error(p.where, {tr_later("{1} is not a mode-4 (320 x 200, four colours) picture; a slide "
                                 "must be one"),
                        {p.image.string()}});
      return std::nullopt;
    }
    // The file's own bytes go back unchanged; h and video served only for the checks.
    return bytes;
  }
  RgbImage img;
  std::string error;
  const auto bytes = files.read(p.png, error);
  if (!bytes) {
    d.error(p.where, error);
    return std::nullopt;
  }
  const std::string kind = picture_file_kind(*bytes);
  if (kind != "PNG") {
    d.error(p.where, kind.empty()
                         ? fill(tr("{1} is not a PNG picture"), {p.png.string()})
                         : fill(tr("{1} is a {2} file, not a PNG picture: save it as PNG first"),
                                {p.png.string(), kind}));
    return std::nullopt;
  }
  PngSize size;
  // The size is read ahead of the pixels, so a picture of the wrong size is refused before it is
  // decoded.
  if (!read_png_size(*bytes, size, error)) {
    d.error(p.where, p.png.string() + ": " + error);
    return std::nullopt;
  }
  // A slide may be only the board: five rows of squares.
  const int slide_height = play::kBoardBottomEdge;
  // A 320 x 180 PNG passes as a slide but not as another picture; 320 x 200 passes as either.
  const bool size_ok = size.width == kScreenWidth &&
                       (size.height == kScreenHeight || (slide && size.height == slide_height));
  if (!size_ok && !p.fit) {
    d.error(p.where,
            fill(slide ? tr("{1} is {2} x {3} pixels; it must be 320 x 200 or 320 x 180, or fit = "
                            "true scales and pads it")
                       : tr("{1} is {2} x {3} pixels; it must be 320 x 200, or fit = true scales "
                            "and pads it"),
                 {p.png.string(), std::to_string(size.width), std::to_string(size.height)}));
    return std::nullopt;
  }
  if (!read_png(*bytes, img, error)) {
    d.error(p.where, p.png.string() + ": " + error);
    return std::nullopt;
  }
  // Reached with a wrong size only when p.fit is set. A fitted slide becomes 180 rows high, not
  // 200.
  if (!size_ok) img = fit_picture(img, kScreenWidth, slide ? slide_height : kScreenHeight);
  return picture_file(convert_picture(img, p.palette, p.dither));
}

}  // namespace tools
