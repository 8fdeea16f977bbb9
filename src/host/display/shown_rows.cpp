// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/shown_rows.h"

#include <algorithm>
#include <cstddef>

namespace host {

namespace {
// A pixel is kept as one byte, so the table can hold no more than indices 0 to 255.
constexpr std::size_t kMostColours = 256;
}

bool ShownRows::same(const Frame& frame, int y) const {
  // The range tests must come before known_ is read, because it holds one entry for each of
  // height_ rows.
  if (frame.width != width_ || frame.height != height_ || y < 0 || y >= height_ ||
      !known_[static_cast<std::size_t>(y)])
    return false;
  const auto width = static_cast<std::size_t>(width_);
  const std::uint32_t* row = frame.rgb.data() + static_cast<std::size_t>(y) * width;
  const std::uint8_t* kept = pixels_.data() + static_cast<std::size_t>(y) * width;
  for (std::size_t x = 0; x < width; ++x)
    if (colours_[kept[x]] != row[x]) return false;
  return true;
}

void ShownRows::keep(const Frame& frame, int y0, int y1) {
  if (frame.width != width_ || frame.height != height_) {
    width_ = frame.width;
    height_ = frame.height;
    // The zeros mean nothing until known_ is set for their row. The colour table is carried over
    // to the new size.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    known_.assign(static_cast<std::size_t>(height_), false);
  }
  const auto width = static_cast<std::size_t>(width_);
  std::uint8_t last = 0;  // the index of the colour before: runs are common
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
    const std::uint32_t* row = frame.rgb.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* kept = pixels_.data() + static_cast<std::size_t>(y) * width;
    bool known = true;
    for (std::size_t x = 0; x < width && known; ++x) {
      // The size test covers a table still empty, where index 0 names no colour yet.
      if (last < colours_.size() && colours_[last] == row[x]) {
        kept[x] = last;
        continue;
      }
      auto at = std::find(colours_.begin(), colours_.end(), row[x]);
      if (at == colours_.end()) {
        if (colours_.size() == kMostColours) {
          known = false;
          break;
        }
        // Colours are only ever appended, so indices in rows kept earlier go on naming the same
        // colours.
        at = colours_.insert(colours_.end(), row[x]);
      }
      last = static_cast<std::uint8_t>(at - colours_.begin());
      kept[x] = last;
    }
    // A row given up half way has some old indices overwritten, so its flag must be cleared.
    known_[static_cast<std::size_t>(y)] = known;
  }
}

}  // namespace host
