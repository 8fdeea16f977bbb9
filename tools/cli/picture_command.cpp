// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make picture: PNG to mode-4 screen image and back.
#include <cstdio>

#include "commands.h"
#include "files.h"
#include "host/files/png.h"
#include "library_writer.h"
#include "messages.h"
#include "tool_say.h"

namespace tools {

namespace {

// Caps the colour list only; the total line still counts every merge. With 9 merged colours, 6 are
// listed and the last line says "and 3 more colours".
constexpr std::size_t kMergesShown = 6;

// Only ASCII capitals are folded, so "cat.PNG" and "cat.Png" both count. A file named just ".png"
// has no extension to std::filesystem and does not.
bool ends_in_png(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (auto& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".png";
}

// Two upper-case hex digits for each channel: 85, 255, 85 gives "#55FF55". That is 7 characters
// and the closing null, well inside the buffer.
std::string hex_colour(const Rgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// How the picture's colours became the palette's four.
void report_merges(const RgbImage& img, const Mode4Picture& pic, bool dither) {
  const auto merged = merged_colours(img, pic);
  if (merged.empty()) {
    std::printf("%s\n", tr("every pixel keeps its colour"));
    return;
  }
  // The sum over all merges, not only those listed below; it also picks the singular or plural
  // message.
  long pixels = 0;
  for (const auto& m : merged) pixels += m.pixels;
  std::printf("%s\n",
              fill(dither ? trn("{1} pixel in {2} colours the palette lacks was dithered:",
                                "{1} pixels in {2} colours the palette lacks were dithered:",
                                static_cast<unsigned long>(pixels))
                          : trn("{1} pixel in {2} colours the palette lacks changed colour:",
                                "{1} pixels in {2} colours the palette lacks changed colour:",
                                static_cast<unsigned long>(pixels)),
                   {std::to_string(pixels), std::to_string(merged.size())})
                  .c_str());
  // A merge's target is a position in the palette, not a colour number. This table turns it into
  // the CGA colour, from which both the name and the RGB value are printed.
  const auto colours = pic.palette.colours();
  for (std::size_t i = 0; i < merged.size() && i < kMergesShown; ++i) {
    const auto& m = merged[i];
    const int cga = colours[static_cast<std::size_t>(m.to)];
    std::printf("  %s\n",
                fill(trn("{1}: {2} pixel, now {3} ({4})", "{1}: {2} pixels, now {3} ({4})",
                         static_cast<unsigned long>(m.pixels)),
                     {hex_colour(m.from), std::to_string(m.pixels), cga_colour_name(cga),
                      hex_colour(cga_colour(cga))})
                    .c_str());
  }
  if (merged.size() > kMergesShown)
    std::printf(
        "  %s\n",
        fill(tr("and {1} more colours"), {std::to_string(merged.size() - kMergesShown)}).c_str());
}

}  // namespace

// The input's bytes, not its name, decide the direction: a PNG becomes a screen image, a screen
// image becomes a PNG. The output's name must then agree with that direction, or the command ends
// with a usage error before writing.
int run_picture(const PictureOptions& o) {
  std::string read_error;
  auto bytes = read_file(o.in, read_error);
  if (!bytes) return fault(read_error, kStatusInputFaults);
  // A missing output folder is a mistake in the name, never made here.
  std::error_code ec;
  // A bare file name such as "CAT.SLG" has an empty parent path, which stands for the current
  // folder.
  const auto folder = o.out.has_parent_path() ? o.out.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec))
    return fault(
        fill(tr("the folder {1} of {2} does not exist"), {folder.string(), o.out.string()}),
        kStatusUsage);
  // An empty kind is not yet a fault: the screen-image test further down has the last word on such
  // a file.
  const std::string kind = picture_file_kind(*bytes);
  std::string error;
  if (kind == "PNG") {
    // Checked before decoding. For "cat.png" as input and "out.png" as output, the message
    // suggests "out.SLG".
    if (ends_in_png(o.out))
      return fault(fill(tr("{1} is a PNG, so {2} would be a screen image of the player, but its "
                           "name ends in .png; name it for the disk, like {3}"),
                        {o.in.string(), o.out.string(), o.out.stem().string() + ".SLG"}),
                   kStatusUsage);
    // The size is asked for on its own, so that a picture of the wrong size is refused before it
    // is decoded.
    PngSize size;
    if (!read_png_size(*bytes, size, error))
      return fault(o.in.string() + ": " + error, kStatusInputFaults);
    // A 320 x 180 slide passes as it is, so --fit leaves it unscaled; 640 x 400 needs --fit.
    const bool size_ok =
        size.width == kScreenWidth && (size.height == kScreenHeight || size.height == 180);
    if (!size_ok && !o.fit)
      return fault(fill(tr("{1} is {2} x {3} pixels; it must be 320 x 200 (or 320 x 180 for a "
                           "slide), or --fit scales it and pads it to fit"),
                        {o.in.string(), std::to_string(size.width), std::to_string(size.height)}),
                   kStatusInputFaults);
    RgbImage img;
    if (!read_png(*bytes, img, error))
      return fault(o.in.string() + ": " + error, kStatusInputFaults);
    // Reached with a wrong size only when --fit was given. The message comes before the scaling
    // because img is overwritten and its old size lost.
    if (!size_ok) {
      std::printf("%s\n", fill(tr("{1} x {2} pixels scaled to fit 320 x 200"),
                               {std::to_string(img.width), std::to_string(img.height)})
                              .c_str());
      img = fit_picture(img, kScreenWidth, kScreenHeight);
    }
    // From here on img is the fitted picture, so the merge report below counts pixels of the
    // scaled image, not of the file.
    const Mode4Picture pic = convert_picture(img, o.palette, o.dither);
    // Written before the palette and merges are reported, so a failed write prints no summary of a
    // finished file.
    if (!write_whole_file(o.out, picture_file(pic), error)) return fault(error, kStatusInputFaults);
    std::printf("%s\n", fill(tr("{1}: palette {2}, intensity {3}, background {4} ({5})"),
                             {o.out.string(), std::to_string(pic.palette.set),
                              pic.palette.intensity ? tr("on") : tr("off"),
                              std::to_string(pic.palette.background),
                              cga_colour_name(pic.palette.background)})
                            .c_str());
    report_merges(img, pic, o.dither);
    return kStatusDone;
  }
  // A picture format that was recognised but cannot be read gets its own message, naming the
  // format.
  if (!kind.empty())
    return fault(fill(tr("{1} is a {2} file; the tool reads PNG pictures (save it as PNG first) "
                         "and the player's screen images"),
                      {o.in.string(), kind}),
                 kStatusInputFaults);
  // Both are filled by is_screen_image and then drawn by render_screen_image, so they are of use
  // only once that test has succeeded.
  gfx::ScreenImageHeader h;
  std::vector<std::uint8_t> video;
  if (!is_screen_image(*bytes, h, video))
    return fault(
        fill(tr("{1} is neither a PNG nor a screen-image file of the player"), {o.in.string()}),
        kStatusInputFaults);
  if (!ends_in_png(o.out))
    return fault(fill(tr("{1} is a screen image, so {2} would be a PNG, but its name does not end "
                         "in .png"),
                      {o.in.string(), o.out.string()}),
                 kStatusUsage);
  // A needless --fit is mentioned, not refused; the conversion goes on.
  if (o.fit) std::printf("%s\n", tr("--fit applies to a PNG picture; the screen image is whole"));
  const host::Frame frame = render_screen_image(h, video);
  // Mode 4 is the usual case and needs no remark. For other modes the size printed is the rendered
  // frame's.
  if (h.video_mode != 4)
    std::printf("%s\n", fill(tr("{1} is a screen image of video mode {2}: the PNG shows it as the "
                                "player does, {3} x {4} pixels"),
                             {o.in.string(), std::to_string(h.video_mode),
                              std::to_string(frame.width), std::to_string(frame.height)})
                            .c_str());
  // The PNG writer wants a path rather than bytes, so it is called back with the temporary path
  // that write_whole_file supplies.
  if (!write_whole_file(
          o.out,
          [&](const std::filesystem::path& temp, std::string& e) {
            return host::write_png(temp, frame, e);
          },
          error))
    return fault(error, kStatusInputFaults);
  return kStatusDone;
}

}  // namespace tools
