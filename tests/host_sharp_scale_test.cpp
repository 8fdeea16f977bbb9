// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own scaling into its framebuffer: whole enlargements are
// exact, every screen pixel shows its own colour at its centre, a blend only
// mixes neighbours, a changed row redrawn alone gives the picture a whole
// redraw gives, and nothing is written outside the picture's rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "host/display/sharp_scale.h"

namespace {

using host::Frame;

struct Size {
  int src_w, src_h, dst_w, dst_h;
};

// The picture sizes of the modes (320 and 640 wide) in the 4:3 rectangles of
// the windows a pupil has: scale 2 and 3, full HD and 4K full screen, a
// window a pixel over the screen's own size, and whole enlargements.
const Size kSizes[] = {
    {320, 200, 960, 720},   {320, 200, 640, 480},   {640, 200, 960, 720}, {320, 200, 1440, 1080},
    {320, 200, 2880, 2160}, {640, 200, 2880, 2160}, {320, 200, 321, 241}, {320, 200, 320, 200},
    {320, 200, 640, 400},   {640, 200, 640, 600},
};

Frame noise_frame(int w, int h, unsigned seed) {
  Frame f{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  std::mt19937 rng(seed);
  for (auto& px : f.rgb) px = rng() & 0x00FFFFFF;
  return f;
}

std::vector<std::uint32_t> scaled_whole(const Frame& f, const host::SharpScaling& s) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(s.dst_w) * s.dst_h);
  host::scale_rows(f, s, {0, s.dst_h}, out.data(), static_cast<std::size_t>(s.dst_w));
  return out;
}

std::uint32_t channel(std::uint32_t px, int c) {
  return (px >> (8 * c)) & 0xFF;
}

TEST(SharpScale, WholeEnlargementsAreExactAndEachPixelShowsItsColourAtItsCentre) {
  for (const Size& z : kSizes) {
    SCOPED_TRACE(::testing::Message()
                 << z.src_w << "x" << z.src_h << " -> " << z.dst_w << "x" << z.dst_h);
    const Frame f = noise_frame(z.src_w, z.src_h, 7);
    const host::SharpScaling s = host::sharp_scaling(z.src_w, z.src_h, z.dst_w, z.dst_h);
    const auto out = scaled_whole(f, s);
    const bool whole = z.dst_w % z.src_w == 0 && z.dst_h % z.src_h == 0;
    int wrong = 0;
    for (int oy = 0; oy < z.dst_h; ++oy) {
      for (int ox = 0; ox < z.dst_w; ++ox) {
        const std::uint32_t got = out[static_cast<std::size_t>(oy) * z.dst_w + ox];
        if (whole) {
          wrong += got != f.at(ox * z.src_w / z.dst_w, oy * z.src_h / z.dst_h);
          continue;
        }
        // Not whole: the pixel lies within the colours of the source
        // pixels under it and their right and lower neighbours.
        const int sx = ox * z.src_w / z.dst_w, sy = oy * z.src_h / z.dst_h;
        for (int c = 0; c < 3; ++c) {
          std::uint32_t lo = 255, hi = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int x = std::clamp(sx + dx, 0, z.src_w - 1);
              const int y = std::clamp(sy + dy, 0, z.src_h - 1);
              lo = std::min(lo, channel(f.at(x, y), c));
              hi = std::max(hi, channel(f.at(x, y), c));
            }
          wrong += channel(got, c) < lo || channel(got, c) > hi;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // What the window's test samples: from one and a half times the
    // screen's size up, the output pixel at the centre of each screen
    // pixel's area is that pixel's own colour (nearer the screen's own size
    // the blend reaches every output pixel).
    if (2 * z.dst_w < 3 * z.src_w || 2 * z.dst_h < 3 * z.src_h) continue;
    int off_centre = 0;
    for (int y = 0; y < z.src_h; ++y)
      for (int x = 0; x < z.src_w; ++x) {
        const int ox = static_cast<int>((x + 0.5) * z.dst_w / z.src_w);
        const int oy = static_cast<int>((y + 0.5) * z.dst_h / z.src_h);
        off_centre += out[static_cast<std::size_t>(oy) * z.dst_w + ox] != f.at(x, y);
      }
    EXPECT_EQ(off_centre, 0);
  }
}

TEST(SharpScale, ChangedRowsRedrawnAloneGiveWhatAWholeRedrawGives) {
  struct Change {
    int y0, y1;
  };
  const Change changes[] = {{0, 1}, {100, 101}, {37, 45}, {199, 200}, {0, 200}, {63, 64}};
  for (const Size& z : kSizes) {
    const host::SharpScaling s = host::sharp_scaling(z.src_w, z.src_h, z.dst_w, z.dst_h);
    const Frame before = noise_frame(z.src_w, z.src_h, 1);
    for (const Change& c : changes) {
      SCOPED_TRACE(::testing::Message() << z.src_w << "x" << z.src_h << " -> " << z.dst_w << "x"
                                        << z.dst_h << ", rows " << c.y0 << "-" << c.y1);
      Frame after = before;
      const Frame other = noise_frame(z.src_w, z.src_h, 2);
      std::copy(other.rgb.begin() + static_cast<std::ptrdiff_t>(c.y0) * z.src_w,
                other.rgb.begin() + static_cast<std::ptrdiff_t>(c.y1) * z.src_w,
                after.rgb.begin() + static_cast<std::ptrdiff_t>(c.y0) * z.src_w);
      auto shown = scaled_whole(before, s);
      const host::RowSpan span = host::rows_reached(s, c.y0, c.y1);
      host::scale_rows(after, s, span, shown.data(), static_cast<std::size_t>(z.dst_w));
      EXPECT_TRUE(shown == scaled_whole(after, s));
    }
  }
}

TEST(SharpScale, WritesOnlyThePicturesRectangleOfALargerFramebuffer) {
  // A 1920 x 1080 framebuffer: the 1440 x 1080 picture with bars left and right.
  const int fb_w = 1920, fb_h = 1080;
  const host::ViewRect view = host::fit_picture(fb_w, fb_h);
  ASSERT_EQ(view.w, 1440);
  const Frame f = noise_frame(320, 200, 3);
  const host::SharpScaling s = host::sharp_scaling(320, 200, view.w, view.h);
  constexpr std::uint32_t kUntouched = 0xFF123456;  // no colour has the top byte
  std::vector<std::uint32_t> fb(static_cast<std::size_t>(fb_w) * fb_h, kUntouched);
  host::scale_rows(f, s, {0, view.h}, fb.data() + view.y * fb_w + view.x,
                   static_cast<std::size_t>(fb_w));
  int outside_written = 0, inside_untouched = 0;
  for (int y = 0; y < fb_h; ++y)
    for (int x = 0; x < fb_w; ++x) {
      const bool inside = x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h;
      const bool untouched = fb[static_cast<std::size_t>(y) * fb_w + x] == kUntouched;
      outside_written += !inside && !untouched;
      inside_untouched += inside && untouched;
    }
  EXPECT_EQ(outside_written, 0);
  EXPECT_EQ(inside_untouched, 0);
}

}  // namespace
