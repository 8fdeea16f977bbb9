// SPDX-License-Identifier: GPL-3.0-or-later
// The tool draws a screen image (a PNG of `picture`, `dump` and the printed
// cards' tiles) exactly as the player shows it: the same image loaded by the
// player's own code on the emulated PC and drawn by the same renderer gives
// the same pixels, in every video mode the images name.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cga_picture.h"
#include "gfx/screen_image.h"
#include "host/display/render.h"
#include "pc/cga.h"
#include "pc/display.h"
#include "pc/video.h"
#include "support/in_process.h"

namespace {

struct Case {
  std::uint16_t mode, palette_code, background;
};

TEST(ToolScreenImage, EveryModeIsDrawnAsThePlayerShowsIt) {
  // Both palette sets, with and without intensity, on several backgrounds;
  // mode 5 turns the colour burst off (cyan, red, grey) and 6 draws its
  // foreground in the background's colour.
  const Case cases[] = {{4, 0, 1}, {4, 3, 0}, {5, 0, 0}, {5, 1, 2}, {5, 2, 9}, {6, 0, 14},
                        {0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 1, 4}, {7, 0, 0}};
  std::mt19937 random(13);
  for (const Case& c : cases) {
    SCOPED_TRACE("video mode " + std::to_string(c.mode) + ", palette code " +
                 std::to_string(c.palette_code) + ", background " + std::to_string(c.background));
    gfx::ScreenImageHeader header;
    header.video_mode = c.mode;
    header.palette_code = c.palette_code;
    header.background = c.background;
    std::vector<std::uint8_t> video(pc::kVideoBytes);
    for (auto& b : video) b = static_cast<std::uint8_t>(random());
    const auto file = gfx::encode_screen_image(header, video);

    vt::InProcess player;
    pc::bios_set_mode(c.mode == 6 ? 4 : 6);  // the image sets its own mode
    ASSERT_EQ(player.run([&] { gfx::show_screen_image(file); }), -1);
    host::Frame shown;
    host::render_frame(pc::display(), shown, {.blink_on = true, .cursor_on = false});

    const host::Frame drawn = tools::render_screen_image(header, video);
    ASSERT_EQ(drawn.width, shown.width);
    ASSERT_EQ(drawn.height, shown.height);
    int differ = 0;
    for (std::size_t i = 0; i < shown.rgb.size(); ++i) differ += drawn.rgb[i] != shown.rgb[i];
    EXPECT_EQ(differ, 0) << "pixels that differ from the player's screen";
  }
}

}  // namespace
