// SPDX-License-Identifier: GPL-3.0-or-later
// The window's opening size and place: the largest whole multiple of the
// 4:3 picture that fits comfortably, a --scale cut to what fits, and the
// remembered place only where it is still on a screen.
#include <gtest/gtest.h>

#include <vector>

#include "host/display/window_size.h"

namespace {

using host::ScreenArea;
using host::WindowPlace;

TEST(WindowSize, TheLargestWholeMultipleThatFitsComfortably) {
  struct Case {
    ScreenArea usable;
    int scale;
  };
  const Case cases[] = {
      {{0, 0, 3840, 2160}, 8},  // 2560 x 1920
      {{0, 0, 3840, 2100}, 7},  // a panel takes some height
      {{0, 0, 1920, 1080}, 4},  // 1280 x 960
      {{0, 0, 1920, 1040}, 3},  // 90% of 1040 is 936: 4 x 240 does not fit
      {{0, 0, 1280, 1024}, 3}, {{0, 0, 1024, 768}, 2},
      {{0, 0, 800, 600}, 2},   {{0, 0, 640, 480}, 1},  // 2 does not fit comfortably
      {{0, 0, 320, 200}, 1},                           // nothing fits: the smallest window
      {{0, 0, 0, 0}, 1},       {{0, 0, 7680, 4320}, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
    EXPECT_EQ(host::largest_fitting_scale(c.usable), c.scale);
    bool cut = true;
    EXPECT_EQ(host::opening_scale(0, c.usable, cut), c.scale);
    EXPECT_FALSE(cut);
  }
}

TEST(WindowSize, AScaleIsCutToWhatFitsAndSaysSo) {
  const ScreenArea small{0, 0, 1024, 768};
  bool cut = false;
  EXPECT_EQ(host::opening_scale(16, small, cut), 2);
  EXPECT_TRUE(cut);
  EXPECT_EQ(host::opening_scale(3, small, cut), 2);
  EXPECT_TRUE(cut);
  EXPECT_EQ(host::opening_scale(2, small, cut), 2);
  EXPECT_FALSE(cut);
  EXPECT_EQ(host::opening_scale(1, small, cut), 1);
  EXPECT_FALSE(cut);
}

TEST(WindowSize, TheRememberedPlaceOnlyWhereItIsStillOnAScreen) {
  const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    WindowPlace place;
    int screen;
    const char* what;
  };
  const Case cases[] = {
      {{true, 100, 100, 1280, 960, false}, 0, "on the first"},
      {{true, 2000, 30, 960, 720, false}, 1, "on the second"},
      {{true, 1600, 50, 800, 600, false}, 1, "the middle of its top on the second"},
      {{true, 100, 100, 2000, 960, false}, -1, "wider than the screen"},
      {{true, 3300, 100, 640, 480, false}, -1, "right of every screen"},
      {{true, 100, -40, 640, 480, false}, -1, "title bar above the screen"},
      {{true, 100, 1070, 640, 480, false}, 0, "its top still on the screen"},
      {{true, 100, 1080, 640, 480, false}, -1, "below the screen"},
      {{false, 100, 100, 640, 480, false}, -1, "nothing remembered"},
      {{true, 100, 100, 0, 480, false}, -1, "no size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(host::screen_for_place(c.place, two), c.screen);
  }
  EXPECT_EQ(host::screen_for_place({true, 0, 0, 640, 480, false}, {}), -1);
}

}  // namespace
