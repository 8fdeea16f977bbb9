// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/pixel_runs.h"

#include <algorithm>
#include <array>

#include "pc/cga.h"
#include "pc/video.h"

namespace gfx {

namespace {

constexpr int kPixelsPerByte = pc::kPixelsPerByte;

// The bits of pixels a..b (0..3, a <= b) of a byte.
constexpr std::uint8_t run_mask(int a, int b) {
  // The right shift drops the pixels before a and the left shift those after b; the cast discards
  // what moved above bit 7. For a = 1, b = 2: 0x3F & 0x3FC = 0x3C.
  return static_cast<std::uint8_t>((0xFF >> (2 * a)) & (0xFF << (6 - 2 * b)));
}

// Every pixel of a byte in colour c.
constexpr std::uint8_t solid(std::uint8_t c) {
  // 0x55 holds a 1 in each two-bit pixel, so the product repeats c four times: c = 2 gives 0xAA.
  return static_cast<std::uint8_t>((c & 3) * 0x55);
}

int floor_div4(int v) {
  // Plain division rounds toward zero and would put pixel -1 in byte 0; here -1 to -4 give -1, and
  // -5 gives -2.
  return v >= 0 ? v / 4 : -((-v + 3) / 4);
}

// Pixels s..s + 3 of a packed row as one byte; pixels outside the row are 0.
std::uint8_t packed_byte(std::span<const std::uint8_t> packed, int s) {
  const int at = floor_div4(s);
  const int shift = 2 * (s - 4 * at);
  auto byte = [&](int i) -> unsigned {
    return i >= 0 && static_cast<std::size_t>(i) < packed.size()
               ? packed[static_cast<std::size_t>(i)]
               : 0u;
  };
  // Two neighbouring bytes are joined so that four pixels straddling them can be shifted into
  // place. For s = -1, at is -1 and shift is 6: one blank pixel, then pixels 0 to 2 of the row.
  const unsigned word = (byte(at) << 8) | byte(at + 1);
  return static_cast<std::uint8_t>((word << shift) >> 8);
}

}  // namespace

void fill_run(int y, int x1, int x2, std::uint8_t c) {
  const std::int64_t line = pc::line_offset(y);
  const int b1 = x1 / kPixelsPerByte, b2 = x2 / kPixelsPerByte;
  const std::uint8_t pattern = solid(c);
  // Both ends share one byte, so a single mask must bound them; separate end masks would colour
  // pixels outside the run.
  if (b1 == b2) {
    pc::video_write_masked(line + b1, run_mask(x1 % 4, x2 % 4), pattern);
    return;
  }
  pc::video_write_masked(line + b1, run_mask(x1 % 4, 3), pattern);
  // For x1 = 65, x2 = 125 the ends are bytes 16 and 31, with masks 0x3F and 0xF0, and 14 whole
  // bytes lie between. Adjacent end bytes give a count of 0.
  pc::video_fill(line + b1 + 1, b2 - b1 - 1, pattern);
  pc::video_write_masked(line + b2, run_mask(0, x2 % 4), pattern);
}

void fill_column(int x, int y1, int y2, std::uint8_t c) {
  const std::uint8_t mask = run_mask(x % kPixelsPerByte, x % kPixelsPerByte);
  const std::uint8_t pattern = solid(c);
  for (int y = y1; y <= y2; ++y) pc::video_write_masked(pc::pixel_offset(x, y), mask, pattern);
}

void set_pixel(int x, int y, std::uint8_t c) {
  const int shift = pc::pixel_shift(x);
  pc::video_write_masked(pc::pixel_offset(x, y), static_cast<std::uint8_t>(3 << shift),
                         static_cast<std::uint8_t>((c & 3) << shift));
}

void copy_run(int y, int x, int count, std::span<const std::uint8_t> packed, int from) {
  if (count <= 0) return;
  const int last = x + count - 1;
  const int b1 = x / kPixelsPerByte, b2 = last / kPixelsPerByte;
  const auto bytes = static_cast<std::size_t>(b2 - b1 + 1);
  // This can be negative: x = 65, from = 0 gives -1. The blank pixel that results is masked off
  // below.
  const int first_source = from - x % kPixelsPerByte;  // source pixel at the first byte's start
  // The new bytes: where the row's pixels and the screen's share their place
  // in a byte, the row's own bytes; otherwise each put together from two.
  std::array<std::uint8_t, pc::kGraphicsLineBytes> line{};
  // Here from and x have the same remainder, so first_source is a multiple of 4 and not negative.
  if ((from - x) % kPixelsPerByte == 0) {
    const auto at = static_cast<std::size_t>(first_source / kPixelsPerByte);
    if (at < packed.size())
      std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(at),
                  std::min(bytes, packed.size() - at), line.begin());
  } else {
    for (std::size_t k = 0; k < bytes; ++k)
      line[k] = packed_byte(packed, first_source + kPixelsPerByte * static_cast<int>(k));
  }
  // The end bytes keep the pixels outside the run.
  const std::int64_t start = pc::line_offset(y) + b1;
  std::uint8_t first_mask = run_mask(x % kPixelsPerByte, 3);
  const std::uint8_t last_mask = run_mask(0, last % kPixelsPerByte);
  // With one byte, this mask has to bound both ends, and the second merge is skipped.
  if (bytes == 1) first_mask &= last_mask;
  auto merge = [](std::uint8_t old, std::uint8_t bits, std::uint8_t mask) {
    return static_cast<std::uint8_t>((old & ~mask) | (bits & mask));
  };
  // The span write replaces whole bytes, so the screen's neighbouring pixels must be merged in
  // first.
  line[0] = merge(pc::video_read(static_cast<std::uint32_t>(start)), line[0], first_mask);
  if (bytes > 1)
    line[bytes - 1] = merge(
        pc::video_read(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(bytes - 1)),
        line[bytes - 1], last_mask);
  pc::video_write_span(start, std::span(line).first(bytes));
}

void read_run(int y, int x, int count, std::span<std::uint8_t> out) {
  if (count <= 0) return;
  const int b1 = x / kPixelsPerByte, b2 = (x + count - 1) / kPixelsPerByte;
  std::array<std::uint8_t, pc::kGraphicsLineBytes> line{};
  const std::span<const std::uint8_t> in =
      std::span(line).first(static_cast<std::size_t>(b2 - b1 + 1));
  pc::video_read_span(pc::line_offset(y) + b1, std::span(line).first(in.size()));
  const auto out_bytes = static_cast<std::size_t>((count + 3) / kPixelsPerByte);
  const int skip = x % kPixelsPerByte;  // pixels of the first screen byte before x
  if (skip == 0) {
    std::copy_n(in.begin(), out_bytes, out.begin());
  } else {
    // The last source byte may have no successor in the buffer; packed_byte then supplies zeros.
    for (std::size_t k = 0; k < out_bytes; ++k)
      out[k] = packed_byte(in, skip + kPixelsPerByte * static_cast<int>(k));
  }
  // The last byte can still hold screen pixels from beyond the run. For count = 65, tail is 1 and
  // the mask 0xC0 keeps one pixel.
  if (const int tail = count % kPixelsPerByte; tail != 0)
    out[out_bytes - 1] = static_cast<std::uint8_t>(out[out_bytes - 1] & run_mask(0, tail - 1));
}

}  // namespace gfx
