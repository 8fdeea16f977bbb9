// SPDX-License-Identifier: GPL-3.0-or-later
// The console: a text window with its cursor and attribute over whatever the
// display shows. In the text modes a character is a cell of video memory
// (character, attribute); in the graphics modes it is drawn as its 8 x 8
// glyph from the ROM font. The window and cursor are kept absolute and
// 1-based in the Machine record; every write goes through the bounds-checked
// video memory, so no window or cursor can reach outside the 16 KB.
#include "pc/console.h"

#include <algorithm>
#include <array>

#include "pc/font.h"
#include "pc/key_stroke.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace pc {

namespace {

constexpr int kRows = 25;

// Columns of the screen as the BIOS reports them for the current mode.
int screen_columns() {
  return video_mode(machine().video_mode).columns;
}

bool graphics() {
  return is_graphics_mode(machine().video_mode);
}

// Bytes of one 8 x 8 cell on the graphics screen per pixel line.
int cell_line_bytes() {
  return video_mode(machine().video_mode).bits_per_pixel;
}

// Byte offset of pixel line `line` of graphics cell (column, row), or -1 when
// the cell is not on the screen.
std::int64_t graphics_line_offset(int column, int row, int line) {
  int columns = video_mode(machine().video_mode).columns;
  if (column < 1 || column > columns || row < 1 || row > kRows) return -1;
  return line_offset((row - 1) * 8 + line) +
         static_cast<std::int64_t>(column - 1) * cell_line_bytes();
}

// Byte offset of text cell (column, row); may lie outside the video memory,
// where the bulk reads and writes drop it.
std::int64_t text_offset(int column, int row) {
  std::int64_t stride = static_cast<std::int64_t>(text_columns(machine().video_mode)) * 2;
  return static_cast<std::int64_t>(row - 1) * stride + static_cast<std::int64_t>(column - 1) * 2;
}

// The raw contents of one cell: 2 bytes in text, 8 lines of 1 or 2 bytes in graphics.
using CellBytes = std::array<std::uint8_t, 16>;
constexpr std::size_t kTextCellBytes = 2;
// The most bytes a row of cells has on one line: 80 text cells of two bytes.
constexpr std::size_t kMaxRowBytes = 160;

void write_cell(int column, int row, const CellBytes& b) {
  if (!graphics()) {
    video_write_span(text_offset(column, row), std::span(b).first(kTextCellBytes));
    return;
  }
  // The cell's place in each of its lines: the line's start and the same
  // bytes across.
  const std::int64_t first = graphics_line_offset(column, row, 0);
  if (first < 0) return;
  const int top = (row - 1) * 8;
  const std::int64_t across = first - line_offset(top);
  auto n = static_cast<std::size_t>(cell_line_bytes());
  auto& video = machine().video;
  for (int line = 0; line < 8; ++line) {
    const std::int64_t at = line_offset(top + line) + across;
    const auto bytes = std::span(b).subspan(static_cast<std::size_t>(line) * n, n);
    if (at < 0 || at + static_cast<std::int64_t>(n) > static_cast<std::int64_t>(kVideoBytes)) {
      video_write_span(at, bytes);  // clipped at the end of video memory
      continue;
    }
    // The byte or two of a line, written in place.
    for (std::size_t k = 0; k < n; ++k) video[static_cast<std::size_t>(at) + k] = bytes[k];
  }
}

// A blank cell: a space in the current attribute, or all pixels 0.
CellBytes blank_cell() {
  CellBytes b{};
  if (!graphics()) {
    b[0] = ' ';
    b[1] = machine().text_attr;
  }
  return b;
}

// Each bit of a byte doubled: bit i of the byte sets bits 2i and 2i + 1.
constexpr std::array<std::uint16_t, 256> kSpreadBits = [] {
  std::array<std::uint16_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v)
    for (int i = 0; i < 8; ++i)
      if (v & (1u << i)) t[v] = static_cast<std::uint16_t>(t[v] | (3u << (2 * i)));
  return t;
}();

// A character in a cell: in text its code and the current attribute; in
// graphics its glyph in colour (attribute AND 3) with every other pixel 0.
void draw_character(int column, int row, std::uint8_t c) {
  Machine& m = machine();
  CellBytes b{};
  if (!graphics()) {
    b[0] = c;
    b[1] = m.text_attr;
  } else {
    const Glyph& g = kRomFont[c];
    if (video_mode(m.video_mode).kind == ModeKind::kTwoColour) {
      bool on = (m.text_attr & 1) != 0;
      for (std::size_t line = 0; line < 8; ++line) b[line] = on ? g[line] : 0;
    } else {
      // Each set bit of a glyph row becomes a pixel of the colour: the row's
      // bits spread to two each, ANDed with the colour in every pixel.
      const auto colour = static_cast<std::uint16_t>((m.text_attr & 3) * 0x5555);
      for (std::size_t line = 0; line < 8; ++line) {
        const auto word = static_cast<std::uint16_t>(kSpreadBits[g[line]] & colour);
        b[line * 2] = static_cast<std::uint8_t>(word >> 8);
        b[line * 2 + 1] = static_cast<std::uint8_t>(word & 0xFF);
      }
    }
  }
  write_cell(column, row, b);
}

// Block operations (blanking, scrolling) act on the part of their rectangle
// that lies on the screen; a window reaching beyond it changes nothing there.
void clip_columns(int& left, int& right) {
  left = std::max(left, 1);
  right = std::min(right, screen_columns());
}

// The bytes of cells left..right of a row (both on the screen): one run in
// the text modes, one run per pixel line in the graphics modes.
struct RowRuns {
  int count = 0;
  std::array<std::int64_t, 8> offset{};
  std::size_t bytes = 0;
};

RowRuns row_runs(int row, int left, int right) {
  RowRuns runs;
  if (left > right) return runs;
  const auto cells = static_cast<std::size_t>(right - left + 1);
  if (!graphics()) {
    runs.count = 1;
    runs.offset[0] = text_offset(left, row);
    runs.bytes = cells * kTextCellBytes;
    return runs;
  }
  runs.count = 8;
  for (int line = 0; line < 8; ++line)
    runs.offset[static_cast<std::size_t>(line)] = graphics_line_offset(left, row, line);
  runs.bytes = cells * static_cast<std::size_t>(cell_line_bytes());
  return runs;
}

// Blanks columns left..right of a row: blanks in the current attribute, or
// all pixels 0.
void blank_row(int row, int left, int right) {
  if (row < 1 || row > kRows) return;
  clip_columns(left, right);
  const RowRuns runs = row_runs(row, left, right);
  if (runs.count == 0) return;
  if (graphics()) {
    for (int i = 0; i < runs.count; ++i)
      video_fill(runs.offset[static_cast<std::size_t>(i)], static_cast<std::int64_t>(runs.bytes),
                 0);
    return;
  }
  std::array<std::uint8_t, kMaxRowBytes> cells{};
  const CellBytes blank = blank_cell();
  for (std::size_t i = 0; i < runs.bytes; i += kTextCellBytes) {
    cells[i] = blank[0];
    cells[i + 1] = blank[1];
  }
  video_write_span(runs.offset[0], std::span(cells).first(runs.bytes));
}

// Copies columns left..right of row `from` to row `to`.
void copy_row(int from, int to, int left, int right) {
  const RowRuns src = row_runs(from, left, right);
  const RowRuns dst = row_runs(to, left, right);
  std::array<std::uint8_t, kMaxRowBytes> bytes{};
  for (int i = 0; i < src.count; ++i) {
    const auto line = static_cast<std::size_t>(i);
    video_read_span(src.offset[line], std::span(bytes).first(src.bytes));
    video_write_span(dst.offset[line], std::span(bytes).first(dst.bytes));
  }
}

// Moves rows top + 1 .. bottom of columns left .. right up by one and blanks
// the bottom row.
void scroll_up(int top, int bottom, int left, int right) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  clip_columns(left, right);
  for (int r = top; r < bottom; ++r) copy_row(r + 1, r, left, right);
  blank_row(bottom, left, right);
}

// Moves rows top .. bottom - 1 down by one and blanks the top row.
void scroll_down(int top, int bottom, int left, int right) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  clip_columns(left, right);
  for (int r = bottom; r > top; --r) copy_row(r - 1, r, left, right);
  blank_row(top, left, right);
}

// The window as it applies to the screen of the current mode: the part of
// it on the screen. A window set in 80 columns and kept when the BIOS enters
// a 40-column mode (the graphics screen is 40 x 25 cells) ends at column 40.
struct Window {
  int left, top, right, bottom;
};

Window active_window() {
  const Machine& m = machine();
  Window w{std::max(m.window_left, 1), std::max(m.window_top, 1),
           std::min(m.window_right, screen_columns()), std::min(m.window_bottom, kRows)};
  w.right = std::max(w.right, w.left);
  w.bottom = std::max(w.bottom, w.top);
  return w;
}

void line_feed() {
  Machine& m = machine();
  Window w = active_window();
  ++m.cursor_row;
  if (m.cursor_row > w.bottom) {
    scroll_up(w.top, w.bottom, w.left, w.right);
    m.cursor_row = w.bottom;
  }
}

void whole_screen_window(int columns) {
  Machine& m = machine();
  m.window_left = 1;
  m.window_top = 1;
  m.window_right = columns;
  m.window_bottom = kRows;
}

}  // namespace

void console_init() {
  Machine& m = machine();
  m.console_start_mode = m.video_mode;
  m.console_mode = m.video_mode;
  whole_screen_window(screen_columns());
  if (m.cursor_column < 1 || m.cursor_column > m.window_right) m.cursor_column = 1;
  if (m.cursor_row < 1 || m.cursor_row > m.window_bottom) m.cursor_row = 1;
  // A CGA has no EGA or VGA services: the text modes need the snow check.
  m.check_snow = m.video_mode <= 3;
}

std::uint8_t console_start_mode() {
  return machine().console_start_mode;
}
std::uint8_t console_mode() {
  return machine().console_mode;
}

void text_mode(std::uint8_t mode) {
  Machine& m = machine();
  bios_set_mode(mode);
  m.console_mode = mode;
  whole_screen_window(screen_columns());
  m.cursor_column = 1;
  m.cursor_row = 1;
}

void clear_screen() {
  Machine& m = machine();
  Window w = active_window();
  for (int r = w.top; r <= w.bottom; ++r) blank_row(r, w.left, w.right);
  m.cursor_column = w.left;
  m.cursor_row = w.top;
}

void clear_to_end_of_line() {
  const Machine& m = machine();
  blank_row(m.cursor_row, m.cursor_column, active_window().right);
}

void set_window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > screen_columns() || y2 > kRows) return;
  Machine& m = machine();
  m.window_left = x1;
  m.window_top = y1;
  m.window_right = x2;
  m.window_bottom = y2;
  m.cursor_column = x1;
  m.cursor_row = y1;
}

void insert_line() {
  const Machine& m = machine();
  Window w = active_window();
  if (m.cursor_row < w.top || m.cursor_row > w.bottom) return;
  scroll_down(m.cursor_row, w.bottom, w.left, w.right);
}

void delete_line() {
  const Machine& m = machine();
  Window w = active_window();
  if (m.cursor_row < w.top || m.cursor_row > w.bottom) return;
  scroll_up(m.cursor_row, w.bottom, w.left, w.right);
}

void goto_xy(int column, int row) {
  Machine& m = machine();
  if (column < 1 || row < 1) return;
  int x = m.window_left + column - 1;
  int y = m.window_top + row - 1;
  Window w = active_window();
  if (x > w.right || y > w.bottom) return;
  m.cursor_column = x;
  m.cursor_row = y;
}

int where_x() {
  return machine().cursor_column - machine().window_left + 1;
}
int where_y() {
  return machine().cursor_row - machine().window_top + 1;
}

void text_colour(int c) {
  Machine& m = machine();
  auto v = static_cast<std::uint8_t>(c & 0xFF);
  m.text_attr = static_cast<std::uint8_t>((m.text_attr & 0x70) | (v & 0x0F) | (v >= 16 ? 0x80 : 0));
}

void text_background(int c) {
  Machine& m = machine();
  m.text_attr = static_cast<std::uint8_t>((m.text_attr & 0x8F) | ((c & 7) << 4));
}

std::uint8_t text_attr() {
  return machine().text_attr;
}
void set_text_attr(std::uint8_t attr) {
  machine().text_attr = attr;
}

void write_char(std::uint8_t c) {
  Machine& m = machine();
  switch (c) {
    case kCharBell:
      ++m.beeps;
      if (m.host != nullptr) m.host->beep();
      return;
    case kCharBackspace:
      if (m.cursor_column > active_window().left) --m.cursor_column;
      return;
    case kCharLineFeed:
      line_feed();
      return;
    case kCharReturn:
      m.cursor_column = active_window().left;
      return;
    default:
      draw_character(m.cursor_column, m.cursor_row, c);
      ++m.cursor_column;
      if (m.cursor_column > active_window().right) {
        m.cursor_column = active_window().left;
        line_feed();
      }
      return;
  }
}

void write_text(const Text& t) {
  for (int i = 0; i < t.length(); ++i) write_char(t[i]);
}

bool key_pressed() {
  if (machine().has_pending_scan) return true;
  return bios_key_available();
}

std::uint8_t read_key() {
  Machine& m = machine();
  if (m.has_pending_scan) {
    m.has_pending_scan = false;
    return m.pending_scan;
  }
  KeyStroke k = bios_read_key();
  if (k.ch == 0) {
    m.pending_scan = k.scan;
    m.has_pending_scan = true;
  }
  return k.ch;
}

void delay_ms(std::uint32_t ms) {
  if (machine().host != nullptr) machine().host->delay(ms);
}

void set_check_snow(bool on) {
  machine().check_snow = on;
}
bool check_snow() {
  return machine().check_snow;
}

}  // namespace pc
