// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make picture: a PNG becomes a mode-4 screen image under the CGA
// palette that fits it best, and comes back keeping every pixel that already
// showed a colour of that palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/screen_image.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// Palette 0, bright, background 1: blue, light green, light red, yellow.
constexpr std::uint32_t kPalette[4] = {0x0000AA, 0x55FF55, 0xFF5555, 0xFFFF55};

// Mostly the palette's colours in blocks, with a band of colours off the palette.
vt::Picture test_picture(int height) {
  vt::Picture p{320, height, std::vector<std::uint32_t>(static_cast<std::size_t>(320 * height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 320; ++x) {
      std::uint32_t c = kPalette[((x / 16) + (y / 10)) % 4];
      if (y >= 60 && y < 80)
        c = (static_cast<std::uint32_t>(x * 255 / 319) << 16) |
            (static_cast<std::uint32_t>(y) << 8) | 0x30;
      p.at(x, y) = c;
    }
  return p;
}

struct Converted {
  gfx::ScreenImageHeader header;
  std::vector<std::uint8_t> video;
  vt::Picture back;
};

Converted convert(const vt::Picture& in, const std::vector<std::string>& options) {
  const fs::path dir = vt::temp_dir("picture");
  vt::write_picture(dir / "in.png", in);
  std::vector<std::string> args = {"picture", (dir / "in.png").string(),
                                   (dir / "PIC.SLG").string()};
  args.insert(args.end(), options.begin(), options.end());
  vt::ToolRun r = vt::run_make(args);
  EXPECT_EQ(r.status, 0) << r.all();
  Converted c;
  EXPECT_TRUE(gfx::decode_screen_image(vt::read_bytes(dir / "PIC.SLG"), c.header, c.video));
  r = vt::run_make({"picture", (dir / "PIC.SLG").string(), (dir / "back.png").string()});
  EXPECT_EQ(r.status, 0) << r.all();
  c.back = vt::read_picture(dir / "back.png");
  return c;
}

TEST(ToolsPicture, ChoosesThePaletteAndKeepsItsPixels) {
  for (const bool dither : {false, true}) {
    SCOPED_TRACE(dither ? "dithered" : "nearest colour");
    const vt::Picture in = test_picture(200);
    const Converted c =
        convert(in, dither ? std::vector<std::string>{"--dither"} : std::vector<std::string>{});
    EXPECT_EQ(c.header.video_mode, 4);
    EXPECT_EQ(c.header.palette_code, 1);  // palette set 0, intensity
    EXPECT_EQ(c.header.background & 0xFF, 1);
    ASSERT_EQ(c.back.width, 320);
    ASSERT_EQ(c.back.height, 200);
    int kept = 0, off = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const std::uint32_t want = in.at(x, y);
        bool on_palette = false;
        for (auto p : kPalette) on_palette = on_palette || p == want;
        const std::uint32_t got = c.back.at(x, y);
        bool got_palette = false;
        for (auto p : kPalette) got_palette = got_palette || p == got;
        EXPECT_TRUE(got_palette) << x << "," << y;
        if (on_palette) {
          ASSERT_EQ(got, want) << "pixel " << x << "," << y;
          ++kept;
        } else {
          ++off;
        }
      }
    EXPECT_EQ(off, 320 * 20);
    EXPECT_EQ(kept, 320 * 180);
    // Pixel (0,0) is value 0 of bank 0; row 1 starts the odd bank at 0x2000.
    EXPECT_EQ(c.video[0] >> 6, 0);
    EXPECT_EQ(c.video[0x2000] >> 6, 0);
    EXPECT_EQ(c.video[80 * 5] >> 6, 1);  // row 10, the next block: light green
  }
}

TEST(ToolsPicture, GivenPaletteAndSlideSize) {
  // 320 x 180 is a slide; rows 180..199 stay background. The palette can be fixed.
  const Converted c =
      convert(test_picture(180), {"--palette", "1", "--intensity", "false", "--background", "4"});
  EXPECT_EQ(c.header.palette_code, 2);
  EXPECT_EQ(c.header.background & 0xFF, 4);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(c.back.at(x, 199), 0xAA0000u);
}

// A PNG of a signature, a header saying width x height (RGB), a few bytes of
// pixel data and an end: readable only as far as its size.
std::vector<std::uint8_t> png_header_only(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto be32 = [&out](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    be32(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = start; i < out.size(); ++i) {
      crc ^= out[i];
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    be32(~crc);
  };
  std::vector<std::uint8_t> header;
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      header.push_back(static_cast<std::uint8_t>(v >> shift));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0xDA, 0x63, 0x60, 0x00, 0x00});  // a row's start, then the end
  chunk("IEND", {});
  return out;
}

TEST(ToolsPicture, RefusesWhatItCannotConvert) {
  const fs::path dir = vt::temp_dir("picture-bad");
  vt::write_picture(dir / "wide.png", vt::Picture{640, 200, std::vector<std::uint32_t>(640 * 200)});
  vt::ToolRun r = vt::run_make({"picture", (dir / "wide.png").string(), (dir / "X.SLG").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is 640 x 200 pixels"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "X.SLG"));
  // 69 bytes of PNG that say 20000 x 20000 pixels (a gray picture whose
  // data ends at once): refused by its size, before 1.2 GB of pixels are
  // made for it.
  vt::write_bytes(
      dir / "huge.png",
      {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
       0x44, 0x52, 0x00, 0x00, 0x4E, 0x20, 0x00, 0x00, 0x4E, 0x20, 0x08, 0x00, 0x00, 0x00,
       0x00, 0xC6, 0x1B, 0x19, 0xE5, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
       0xDA, 0x63, 0x60, 0xA0, 0x0C, 0x00, 0x00, 0x00, 0x40, 0x00, 0x01, 0x89, 0xC9, 0xAF,
       0x43, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82});
  r = vt::run_make({"picture", (dir / "huge.png").string(), (dir / "X.SLG").string(), "--fit"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("huge.png: the picture is 20000 x 20000 pixels, more than"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir / "X.SLG"));
  // Without --fit a picture of the wrong size is refused by its header alone,
  // before any pixel is decoded: these 8000 x 5000 pixels (within the limit)
  // end at once, and the size is what is said, in the picture command and in
  // a source alike.
  vt::write_bytes(dir / "wide.png", png_header_only(8000, 5000));
  r = vt::run_make({"picture", (dir / "wide.png").string(), (dir / "X.SLG").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("wide.png is 8000 x 5000 pixels; it must be 320 x 200"), std::string::npos)
      << r.err;
  vt::write_text(dir / "games.toml", "title = \"wide.png\"\n");
  r = vt::run_make({"build", (dir / "games.toml").string(), "-o", (dir / "lib").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("wide.png is 8000 x 5000 pixels; it must be 320 x 200"), std::string::npos)
      << r.err;
  vt::write_bytes(dir / "junk.slg", {1, 2, 3});
  r = vt::run_make({"picture", (dir / "junk.slg").string(), (dir / "out.png").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("neither a PNG nor a screen-image file"), std::string::npos) << r.err;
  r = vt::run_make({"picture", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--dither"), std::string::npos);
}

TEST(ToolsPicture, NamesWhatItIsGivenAndRefusesTheWrongDirection) {
  const fs::path dir = vt::temp_dir("picture-kinds");
  // A photo from a camera, whatever its name.
  const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',
                                          'F',  0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01};
  for (const char* name : {"photo.jpg", "photo.png"}) {
    vt::write_bytes(dir / name, jpeg);
    const vt::ToolRun r =
        vt::run_make({"picture", (dir / name).string(), (dir / "PHOTO.SLG").string()});
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.err.find("is a JPEG file"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("video mode"), std::string::npos) << r.err;
  }
  vt::write_picture(dir / "in.png", test_picture(200));
  // A PNG makes a screen image: a name ending in .png is refused, and the other way round.
  vt::ToolRun r = vt::run_make({"picture", (dir / "in.png").string(), (dir / "out.png").string()});
  EXPECT_EQ(r.status, 2) << r.all();
  EXPECT_NE(r.err.find("name it for the disk, like out.SLG"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out.png"));
  ASSERT_EQ(vt::run_make({"picture", (dir / "in.png").string(), (dir / "IN.SLG").string()}).status,
            0);
  r = vt::run_make({"picture", (dir / "IN.SLG").string(), (dir / "BACK.SLG").string()});
  EXPECT_EQ(r.status, 2) << r.all();
  EXPECT_NE(r.err.find("does not end in .png"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "BACK.SLG"));
  // A folder that does not exist is an error, never made.
  r = vt::run_make({"picture", (dir / "in.png").string(), (dir / "none" / "IN.SLG").string()});
  EXPECT_EQ(r.status, 2) << r.all();
  EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST(ToolsPicture, SaysWhichColoursWereMergedAndFitsOtherSizes) {
  const fs::path dir = vt::temp_dir("picture-merge");
  // Palette colours with 50 orange pixels and 10 pink ones.
  vt::Picture p{320, 200, std::vector<std::uint32_t>(320 * 200, kPalette[0])};
  for (int x = 0; x < 100; ++x) p.at(x, 5) = kPalette[1 + x % 3];
  for (int x = 0; x < 50; ++x) p.at(x, 100) = 0xFF8000;
  for (int x = 0; x < 10; ++x) p.at(x, 150) = 0xFFC0C0;
  vt::write_picture(dir / "in.png", p);
  vt::ToolRun r = vt::run_make({"picture", (dir / "in.png").string(), (dir / "M.SLG").string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("60 pixels in 2 colours the palette lacks changed colour"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("#FF8000: 50 pixels, now"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("#FFC0C0: 10 pixels, now"), std::string::npos) << r.out;

  // 100 x 100 is refused without --fit; with it, it fills the height at the
  // monitor's shape (240 columns wide) between black bars.
  vt::Picture square{100, 100, std::vector<std::uint32_t>(100 * 100, 0xFFFF55)};
  vt::write_picture(dir / "square.png", square);
  r = vt::run_make({"picture", (dir / "square.png").string(), (dir / "SQ.SLG").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--fit"), std::string::npos) << r.err;
  r = vt::run_make({"picture", (dir / "square.png").string(), (dir / "SQ.SLG").string(), "--fit"});
  ASSERT_EQ(r.status, 0) << r.all();
  ASSERT_EQ(vt::run_make({"picture", (dir / "SQ.SLG").string(), (dir / "sq.png").string()}).status,
            0);
  const vt::Picture back = vt::read_picture(dir / "sq.png");
  ASSERT_EQ(back.width, 320);
  EXPECT_EQ(back.at(160, 100), 0xFFFF55u);
  EXPECT_EQ(back.at(40, 0), 0xFFFF55u);
  EXPECT_EQ(back.at(279, 199), 0xFFFF55u);
  EXPECT_NE(back.at(39, 100), 0xFFFF55u);
  EXPECT_NE(back.at(280, 100), 0xFFFF55u);
}

// An old disk's picture of another mode comes back as the player shows it:
// mode 5 in its own cyan, red and grey, mode 6 in two colours at 640 x 200.
TEST(ToolsPicture, AScreenImageOfAnotherModeComesBackAsThePlayerShowsIt) {
  const fs::path dir = vt::temp_dir("picture-modes");
  std::vector<std::uint8_t> video(16384, 0);
  video[0] = 0x1B;  // the first four pixels: values 0, 1, 2, 3
  struct Case {
    std::uint16_t mode, palette_code, background;
    int width;
    std::vector<std::uint32_t> first;  // the first pixels of the top row
  };
  const Case cases[] = {
      {5, 0, 0, 320, {0x000000, 0x00AAAA, 0xAA0000, 0xAAAAAA}},
      {5, 1, 1, 320, {0x0000AA, 0x55FFFF, 0xFF5555, 0xFFFFFF}},
      {6, 0, 14, 640, {0x000000, 0x000000, 0x000000, 0xFFFF55, 0xFFFF55, 0x000000, 0xFFFF55}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("video mode " + std::to_string(c.mode));
    gfx::ScreenImageHeader h;
    h.video_mode = c.mode;
    h.palette_code = c.palette_code;
    h.background = c.background;
    vt::write_bytes(dir / "OLD.SLG", gfx::encode_screen_image(h, video));
    const vt::ToolRun r =
        vt::run_make({"picture", (dir / "OLD.SLG").string(), (dir / "old.png").string()});
    ASSERT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.out.find("video mode " + std::to_string(c.mode)), std::string::npos) << r.out;
    const vt::Picture back = vt::read_picture(dir / "old.png");
    ASSERT_EQ(back.width, c.width);
    ASSERT_EQ(back.height, 200);
    for (std::size_t x = 0; x < c.first.size(); ++x)
      EXPECT_EQ(back.at(static_cast<int>(x), 0), c.first[x]) << "pixel " << x;
  }
}

}  // namespace
