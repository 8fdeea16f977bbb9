// SPDX-License-Identifier: GPL-3.0-or-later
// Text windows and screen text, written straight into text video memory.
#include "ui/text_screen.h"

#include <algorithm>
#include <array>

#include "pc/cga.h"
#include "pc/console.h"
#include "pc/video.h"

namespace ui {

namespace {

constexpr int kFillLimit = 80;

bool g_mono_screen = false;
std::uint16_t g_video_segment = pc::kColourSegment;

// Frame pieces in drawing order: top-left, bottom-left, top-right,
// bottom-right, horizontal, vertical.
using FrameStyle = std::array<std::uint8_t, 6>;
constexpr FrameStyle kDoubleFrame = {201, 200, 187, 188, 205, 186};
constexpr FrameStyle kSingleFrame = {218, 192, 191, 217, 196, 179};
constexpr FrameStyle kConsoleDoubleFrame = {201, 200, 187, 188, 205, 186};
constexpr FrameStyle kConsoleSingleFrame = {218, 192, 191, 217, 196, 179};

// put_text and paint_attr take the row stride from the console's mode.
long long console_stride() {
  return 2LL * pc::text_columns(pc::console_mode());
}
// save_area and restore_area ask the BIOS; only mode 1 has 40 columns there.
long long bios_stride(std::uint8_t mode) {
  return mode == 1 ? 80 : 160;
}

long long cell_offset(long long column, long long row, long long stride) {
  return (row - 1) * stride + (column - 1) * 2;
}

constexpr long long kVideoEnd = static_cast<long long>(pc::kVideoBytes);

// A write outside video memory is dropped here rather than wrapped, so an
// offset before the screen never lands back inside it.
void write_byte(long long offset, std::uint8_t value) {
  if (offset < 0 || offset >= kVideoEnd) return;
  pc::far_write(g_video_segment, static_cast<std::uint32_t>(offset), value);
}

std::uint8_t read_byte(long long offset) {
  if (offset < 0 || offset >= kVideoEnd) return 0;
  return pc::far_read(g_video_segment, static_cast<std::uint32_t>(offset));
}

long long floor_div(long long a, long long b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The rows lo..hi (clipped) on which a run of `bytes` bytes starting at byte
// `column_bytes` of the row can touch video memory; rows outside them would
// write nothing, so loops skip them instead of counting through them.
struct RowRange {
  long long first, last;
};
RowRange rows_in_memory(long long lo, long long hi, long long column_bytes, long long bytes,
                        long long stride) {
  // (r - 1) * stride + column_bytes + bytes > 0 and (r - 1) * stride + column_bytes < end.
  const long long first = floor_div(-column_bytes - bytes, stride) + 2;
  const long long last = floor_div(kVideoEnd - column_bytes - 1, stride) + 1;
  return {std::max(lo, first), std::min(hi, last)};
}

// Snow-free writes on a CGA: write during a vertical retrace at once,
// otherwise let a horizontal retrace in progress end and write at the start
// of the next one.
void wait_for_snow_free_moment() {
  if (pc::check_snow()) pc::wait_snow_free();
}

void wait_for_vertical_retrace() {
  pc::wait_status(pc::kStatusVerticalRetrace, pc::StatusWait::kUntilSet);
}

pc::Text one_char(std::uint8_t c) {
  pc::Text t;
  t.push_back(c);
  return t;
}

pc::Text repeated(std::uint8_t c, long long count) {
  pc::Text t;
  if (count > 0) t.resize(static_cast<int>(std::min<long long>(count, pc::Text::kMaxLength)), c);
  return t;
}

}  // namespace

void init_text_screen() {
  g_mono_screen = pc::console_start_mode() == 7;
  g_video_segment = g_mono_screen ? pc::kMonoSegment : pc::kColourSegment;
}

void reset_text_screen() {
  g_mono_screen = false;
  g_video_segment = pc::kColourSegment;
}

bool mono_screen() {
  return g_mono_screen;
}
std::uint16_t video_segment() {
  return g_video_segment;
}

void ensure_text_screen() {
  if (pc::is_graphics_mode(pc::bios_get_mode())) pc::text_mode(pc::kVideoModeText40);
}

namespace {

// The cells of a text from byte `start` of video memory, all in one
// attribute. Each cell waits for its snow-free moment, as the runtime writes
// them one by one; the waits leave video memory alone, so the cells then go
// in together.
void put_cells(const pc::Text& text, long long start, std::uint8_t attr) {
  const int n = text.length();
  if (n == 0) return;
  if (pc::check_snow()) pc::wait_snow_free(n);
  std::array<std::uint8_t, 2 * pc::Text::kMaxLength> cells;  // the first 2 n are used
  for (int i = 0; i < n; ++i) {
    cells[static_cast<std::size_t>(2 * i)] = text[i];
    cells[static_cast<std::size_t>(2 * i + 1)] = attr;
  }
  // Only the bytes inside video memory: an offset before or past it is
  // dropped, never wrapped back into the screen.
  const long long first = std::max(start, 0LL);
  const long long last = std::min(start + 2LL * n, kVideoEnd);
  if (first >= last) return;
  pc::far_write_span(g_video_segment, static_cast<std::uint32_t>(first),
                     std::span(cells).subspan(static_cast<std::size_t>(first - start),
                                              static_cast<std::size_t>(last - first)));
}

}  // namespace

void put_text(const pc::Text& text, int column, int row, std::uint8_t attr) {
  put_cells(text, cell_offset(column, row, console_stride()), attr);
}

void paint_attr(int column, int row, int count, std::uint8_t attr) {
  const long long start = cell_offset(column, row, console_stride());
  // Only the cells whose attribute byte lies in video memory: a huge count
  // or a start far off the screen does not count through cells that would
  // write nothing.
  const long long first = std::max(0LL, -floor_div(start + 1, 2));
  const long long last =
      std::min(static_cast<long long>(count) - 1, floor_div(kVideoEnd - start - 2, 2));
  for (long long i = first; i <= last; ++i) {
    wait_for_snow_free_moment();
    write_byte(start + 2 * i + 1, attr);
  }
}

void draw_frame(int x1, int y1, int x2, int y2, std::uint8_t attr, FrameLine line) {
  const bool double_line = line == FrameLine::kDouble;
  const FrameStyle& f = double_line ? kDoubleFrame : kSingleFrame;
  const long long stride = console_stride();
  auto at = [stride](long long column, long long row) { return cell_offset(column, row, stride); };
  pc::text_colour(attr);
  put_cells(one_char(f[0]), at(x1, y1), attr);
  put_cells(one_char(f[1]), at(x1, y2), attr);
  put_cells(one_char(f[2]), at(x2, y1), attr);
  put_cells(one_char(f[3]), at(x2, y2), attr);
  // The vertical pieces of both sides are the same character in the same
  // attribute, so each side can be drawn over the rows where it reaches
  // video memory without changing what the screen shows.
  const pc::Text v = one_char(f[5]);
  for (long long side : {static_cast<long long>(x1), static_cast<long long>(x2)}) {
    const RowRange rows = rows_in_memory(static_cast<long long>(y1) + 1,
                                         static_cast<long long>(y2) - 1, (side - 1) * 2, 2, stride);
    for (long long r = rows.first; r <= rows.last; ++r) put_cells(v, at(side, r), attr);
  }
  const pc::Text h = repeated(f[4], static_cast<long long>(x2) - x1 - 1);
  put_cells(h, at(static_cast<long long>(x1) + 1, y1), attr);
  put_cells(h, at(static_cast<long long>(x1) + 1, y2), attr);
}

void draw_frame_console(int x1, int y1, int x2, int y2, int colour, FrameLine line) {
  const bool double_line = line == FrameLine::kDouble;
  const FrameStyle& f = double_line ? kConsoleDoubleFrame : kConsoleSingleFrame;
  pc::text_colour(colour);
  // A piece goes to its cell through the console cursor. A cell the cursor
  // cannot reach (off the screen or the window) gets no piece: written at
  // wherever the cursor happened to stand, it would land somewhere else.
  constexpr long long kFarthest = 255;
  auto piece = [](long long column, long long row, const pc::Text& t) {
    if (column < 1 || row < 1 || column > kFarthest || row > kFarthest) return;
    const int c = static_cast<int>(column);
    const int r = static_cast<int>(row);
    pc::goto_xy(c, r);
    if (pc::where_x() != c || pc::where_y() != r) return;
    pc::write_text(t);
  };
  piece(x1, y1, one_char(f[0]));
  piece(x1, y2, one_char(f[1]));
  piece(x2, y1, one_char(f[2]));
  piece(x2, y2, one_char(f[3]));
  const pc::Text v = one_char(f[5]);
  const long long top = std::max(static_cast<long long>(y1) + 1, 1LL);
  const long long bottom = std::min(static_cast<long long>(y2) - 1, kFarthest);
  for (long long r = top; r <= bottom; ++r) {
    piece(x1, r, v);
    piece(x2, r, v);
  }
  const pc::Text h = repeated(f[4], static_cast<long long>(x2) - x1 - 1);
  piece(static_cast<long long>(x1) + 1, y1, h);
  piece(static_cast<long long>(x1) + 1, y2, h);
}

void fill_area(int x1, int y1, int x2, int y2, int colour) {
  if (y2 < y1 || x2 < x1) return;
  const long long wide = static_cast<long long>(x2) - x1 + 1;
  const pc::Text blanks = repeated(' ', std::min<long long>(wide, kFillLimit));
  const auto attr = static_cast<std::uint8_t>((colour & 0x0F) << 4);  // colour x 16, low 8 bits
  const long long stride = console_stride();
  const RowRange rows =
      rows_in_memory(y1, y2, (static_cast<long long>(x1) - 1) * 2, 2LL * blanks.length(), stride);
  for (long long r = rows.first; r <= rows.last; ++r)
    put_cells(blanks, cell_offset(x1, r, stride), attr);
}

std::int16_t area_bytes(int x1, int y1, int x2, int y2) {
  const long long bytes =
      (static_cast<long long>(x2) - x1 + 1) * 2 * (static_cast<long long>(y2) - y1 + 1) + 4;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes & 0xFFFF));
}

void save_area(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block) {
  const long long width = static_cast<long long>(x2) - x1 + 1;
  const long long height = static_cast<long long>(y2) - y1 + 1;
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return;
  const long long row_bytes = width * 2;
  if (static_cast<long long>(block.size()) < 4 + row_bytes * height) return;

  block[0] = static_cast<std::uint8_t>(width & 0xFF);
  block[1] = static_cast<std::uint8_t>(width >> 8);
  block[2] = static_cast<std::uint8_t>(height & 0xFF);
  block[3] = static_cast<std::uint8_t>(height >> 8);

  const std::uint8_t mode = pc::bios_get_mode();
  const long long stride = bios_stride(mode);
  std::size_t at = 4;
  for (long long r = 0; r < height; ++r) {
    if ((mode & 1) != 0) wait_for_vertical_retrace();
    const long long from = cell_offset(x1, y1, stride) + r * stride;
    for (long long b = 0; b < row_bytes; ++b) block[at++] = read_byte(from + b);
  }
}

void restore_area(std::span<const std::uint8_t> block, int column, int row) {
  if (block.size() < 4) return;
  const long long width = block[0] | (block[1] << 8);
  const long long height = block[2] | (block[3] << 8);
  if (width == 0) return;
  const long long row_bytes = width * 2;
  // Only the rows the block really holds are written back.
  const long long rows = std::min(height, (static_cast<long long>(block.size()) - 4) / row_bytes);

  const std::uint8_t mode = pc::bios_get_mode();
  const long long stride = bios_stride(mode);
  std::size_t at = 4;
  for (long long r = 0; r < rows; ++r) {
    if (r == 0 || mode != 1) wait_for_vertical_retrace();
    const long long to = cell_offset(column, row, stride) + r * stride;
    for (long long b = 0; b < row_bytes; ++b) write_byte(to + b, block[at++]);
  }
}

}  // namespace ui
