// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer's way from the window to the emulated screen: the bars round
// the 4:3 picture are off the screen, the scaling is undone to whole screen
// coordinates, a dense display's pixels are counted against its units.
#include <gtest/gtest.h>

#include <optional>

#include "host/display/pointer_map.h"

namespace {

using host::PointerGeometry;
using host::window_to_screen;
using pc::ScreenPoint;

// A window of w x h units and as many pixels, the picture placed as the
// window places it, showing a screen of sw x 200.
PointerGeometry window(int w, int h, int sw = 320) {
  PointerGeometry g;
  g.window_w = g.out_w = w;
  g.window_h = g.out_h = h;
  g.view = host::fit_picture(w, h);
  g.screen_w = sw;
  g.screen_h = 200;
  return g;
}

struct MapCase {
  const char* what;
  PointerGeometry g;
  double x, y;
  std::optional<ScreenPoint> want;
};

TEST(PointerMap, WindowPointsToScreenCoordinates) {
  PointerGeometry dense = window(640, 480);  // 640 x 480 units, 1280 x 960 pixels
  dense.out_w = 1280;
  dense.out_h = 960;
  dense.view = host::fit_picture(1280, 960);
  const MapCase cases[] = {
      // --scale 2: 640 x 480, no bars; each screen pixel 2 x 2.4 window pixels.
      {"scale 2, top left", window(640, 480), 0, 0, ScreenPoint{0, 0}},
      {"scale 2, bottom right", window(640, 480), 639, 479, ScreenPoint{319, 199}},
      {"scale 2, inside pixel 160", window(640, 480), 321.9, 240, ScreenPoint{160, 100}},
      {"scale 2, just past the right edge", window(640, 480), 640, 10, std::nullopt},
      {"scale 2, above the window", window(640, 480), 10, -1, std::nullopt},
      // --scale 1 in 80-column text: 640 screen columns over 320 window pixels.
      {"80 columns", window(320, 240, 640), 100, 120, ScreenPoint{200, 100}},
      {"80 columns, last pixel", window(320, 240, 640), 319.99, 239.99, ScreenPoint{639, 199}},
      // A wide window: bars left and right (1000 x 480: picture 640 wide at x 180).
      {"wide, left bar", window(1000, 480), 179, 240, std::nullopt},
      {"wide, picture's left edge", window(1000, 480), 180, 240, ScreenPoint{0, 100}},
      {"wide, picture's right edge", window(1000, 480), 819, 240, ScreenPoint{319, 100}},
      {"wide, right bar", window(1000, 480), 820, 240, std::nullopt},
      // A tall window: bars above and below (640 x 700: picture 480 high at y 110).
      {"tall, top bar", window(640, 700), 320, 109, std::nullopt},
      {"tall, first row", window(640, 700), 320, 110, ScreenPoint{160, 0}},
      {"tall, last row", window(640, 700), 320, 589, ScreenPoint{160, 199}},
      {"tall, bottom bar", window(640, 700), 320, 590, std::nullopt},
      // Full screen on a 1920 x 1080 display: 1440 x 1080 at x 240, bars of 240.
      {"full screen, left bar", window(1920, 1080), 100, 500, std::nullopt},
      {"full screen, right bar", window(1920, 1080), 1800, 500, std::nullopt},
      {"full screen, centre", window(1920, 1080), 960, 540, ScreenPoint{160, 100}},
      {"full screen, a square's corner", window(1920, 1080), 240 + 64 * 4.5 + 1, 36 * 5.4 + 1,
       ScreenPoint{64, 36}},
      {"full screen, last pixel", window(1920, 1080), 1679, 1079, ScreenPoint{319, 199}},
      // A dense display: pointer units are half the drawing pixels.
      {"dense, centre", dense, 320, 240, ScreenPoint{160, 100}},
      {"dense, bottom right", dense, 639.5, 479.5, ScreenPoint{319, 199}},
      // Nothing to map onto.
      {"no window", window(0, 0), 0, 0, std::nullopt},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = window_to_screen(c.g, c.x, c.y);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->x, c.want->x);
      EXPECT_EQ(got->y, c.want->y);
    }
  }
}

TEST(PointerMap, EveryScreenPixelIsReachedOnceAcrossThePicture) {
  // Walking the window's pixels across the picture meets every screen
  // column in order, none skipped, at sizes that do not divide evenly.
  for (int w : {320, 333, 640, 1000, 1366, 1920}) {
    SCOPED_TRACE(w);
    const PointerGeometry g = window(w, w * 3 / 4);
    int next = 0;
    for (int x = 0; x < w; ++x) {
      const auto p = window_to_screen(g, x + 0.5, g.view.y + 0.5);
      if (!p) continue;
      ASSERT_TRUE(p->x == next || p->x == next - 1) << x;
      if (p->x == next) ++next;
    }
    EXPECT_EQ(next, 320);
  }
}

}  // namespace
