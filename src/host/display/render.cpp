// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/render.h"

#include <algorithm>

#include "pc/font.h"

namespace host {

namespace {

// Draws the emulated display into a Frame of one 32-bit colour per pixel. render_frame sizes the
// buffer from the video mode, then hands it to the drawing function for that kind of mode, which
// writes through row_of and so relies on the size being set first. Text cells also depend on the
// blink and cursor phases passed in. scale_frame is a separate step that makes a resized copy of a
// finished frame.
constexpr int kCell = 8;

std::uint32_t* row_of(Frame& f, int y) {
  return f.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width);
}

// Each byte of a line holds four pixels, the leftmost in the two high bits.
void render_colour_graphics(const pc::Display& d, Frame& f) {
  auto colours = mode4_colours(d.colour_select, d.mode_control);
  std::array<std::uint32_t, 4> rgb{};
  // The four pixel values are turned into RGB once per frame, so the inner loop only indexes this
  // small table.
  for (std::size_t i = 0; i < 4; ++i) rgb[i] = kCgaPalette[colours[i]];
  for (int y = 0; y < pc::kGraphicsLines; ++y) {
    // CGA graphics memory keeps even and odd lines in separate banks, so a line's start comes from
    // line_offset and not from y times the line length.
    const std::uint8_t* line = d.video.data() + pc::line_offset(y);
    std::uint32_t* out = row_of(f, y);
    for (int xb = 0; xb < pc::kGraphicsLineBytes; ++xb, out += 4) {
      const std::uint8_t b = line[xb];
      // For example, byte 0x1B (binary 00 01 10 11) gives the pixel values 0, 1, 2 and 3 from left
      // to right.
      out[0] = rgb[b >> 6];
      out[1] = rgb[(b >> 4) & 3];
      out[2] = rgb[(b >> 2) & 3];
      out[3] = rgb[b & 3];
    }
  }
}

void render_high_resolution(const pc::Display& d, Frame& f) {
  // Mode 6: set pixels show the colour-select foreground, clear ones black.
  const std::uint32_t on = kCgaPalette[d.colour_select & pc::kColourSelectBackground];
  const std::uint32_t off = kCgaPalette[pc::kBlack];
  for (int y = 0; y < pc::kGraphicsLines; ++y) {
    const std::uint8_t* line = d.video.data() + pc::line_offset(y);
    std::uint32_t* out = row_of(f, y);
    for (int xb = 0; xb < pc::kGraphicsLineBytes; ++xb)
      for (int i = 0; i < 8; ++i) *out++ = (line[xb] & (0x80 >> i)) ? on : off;
  }
}

bool cursor_line(const pc::Display& d, int line) {
  int start = d.cursor_start & pc::kCursorLineMask;
  int end = d.cursor_end & pc::kCursorLineMask;
  if (start <= end) return line >= start && line <= end;
  // The CRT controller wraps a cursor whose start lies below its end: it
  // shows the top lines down to the end and from the start to the bottom.
  return line <= end || line >= start;
}

void render_text(const pc::Display& d, Frame& f, bool blink_on, bool cursor_on) {
  const pc::VideoMode mode = pc::video_mode(d.mode);
  const int columns = mode.columns;
  const bool blink_enabled = (d.mode_control & pc::kModeBlink) != 0;
  const bool cursor_visible = cursor_on && (d.cursor_start & pc::kCursorOff) == 0;
  // The display counts the cursor's column and row from 1, the loops below from 0. A cursor off
  // the screen matches no cell and so is not drawn.
  const int cursor_x = d.cursor_column - 1;
  const int cursor_y = d.cursor_row - 1;
  for (int row = 0; row < mode.rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      // Each cell takes two bytes, the character and then its attribute: in 80 columns, row 1,
      // column 2 is at offset 164.
      const std::size_t offset = static_cast<std::size_t>((row * columns + col) * 2);
      const std::uint8_t ch = d.video[offset];
      const std::uint8_t attr = d.video[offset + 1];
      const std::uint32_t fg = kCgaPalette[attr & 0x0F];
      // With blinking enabled the top attribute bit means blink, leaving three bits for the
      // background; otherwise it is the background's intensity. Attribute 0x9F is thus white on
      // blue and blinking, or steady white on light blue.
      const std::uint32_t bg = kCgaPalette[blink_enabled ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F];
      const bool hidden = blink_enabled && (attr & pc::kAttrBlink) != 0 && !blink_on;
      const bool has_cursor = cursor_visible && col == cursor_x && row == cursor_y;
      const pc::Glyph& glyph = pc::kRomFont[ch];
      for (int line = 0; line < kCell; ++line) {
        // A hidden character loses only its glyph; the cell's background is still painted.
        std::uint8_t bits = hidden ? 0 : glyph[static_cast<std::size_t>(line)];
        // Applied after the blink test, so that the cursor shows even over a character in its
        // hidden phase. It takes the cell's foreground colour.
        if (has_cursor && cursor_line(d, line)) bits = 0xFF;
        std::uint32_t* out = row_of(f, row * kCell + line) + col * kCell;
        for (int i = 0; i < kCell; ++i) out[i] = (bits & (0x80 >> i)) ? fg : bg;
      }
    }
  }
}

}  // namespace

void frame_size(std::uint8_t video_mode, int& width, int& height) {
  const pc::VideoMode mode = pc::video_mode(video_mode);
  width = mode.width;
  height = mode.height;
}

// The mode-control bit is tested before the palette bit and so overrides it, while the intensity
// bit works with all three palettes.
std::array<std::uint8_t, 4> mode4_colours(std::uint8_t colour_select, std::uint8_t mode_control) {
  std::uint8_t intensity = (colour_select & pc::kColourSelectIntensity) ? 8 : 0;
  std::array<std::uint8_t, 4> c{};
  c[0] = colour_select & pc::kColourSelectBackground;
  if (mode_control & pc::kModeColourBurstOff) {  // the third palette
    c[1] = pc::kCyan;
    c[2] = pc::kRed;
    c[3] = pc::kLightGrey;
  } else if (colour_select & pc::kColourSelectPalette1) {
    c[1] = pc::kCyan;
    c[2] = pc::kMagenta;
    c[3] = pc::kLightGrey;
  } else {
    c[1] = pc::kGreen;
    c[2] = pc::kRed;
    c[3] = pc::kBrown;
  }
  // Starts at 1 because entry 0 is the background, taken whole from the colour-select value.
  // Setting bit 3 turns cyan (3) into light cyan (11).
  for (std::size_t i = 1; i < 4; ++i) c[i] = static_cast<std::uint8_t>(c[i] | intensity);
  return c;
}

void render_frame(const pc::Display& d, Frame& frame, const PhaseState& phase) {
  frame_size(d.mode, frame.width, frame.height);
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  if ((d.mode_control & pc::kModeVideoEnable) == 0) {
    // The size is set before this, so a disabled display still yields a full black picture of the
    // mode's dimensions.
    std::fill(frame.rgb.begin(), frame.rgb.end(), kCgaPalette[pc::kBlack]);
    return;
  }
  switch (pc::video_mode(d.mode).kind) {
    case pc::ModeKind::kFourColour:
      render_colour_graphics(d, frame);
      break;
    case pc::ModeKind::kTwoColour:
      render_high_resolution(d, frame);
      break;
    case pc::ModeKind::kText:
      render_text(d, frame, phase.blink_on, phase.cursor_on);
      break;
  }
}

Frame scale_frame(const Frame& frame, int width, int height) {
  Frame out;
  out.width = std::max(width, 1);
  out.height = std::max(height, 1);
  out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // An empty source has no pixel to sample, so the result stays filled with zeros, which is black.
  if (frame.width <= 0 || frame.height <= 0) return out;
  for (int y = 0; y < out.height; ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * frame.height / out.height);
    for (int x = 0; x < out.width; ++x) {
      int sx = static_cast<int>(static_cast<long long>(x) * frame.width / out.width);
      row_of(out, y)[x] = frame.at(sx, sy);
    }
  }
  return out;
}

}  // namespace host
