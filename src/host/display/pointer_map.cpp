// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/pointer_map.h"

#include <cmath>

#include "pc/cga.h"
#include "pc/display.h"

namespace host {

namespace {

// A window coordinate in drawing pixels: the same unless the display is dense.
double to_pixels(double v, int window, int out) {
  return window > 0 && out > 0 ? v * out / window : v;
}

// The screen coordinate of a pixel coordinate of the picture, or -1 off it.
int to_screen(double pixel, int view_start, int view_size, int screen_size) {
  if (view_size <= 0 || screen_size <= 0) return -1;
  const double at = std::floor((pixel - view_start) * screen_size / view_size);
  return at >= 0 && at < screen_size ? static_cast<int>(at) : -1;
}

}  // namespace

PointerGeometry pointer_geometry(int window_w, int window_h, int out_w, int out_h) {
  PointerGeometry g;
  g.window_w = window_w;
  g.window_h = window_h;
  g.out_w = out_w;
  g.out_h = out_h;
  g.view = fit_picture(out_w, out_h);
  const pc::VideoMode mode = pc::video_mode(pc::display().mode);
  g.screen_w = mode.width;
  g.screen_h = mode.height;
  return g;
}

std::optional<pc::ScreenPoint> window_to_screen(const PointerGeometry& g, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  const int sx = to_screen(to_pixels(x, g.window_w, g.out_w), g.view.x, g.view.w, g.screen_w);
  const int sy = to_screen(to_pixels(y, g.window_h, g.out_h), g.view.y, g.view.h, g.screen_h);
  if (sx < 0 || sy < 0) return std::nullopt;
  return pc::ScreenPoint{sx, sy};
}

}  // namespace host
