// SPDX-License-Identifier: GPL-3.0-or-later
// Where and how the window shows the picture: the 4:3 shape of the monitor
// inside the window (black bars around it), and the sharp-pixel scaling that
// gets there: the source is first enlarged by whole numbers of pixels, then
// that bigger picture is scaled smoothly to the exact size (or by nearest
// neighbour when the whole numbers already fit exactly).
#pragma once

namespace host {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

struct ViewScaling {
  int fx = 1, fy = 1;   // whole-number enlargement of the source
  bool smooth = false;  // the enlarged picture is then scaled with a linear filter
};

// The largest 4:3 rectangle centred in a window of out_w x out_h pixels.
ViewRect fit_picture(int out_w, int out_h);

// The enlargement of a src_w x src_h picture shown in a dst_w x dst_h rectangle.
// Each factor is the smallest whole number that reaches the size, so that the
// final smooth scaling only shrinks a little and keeps edges sharp.
ViewScaling picture_scaling(int src_w, int src_h, int dst_w, int dst_h);

// The window size for --scale n: 320 x 240 times n.
inline int window_width(int scale) {
  return 320 * scale;
}
inline int window_height(int scale) {
  return 240 * scale;
}

}  // namespace host
