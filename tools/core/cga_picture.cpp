// SPDX-License-Identifier: GPL-3.0-or-later
#include "cga_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "library/game_rules.h"
#include "messages.h"
#include "pc/cga.h"
#include "pc/display.h"
#include "services.h"

namespace tools {

// Converts RGB pictures to four-colour CGA mode 4 and back to forms that can be stored, shown or
// reported. A PNG is decoded to an RgbImage, which fit_picture can scale to a given size;
// convert_picture then picks a palette and gives each pixel a value from 0 to 3. picture_file
// packs that result into video memory behind a header, while is_screen_image and
// picture_from_video go the other way. Palettes are turned into colours through the colour-select
// value, so conversion and reporting match against the same four colours.
Rgb cga_colour(int colour) {
  const std::uint32_t v = pc::kColourRgb[static_cast<std::size_t>(colour & 15)];
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

namespace {

// Squared distance, weighted as the eye weighs the channels. Sums of them
// are 64-bit everywhere (a long is 32 bits in WebAssembly).
std::int64_t distance(int r, int g, int b, const Rgb& c) {
  const std::int64_t dr = r - c.r, dg = g - c.g, db = b - c.b;
  // A difference of 10 costs 400 in green, 300 in red and 200 in blue.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int nearest(int r, int g, int b, const std::array<Rgb, 4>& colours) {
  int best = 0;
  std::int64_t best_d = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < 4; ++i) {
    const std::int64_t d = distance(r, g, b, colours[static_cast<std::size_t>(i)]);
    // Strictly less, so of two equally near colours the lower pixel value wins.
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

std::array<Rgb, 4> rgb_of(const CgaPalette& p) {
  std::array<Rgb, 4> out{};
  const auto c = p.colours();
  for (std::size_t i = 0; i < 4; ++i) out[i] = cga_colour(c[i]);
  return out;
}

// Packs a colour as 0xRRGGBB, to count equal colours together and to order them; convert_picture
// and merged_colours unpack it with the same shifts.
std::uint32_t key(const Rgb& c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

}  // namespace

// The set and the intensity are single bits, and the background is masked to its own bits so that
// it cannot spill into them.
std::uint8_t CgaPalette::colour_select() const {
  return static_cast<std::uint8_t>((set ? pc::kColourSelectPalette1 : 0) |
                                   (intensity ? pc::kColourSelectIntensity : 0) |
                                   (background & pc::kColourSelectBackground));
}

// Indexed by pixel value. The colours come from the register values of mode 4, not from a table of
// their own here.
std::array<int, 4> CgaPalette::colours() const {
  const auto c = host::mode4_colours(colour_select(), pc::video_mode(4).mode_control);
  return {c[0], c[1], c[2], c[3]};
}

bool looks_like_png(const std::vector<std::uint8_t>& bytes) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The length is tested first, so a file shorter than the signature is never read past its end.
  return bytes.size() >= 8 && std::memcmp(bytes.data(), sig, 8) == 0;
}

bool read_png_size(const std::vector<std::uint8_t>& file, PngSize& size, std::string& error) {
  const auto header = png_service().size(file, error);
  if (!header) return false;
  // The header's sizes are unsigned 32-bit; one too large for an int is capped rather than turned
  // negative.
  size.width =
      static_cast<int>(std::min<std::uint32_t>(header->width, std::numeric_limits<int>::max()));
  size.height =
      static_cast<int>(std::min<std::uint32_t>(header->height, std::numeric_limits<int>::max()));
  return true;
}

bool read_png(const std::vector<std::uint8_t>& file, RgbImage& image, std::string& error) {
  const PngService& png = png_service();
  const auto size = png.size(file, error);
  if (!size) return false;
  // A few hundred kilobytes of PNG may say it is of any size: the size is
  // checked before its pixels are given any memory.
  if (static_cast<std::uint64_t>(size->width) * size->height > kLargestPngPixels) {
    error = fill(tr("the picture is {1} x {2} pixels, more than the {3} pixels the tool converts "
                    "at most"),
                 {std::to_string(size->width), std::to_string(size->height),
                  std::to_string(kLargestPngPixels)});
    return false;
  }
  RgbPixels pixels;
  if (!png.decode(file, pixels, error)) return false;
  image.width = pixels.width;
  image.height = pixels.height;
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  // The decoder gives three bytes a pixel, so pixel 2 comes from bytes 6, 7 and 8.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = {pixels.rgb[3 * i], pixels.rgb[3 * i + 1], pixels.rgb[3 * i + 2]};
  return true;
}

// Chooses the palette first, by total colour error, then maps the pixels to it. Only the top left
// part that fits the screen is used; a larger picture is cropped, not scaled.
Mode4Picture convert_picture(const RgbImage& image, const PaletteChoice& choice, bool dither) {
  const int height = std::min(image.height, kScreenHeight);
  const int width = std::min(image.width, kScreenWidth);
  // Counting equal colours first means each palette is costed once per distinct colour, not once
  // per pixel. With nothing fixed by the choice there are 2 x 2 x 16 = 64 palettes to try.
  std::unordered_map<std::uint32_t, std::int64_t> histogram;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ++histogram[key(image.pixels[static_cast<std::size_t>(y * image.width + x)])];

  Mode4Picture out;
  std::int64_t best_cost = std::numeric_limits<std::int64_t>::max();
  bool best_clash = true;
  // The order matters for ties: an equally good palette tried later does not replace an earlier
  // one, except to get rid of a clash.
  for (int set : {1, 0}) {
    if (choice.set && *choice.set != set) continue;
    for (bool intensity : {true, false}) {
      if (choice.intensity && *choice.intensity != intensity) continue;
      for (int bg = 0; bg < 16; ++bg) {
        if (choice.background && *choice.background != bg) continue;
        CgaPalette p{set, intensity, bg};
        const auto colours = rgb_of(p);
        std::int64_t cost = 0;
        for (const auto& [k, count] : histogram) {
          const int r = static_cast<int>(k >> 16), g = static_cast<int>((k >> 8) & 0xFF),
                    b = static_cast<int>(k & 0xFF);
          std::int64_t d = std::numeric_limits<std::int64_t>::max();
          for (const auto& c : colours) d = std::min(d, distance(r, g, b, c));
          // Each colour costs its distance to the nearest palette colour times its pixel count.
          // Dithering is not considered here.
          cost += d * count;
        }
        const auto c = p.colours();
        // A background equal to one of the other three leaves only three different colours, or
        // fewer.
        const bool clash = c[0] == c[1] || c[0] == c[2] || c[0] == c[3];
        // At equal cost a palette without a clash replaces one with a clash, never the reverse.
        if (cost < best_cost || (cost == best_cost && best_clash && !clash)) {
          best_cost = cost;
          best_clash = clash;
          out.palette = p;
        }
      }
    }
  }

  const auto colours = rgb_of(out.palette);
  // The pixel value that shows exactly this colour, or -1 when the palette lacks it.
  auto exact = [&](const Rgb& c) {
    for (int i = 0; i < 4; ++i)
      if (colours[static_cast<std::size_t>(i)] == c) return i;
    return -1;
  };
  if (!dither) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Rgb& c = image.pixels[static_cast<std::size_t>(y * image.width + x)];
        // The rows differ in length: the source steps by image.width, the result by kScreenWidth.
        // Pixels beyond a smaller picture keep the value they start with.
        out.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
            static_cast<std::uint8_t>(nearest(c.r, c.g, c.b, colours));
      }
    return out;
  }
  // Floyd-Steinberg error diffusion; a pixel that already shows a palette
  // colour keeps it and neither takes nor spreads error.
  std::vector<std::array<float, 3>> err(static_cast<std::size_t>(width * height), {0, 0, 0});
  // The error rows are as wide as the cropped picture, so they step by width rather than by either
  // picture's own row length.
  auto at = [&](int x, int y) -> std::array<float, 3>& {
    return err[static_cast<std::size_t>(y * width + x)];
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb& c = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      auto& px = out.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
      const int e = exact(c);
      if (e >= 0) {
        px = static_cast<std::uint8_t>(e);
        continue;
      }
      const auto& a = at(x, y);
      // Clamping keeps piled-up error from asking for a colour outside 0 to 255, and the error
      // passed on is measured from the clamped value.
      const float want[3] = {std::clamp(c.r + a[0], 0.f, 255.f), std::clamp(c.g + a[1], 0.f, 255.f),
                             std::clamp(c.b + a[2], 0.f, 255.f)};
      const int v =
          nearest(static_cast<int>(std::lround(want[0])), static_cast<int>(std::lround(want[1])),
                  static_cast<int>(std::lround(want[2])), colours);
      px = static_cast<std::uint8_t>(v);
      const Rgb& got = colours[static_cast<std::size_t>(v)];
      const float diff[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
      auto spread = [&](int dx, int dy, float w) {
        const int nx = x + dx, ny = y + dy;
        // Shares that fall outside the cropped area are dropped. ny needs no lower test, since dy
        // is 0 or 1.
        if (nx < 0 || nx >= width || ny >= height) return;
        auto& t = at(nx, ny);
        for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(i)] += diff[i] * w;
      };
      // The shares add up to 16/16: a want of 100 shown as 84 leaves 16, sent as 7 right, 3 below
      // left, 5 below and 1 below right. They go only to pixels not yet visited, so the loops must
      // run left to right and top to bottom.
      spread(1, 0, 7.f / 16);
      spread(-1, 1, 3.f / 16);
      spread(0, 1, 5.f / 16);
      spread(1, 1, 1.f / 16);
    }
  return out;
}

// Several pixels share a byte, so each is ORed in at its own shift; this relies on the buffer
// starting as zeros. picture_from_video reads the same offsets and shifts back.
std::vector<std::uint8_t> picture_video(const Mode4Picture& picture) {
  std::vector<std::uint8_t> video(pc::kVideoBytes, 0);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t offset = pc::pixel_offset(x, y);
      const int shift = pc::pixel_shift(x);
      video[offset] = static_cast<std::uint8_t>(
          video[offset] |
          ((picture.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] & 3) << shift));
    }
  return video;
}

gfx::ScreenImageHeader picture_header(const CgaPalette& palette) {
  gfx::ScreenImageHeader h;
  h.video_mode = 4;
  // Bit 1 is the set and bit 0 the intensity: set 1 without intensity gives 2, with it 3.
  h.palette_code = static_cast<std::uint16_t>((palette.set ? 2 : 0) | (palette.intensity ? 1 : 0));
  h.background = static_cast<std::uint16_t>(palette.background & 0x0F);
  return h;
}

// Goes through the colour-select value instead of undoing picture_header's code, so the header's
// meaning is settled in one place, the one render_screen_image also uses.
CgaPalette header_palette(const gfx::ScreenImageHeader& header) {
  const std::uint8_t select = gfx::screen_image_colour_select(header);
  CgaPalette p;
  p.set = (select & pc::kColourSelectPalette1) != 0 ? 1 : 0;
  p.intensity = (select & pc::kColourSelectIntensity) != 0;
  p.background = select & pc::kColourSelectBackground;
  return p;
}

Mode4Picture picture_from_video(const gfx::ScreenImageHeader& header,
                                const std::vector<std::uint8_t>& video) {
  Mode4Picture out;
  out.palette = header_palette(header);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t offset = pc::pixel_offset(x, y);
      // Video shorter than the screen reads as zeros, so missing pixels get value 0.
      const std::uint8_t byte = offset < video.size() ? video[offset] : 0;
      out.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
          static_cast<std::uint8_t>((byte >> pc::pixel_shift(x)) & 3);
    }
  return out;
}

host::Frame render_screen_image(const gfx::ScreenImageHeader& header,
                                const std::vector<std::uint8_t>& video) {
  std::array<std::uint8_t, pc::kVideoBytes> memory{};
  // Short video is padded with zeros and long video is cut to the size of the display memory.
  std::copy_n(video.begin(), std::min(video.size(), memory.size()), memory.begin());
  // Mode 7 is the monochrome adapter's text mode; it is drawn as mode 3, the colour text mode of
  // 80 columns.
  const auto mode = static_cast<std::uint8_t>(header.video_mode == 7 ? 3 : header.video_mode);
  pc::Display d{memory};
  d.mode = mode;
  d.colour_select = gfx::screen_image_colour_select(header);
  // What the BIOS writes when it sets the mode: mode 5's turns the colour
  // burst off, which gives it the cyan, red and grey palette.
  d.mode_control = pc::video_mode(mode).mode_control;
  d.cursor_start = pc::kCursorOff;
  host::Frame f;
  host::render_frame(d, f);
  return f;
}

std::vector<std::uint8_t> picture_file(const Mode4Picture& picture) {
  return gfx::encode_screen_image(picture_header(picture.palette), picture_video(picture));
}

// Goes by the opening bytes, not by a file name, and returns an empty string when no signature
// matches.
std::string picture_file_kind(const std::vector<std::uint8_t>& bytes) {
  auto starts = [&](std::initializer_list<std::uint8_t> sig, std::size_t at = 0) {
    return bytes.size() >= at + sig.size() &&
           std::equal(sig.begin(), sig.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (looks_like_png(bytes)) return "PNG";
  if (starts({0xFF, 0xD8, 0xFF})) return "JPEG";
  if (starts({'G', 'I', 'F', '8'})) return "GIF";
  // Two letters are a weak signature, so the file must also be longer than the 14-byte BMP file
  // header.
  if (starts({'B', 'M'}) && bytes.size() > 14) return "BMP";
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return "TIFF";
  // RIFF also opens other formats such as WAV; the letters at byte 8 tell WebP apart.
  if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return "WebP";
  if (starts({'%', 'P', 'D', 'F'})) return "PDF";
  return {};
}

bool is_screen_image(const std::vector<std::uint8_t>& bytes, gfx::ScreenImageHeader& header,
                     std::vector<std::uint8_t>& video) {
  constexpr std::uint16_t kHighestCgaMode = 6;
  // The size is checked before decoding. header and video are outputs of the decoder, so they may
  // have changed even when the result is false.
  if (!library::screen_image_size_fits(bytes.size())) return false;
  if (!gfx::decode_screen_image(bytes, header, video)) return false;
  return header.video_mode <= kHighestCgaMode && video.size() <= pc::kVideoBytes;
}

RgbImage fit_picture(const RgbImage& image, int width, int height) {
  // A CGA pixel is 1.2 times as tall as it is wide on a 4:3 monitor.
  constexpr double kPixelHeight = 1.2;
  RgbImage out;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgb{});
  // Returns before the divisions below, which an empty picture would make divisions by zero.
  if (image.width <= 0 || image.height <= 0) return out;
  // The scale counts in pixel widths, so the target's height is stretched by 1.2 first. For 640 x
  // 480 into 320 x 200, both 320/640 and 240/480 give 0.5, and the height becomes 480 x 0.5 / 1.2
  // = 200 rows.
  const double k = std::min(static_cast<double>(width) / image.width,
                            static_cast<double>(height) * kPixelHeight / image.height);
  const int w = std::max(1, std::min(width, static_cast<int>(std::lround(image.width * k))));
  // A very flat picture still gets one row: 3000 x 1 into 320 x 200 would round to 0.
  const int h =
      std::max(1, std::min(height, static_cast<int>(std::lround(image.height * k / kPixelHeight))));
  const int left = (width - w) / 2, top = (height - h) / 2;
  for (int y = 0; y < h; ++y) {
    // Samples at the middle of each target row: from 480 rows to 200, row 0 reads 0.5 x 2.4 = 1.2,
    // so source row 1. The min keeps rounding from passing the last row.
    const int sy = std::min(image.height - 1, static_cast<int>((y + 0.5) * image.height / h));
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(image.width - 1, static_cast<int>((x + 0.5) * image.width / w));
      out.pixels[static_cast<std::size_t>((top + y) * width + left + x)] =
          image.pixels[static_cast<std::size_t>(sy * image.width + sx)];
    }
  }
  return out;
}

// Lists the picture's colours that the palette lacks, with the palette value that took most of
// their pixels. The picture must be the conversion of this image, since the two are compared pixel
// by pixel.
std::vector<MergedColour> merged_colours(const RgbImage& image, const Mode4Picture& picture) {
  const auto colours = rgb_of(picture.palette);
  std::unordered_map<std::uint32_t, std::array<long, 4>> counts;
  const int height = std::min(image.height, kScreenHeight);
  const int width = std::min(image.width, kScreenWidth);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb& c = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
      const auto v = picture.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] & 3;
      // Counted per value because dithering can spread one source colour over several.
      ++counts[key(c)][v];
    }
  std::vector<MergedColour> out;
  for (const auto& [k, by_value] : counts) {
    MergedColour m;
    m.from = {static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
              static_cast<std::uint8_t>(k)};
    for (int v = 0; v < 4; ++v) {
      // The total covers all four values, not just the one named in m.to.
      m.pixels += by_value[static_cast<std::size_t>(v)];
      if (by_value[static_cast<std::size_t>(v)] > by_value[static_cast<std::size_t>(m.to)])
        m.to = v;
    }
    out.push_back(m);
  }
  // The map's order is unspecified, so equal counts are ordered by colour; no two entries share a
  // colour, which makes the list the same on each run.
  std::sort(out.begin(), out.end(), [](const MergedColour& a, const MergedColour& b) {
    return a.pixels != b.pixels ? a.pixels > b.pixels : key(a.from) < key(b.from);
  });
  return out;
}

std::string cga_colour_name(int colour) {
  static const char* const kNames[16] = {
      tr_later("black"),      tr_later("blue"),          tr_later("green"),
      tr_later("cyan"),       tr_later("red"),           tr_later("magenta"),
      tr_later("brown"),      tr_later("light grey"),    tr_later("dark grey"),
      tr_later("light blue"), tr_later("light green"),   tr_later("light cyan"),
      tr_later("light red"),  tr_later("light magenta"), tr_later("yellow"),
      tr_later("white")};
  // Translated at each call, so the static table holds no translated text. The mask wraps the
  // number: 17 gives blue.
  return tr(kNames[colour & 15]);
}

}  // namespace tools
