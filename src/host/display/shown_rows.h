// SPDX-License-Identifier: GPL-3.0-or-later
// What a host shows of each row of the picture, kept exactly at a byte a
// pixel: the few colours a picture uses (sixteen on a CGA screen) in a table
// of their own. The window asks it which rows changed and redraws only those.
#pragma once

#include <cstdint>
#include <vector>

#include "host/display/render.h"

namespace host {

class ShownRows {
 public:
  // Whether row y of `frame` is the row shown; false for a row never kept,
  // or when the frame's size is not the size kept.
  bool same(const Frame& frame, int y) const;
  // Rows [y0, y1) of `frame` are shown now. A frame of another size starts
  // afresh. A row with a colour beyond the table's 256 is left unknown (it
  // counts as changed every time).
  void keep(const Frame& frame, int y0, int y1);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> colours_;
  std::vector<std::uint8_t> pixels_;  // indices into colours_
  std::vector<bool> known_;           // a row each
};

}  // namespace host
