// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/view_scaling.h"

#include <algorithm>

namespace host {

namespace {
constexpr int kMaxTexture = 4096;
}

ViewRect fit_picture(int out_w, int out_h) {
  ViewRect r;
  if (out_w <= 0 || out_h <= 0) return r;
  // Width limited by the height or the height by the width, whichever binds.
  if (static_cast<long long>(out_w) * 3 <= static_cast<long long>(out_h) * 4) {
    r.w = out_w;
    r.h = static_cast<int>(static_cast<long long>(out_w) * 3 / 4);
  } else {
    r.h = out_h;
    r.w = static_cast<int>(static_cast<long long>(out_h) * 4 / 3);
  }
  // A tiny window would round a side down to nothing: 1 x 1 gives a height of 1 * 3 / 4 = 0,
  // raised here to 1.
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

ViewScaling picture_scaling(int src_w, int src_h, int dst_w, int dst_h) {
  ViewScaling s;
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return s;
  // Division rounded up, then capped by the texture limit: 320 shown at 1000 gives 1319 / 320 = 4,
  // under the cap of 4096 / 320 = 12. The enlarged width of 1280 then needs smoothing.
  s.fx = std::clamp((dst_w + src_w - 1) / src_w, 1, std::max(1, kMaxTexture / src_w));
  s.fy = std::clamp((dst_h + src_h - 1) / src_h, 1, std::max(1, kMaxTexture / src_h));
  s.smooth = s.fx * src_w != dst_w || s.fy * src_h != dst_h;
  return s;
}

}  // namespace host
