// vorur-make picture: PNG to mode-4 screen image and back.
#include <cstdio>

#include "commands.h"
#include "files.h"
#include "host/png.h"
#include "library/game_rules.h"
#include "library_writer.h"

namespace tools {

// The bytes of the input choose the direction, not an option: a PNG becomes a screen image, and
// anything else must decode as a screen image and becomes a PNG. The palette and dither options
// act in the first direction alone.
int run_picture(const PictureOptions& o) {
  auto bytes = read_file(o.in);
  if (!bytes) {
    std::fprintf(stderr, "error: cannot read %s\n", o.in.c_str());
    return kStatusInputFaults;
  }
  std::string error;
  // The bytes serve here to tell the kind of file; read_png gets the path, not these bytes.
  if (looks_like_png(*bytes)) {
    RgbImage img;
    if (!read_png(o.in, img, error)) {
      std::fprintf(stderr, "error: %s: %s\n", o.in.c_str(), error.c_str());
      return kStatusInputFaults;
    }
    // Nothing is scaled or cropped to fit: a picture of 320 x 190 or 640 x 400 is refused.
    if (img.width != kScreenWidth || (img.height != kScreenHeight && img.height != 180)) {
      std::fprintf(stderr,
                   "error: %s is %d x %d pixels; it must be 320 x 200 (or 320 x 180 for a slide)\n",
                   o.in.c_str(), img.width, img.height);
      return kStatusInputFaults;
    }
    const Mode4Picture pic = convert_picture(img, o.palette, o.dither);
    if (!write_whole_file(o.out, picture_file(pic), error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return kStatusInputFaults;
    }
    std::printf("%s: palette %d, intensity %s, background %d\n", o.out.c_str(), pic.palette.set,
                pic.palette.intensity ? "on" : "off", pic.palette.background);
    return kStatusDone;
  }
  gfx::ScreenImageHeader h;
  std::vector<std::uint8_t> video;
  // The size test stands first, so a file of an unfitting length is turned away before the decoder
  // runs.
  if (!library::screen_image_size_fits(bytes->size()) ||
      !gfx::decode_screen_image(*bytes, h, video)) {
    std::fprintf(stderr, "error: %s is neither a PNG nor a screen-image file\n", o.in.c_str());
    return kStatusInputFaults;
  }
  // Decoding can succeed for another video mode, so the mode is tested apart, and the message can
  // name it.
  if (h.video_mode != 4) {
    std::fprintf(stderr, "error: %s is a screen image of video mode %d, not a mode-4 picture\n",
                 o.in.c_str(), h.video_mode);
    return kStatusInputFaults;
  }
  const host::Frame frame = render_screen_image(h, video);
  if (!write_whole_file(
          o.out,
          [&](const std::filesystem::path& temp, std::string& e) {
            return host::write_png(temp, frame, e);
          },
          error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return kStatusInputFaults;
  }
  return kStatusDone;
}

}  // namespace tools
