// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the emulated PC's display state into pixels: one piece of code for the
// headless PNG writer and the window. Mode 4 (and 5) with the CGA palette and
// the colour-select value, mode 6 in two colours, the text modes with the ROM
// font, the blink attribute and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/display/phases.h"
#include "pc/cga.h"
#include "pc/display.h"
#include "pc/machine.h"

namespace host {

// The sixteen colours of a CGA RGBI monitor as 0x00RRGGBB.
inline constexpr const auto& kCgaPalette = pc::kColourRgb;

// One picture of the screen, row-major, 0x00RRGGBB per pixel.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

// Pixel size of the picture of a video mode: 320 x 200 for modes 0, 1, 4 and 5,
// 640 x 200 for the others.
void frame_size(std::uint8_t video_mode, int& width, int& height);

// The CGA colour number (0..15) of each mode-4 pixel value 0..3 under a
// colour-select value (and the mode-control byte: bit 2 selects the
// cyan/red/white palette of mode 5).
std::array<std::uint8_t, 4> mode4_colours(std::uint8_t colour_select, std::uint8_t mode_control);

// Draws the display into frame (resized as needed) at a phase of the text
// screen: blink_on false hides blinking characters, cursor_on false the
// cursor (which is drawn only when its shape is visible too). With the
// display disabled (mode-control bit 3 clear) the frame is black.
void render_frame(const pc::Display& d, Frame& frame, const PhaseState& phase = {});
// The same for a machine record (tests and tools build one of their own).
inline void render_frame(const pc::Machine& m, Frame& frame, const PhaseState& phase = {}) {
  render_frame(pc::display_of(m), frame, phase);
}

// Nearest-neighbour scaling to a given size (for screenshots at the 4:3 shape
// of the monitor, e.g. 640 x 480).
Frame scale_frame(const Frame& frame, int width, int height);

}  // namespace host
