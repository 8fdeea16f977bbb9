// SPDX-License-Identifier: GPL-3.0-or-later
// The sharp-pixel scaling done on the processor: the picture enlarged by
// whole numbers of pixels and that bigger picture then scaled linearly to the
// exact size, computed in one step straight into the window's framebuffer.
// Each output pixel is its source pixel, or near the edge of an enlarged
// pixel a blend of it and its neighbour; only the output rows that a changed
// source row reaches are computed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/display/render.h"
#include "host/display/view_scaling.h"

namespace host {

// For each output coordinate: the source pixel it starts from and the weight
// (out of kTapWhole) of the next source pixel blended into it.
struct ScaleTaps {
  static constexpr int kTapWhole = 256;
  std::vector<int> first;
  std::vector<std::uint16_t> next_weight;
};

// The taps of a source of `source` pixels enlarged `factor` times and then
// scaled linearly to `size` pixels (the pixel centres lined up, the edges
// held).
ScaleTaps sharp_taps(int source, int factor, int size);

// Where a picture of one size goes in a rectangle of another: the taps of
// each axis.
struct SharpScaling {
  int src_w = 0, src_h = 0, dst_w = 0, dst_h = 0;
  ScaleTaps x, y;
};
SharpScaling sharp_scaling(int src_w, int src_h, int dst_w, int dst_h);

// Output rows [first, end) that source rows [y0, y1) reach.
struct RowSpan {
  int first = 0, end = 0;
};
RowSpan rows_reached(const SharpScaling& s, int y0, int y1);

// Writes output rows [span.first, span.end) of the frame scaled by `s` into
// `out` (0x00RRGGBB pixels, row 0 of the output at out, `pitch` pixels
// between rows). The frame must have the size `s` was made for.
void scale_rows(const Frame& frame, const SharpScaling& s, RowSpan span, std::uint32_t* out,
                std::size_t pitch);

}  // namespace host
