// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/sharp_scale.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

constexpr int kTapShift = 8;
static_assert(ScaleTaps::kTapWhole == 1 << kTapShift);

// a and b mixed, b weighing w out of kTapWhole: red and blue together, then
// green, rounded.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  constexpr std::uint32_t kRedBlue = 0x00FF00FF, kGreen = 0x0000FF00;
  const std::uint32_t v = ScaleTaps::kTapWhole - w;
  const std::uint32_t rb = (((a & kRedBlue) * v + (b & kRedBlue) * w + 0x00800080) >> kTapShift);
  const std::uint32_t g = (((a & kGreen) * v + (b & kGreen) * w + 0x00008000) >> kTapShift);
  return (rb & kRedBlue) | (g & kGreen);
}

// One source row scaled across: dst_w pixels.
void scale_across(const std::uint32_t* src, const ScaleTaps& x, std::uint32_t* out) {
  const std::size_t n = x.first.size();
  for (std::size_t i = 0; i < n;) {
    // A run of pure pixels of one source pixel, written without blending.
    if (x.next_weight[i] == 0) {
      const std::uint32_t px = src[static_cast<std::size_t>(x.first[i])];
      const int k = x.first[i];
      do out[i++] = px;
      while (i < n && x.next_weight[i] == 0 && x.first[i] == k);
      continue;
    }
    const auto k = static_cast<std::size_t>(x.first[i]);
    out[i] = blend(src[k], src[k + 1], x.next_weight[i]);
    ++i;
  }
}

}  // namespace

ScaleTaps sharp_taps(int source, int factor, int size) {
  ScaleTaps t;
  if (source <= 0 || factor <= 0 || size <= 0) return t;
  t.first.resize(static_cast<std::size_t>(size));
  t.next_weight.resize(static_cast<std::size_t>(size));
  const long long enlarged = static_cast<long long>(source) * factor;
  for (int o = 0; o < size; ++o) {
    // The output pixel's centre on the enlarged picture, in 1/256 pixels:
    // ((o + 1/2) * enlarged / size - 1/2), so that centres line up.
    const long long at = ((2LL * o + 1) * enlarged - size) * ScaleTaps::kTapWhole / (2LL * size);
    long long i = std::max(0LL, at >> kTapShift);
    long long frac = at < 0 ? 0 : at & (ScaleTaps::kTapWhole - 1);
    if (i >= enlarged - 1) {
      i = enlarged - 1;
      frac = 0;
    }
    const long long k = i / factor;
    const bool across_edge = (i + 1) / factor != k;
    t.first[static_cast<std::size_t>(o)] = static_cast<int>(k);
    t.next_weight[static_cast<std::size_t>(o)] = static_cast<std::uint16_t>(across_edge ? frac : 0);
  }
  return t;
}

SharpScaling sharp_scaling(int src_w, int src_h, int dst_w, int dst_h) {
  const ViewScaling f = picture_scaling(src_w, src_h, dst_w, dst_h);
  return SharpScaling{.src_w = src_w,
                      .src_h = src_h,
                      .dst_w = dst_w,
                      .dst_h = dst_h,
                      .x = sharp_taps(src_w, f.fx, dst_w),
                      .y = sharp_taps(src_h, f.fy, dst_h)};
}

RowSpan rows_reached(const SharpScaling& s, int y0, int y1) {
  RowSpan span{0, 0};
  bool any = false;
  for (int o = 0; o < s.dst_h; ++o) {
    const int k = s.y.first[static_cast<std::size_t>(o)];
    const bool blended = s.y.next_weight[static_cast<std::size_t>(o)] != 0;
    const bool reached = (k >= y0 && k < y1) || (blended && k + 1 >= y0 && k + 1 < y1);
    if (!reached) continue;
    if (!any) span.first = o;
    any = true;
    span.end = o + 1;
  }
  return span;
}

void scale_rows(const Frame& frame, const SharpScaling& s, RowSpan span, std::uint32_t* out,
                std::size_t pitch) {
  const auto width = static_cast<std::size_t>(frame.width);
  const auto dst_w = static_cast<std::size_t>(s.dst_w);
  const std::size_t row_bytes = dst_w * sizeof(std::uint32_t);
  auto source_row = [&](int k) { return frame.rgb.data() + static_cast<std::size_t>(k) * width; };
  auto line_of = [&](int o) { return out + static_cast<std::size_t>(o) * pitch; };
  // The two source rows last scaled across, for the blended rows.
  std::vector<std::uint32_t> across;
  int held[2] = {-1, -1};
  auto across_row = [&](int k) -> const std::uint32_t* {
    if (across.empty()) across.resize(2 * dst_w);
    for (int i = 0; i < 2; ++i)
      if (held[i] == k) return across.data() + static_cast<std::size_t>(i) * dst_w;
    const int slot = held[0] == k - 1 ? 1 : 0;
    held[slot] = k;
    std::uint32_t* row = across.data() + static_cast<std::size_t>(slot) * dst_w;
    scale_across(source_row(k), s.x, row);
    return row;
  };
  // The last output row that is source row `pure_k` alone: its copy serves
  // the rows after it that are that row too.
  int pure_k = -1, pure_o = -1;
  for (int o = span.first; o < span.end; ++o) {
    const int k = s.y.first[static_cast<std::size_t>(o)];
    const std::uint32_t w = s.y.next_weight[static_cast<std::size_t>(o)];
    std::uint32_t* line = line_of(o);
    if (w == 0) {
      if (k == pure_k)
        std::memcpy(line, line_of(pure_o), row_bytes);
      else
        scale_across(source_row(k), s.x, line);
      pure_k = k;
      pure_o = o;
      continue;
    }
    const std::uint32_t* a = across_row(k);
    const std::uint32_t* b = across_row(k + 1);
    for (std::size_t i = 0; i < dst_w; ++i) line[i] = blend(a[i], b[i], w);
  }
}

}  // namespace host
