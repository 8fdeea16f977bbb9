// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/window_size.h"

#include <algorithm>

#include "host/display/view_scaling.h"

namespace host {

int largest_fitting_scale(const ScreenArea& usable) {
  const long long w = static_cast<long long>(usable.w) * kComfortPercent / 100;
  const long long h = static_cast<long long>(usable.h) * kComfortPercent / 100;
  // The tighter axis decides: an area of 1920 x 1040 leaves 1728 x 936, which gives min(5, 3) = 3.
  const long long scale = std::min(w / window_width(1), h / window_height(1));
  return static_cast<int>(std::max(1LL, scale));
}

int opening_scale(int requested, const ScreenArea& usable, bool& cut) {
  const int largest = largest_fitting_scale(usable);
  // Since largest is at least 1, a request of 0 or less never counts as cut.
  cut = requested > largest;
  if (requested <= 0) return largest;
  return std::min(requested, largest);
}

int screen_for_place(const WindowPlace& place, const std::vector<ScreenArea>& screens) {
  if (!place.known || place.width <= 0 || place.height <= 0) return -1;
  const long long top_x = static_cast<long long>(place.x) + place.width / 2;
  const long long top_y = place.y;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const ScreenArea& s = screens[i];
    // The right and bottom edges are exclusive, so a point on the border of two adjoining screens
    // belongs to one of them.
    const bool on = top_x >= s.x && top_x < static_cast<long long>(s.x) + s.w && top_y >= s.y &&
                    top_y < static_cast<long long>(s.y) + s.h;
    // A screen that holds the point but is too small is passed over, and the search goes on.
    if (on && place.width <= s.w && place.height <= s.h) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace host
