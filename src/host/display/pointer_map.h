// SPDX-License-Identifier: GPL-3.0-or-later
// Where a point of the window falls on the emulated screen: through the
// window's density (its pointer units against its drawing pixels), the black
// bars round the picture and the picture's scaling. Shared by every host
// that shows the screen in a window or canvas.
#pragma once

#include <optional>

#include "host/display/view_scaling.h"
#include "pc/pointer.h"

namespace host {

struct PointerGeometry {
  int window_w = 0, window_h = 0;  // the window in the units of its pointer events
  int out_w = 0, out_h = 0;        // its drawing area in pixels
  ViewRect view;                   // where the picture stands, in those pixels
  int screen_w = 0, screen_h = 0;  // the emulated screen in its own coordinates
};

// The geometry of a window of window_w x window_h pointer units and
// out_w x out_h drawing pixels showing the emulated screen in its current mode.
PointerGeometry pointer_geometry(int window_w, int window_h, int out_w, int out_h);

// The screen coordinates of window point (x, y); nullopt on the bars and
// outside the window.
std::optional<pc::ScreenPoint> window_to_screen(const PointerGeometry& g, double x, double y);

}  // namespace host
