/*
 * Draws the emulated CGA screen into a Frame of RGB pixels. render_frame sizes the frame from the
 * video mode and picks the colour graphics, high resolution or text renderer, which reads video
 * memory and turns colour numbers into RGB through kCgaPalette. The sizing has to come first,
 * because put writes without a bounds check. scale_frame works on a finished frame and knows
 * nothing of the machine.
 */
#include "host/render.h"

#include <algorithm>

#include "pc/font.h"

namespace host {

namespace {

// Character cells are 8 x 8 pixels, so 25 rows fill the 200 lines and 40 or 80 columns fill the
// 320 or 640 pixels set by frame_size.
constexpr int kCell = 8;
constexpr int kRows = 25;

bool is_forty_columns(std::uint8_t mode) {
  return mode == 0 || mode == 1;
}
bool is_colour_graphics(std::uint8_t mode) {
  return mode == 4 || mode == 5;
}

void fill(Frame& f, std::uint32_t rgb) {
  std::fill(f.rgb.begin(), f.rgb.end(), rgb);
}

void put(Frame& f, int x, int y, std::uint32_t rgb) {
  f.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
        static_cast<std::size_t>(x)] = rgb;
}

std::uint8_t pixel_byte(const pc::Machine& m, int x_byte, int y) {
  std::uint32_t offset = 0x2000u * static_cast<std::uint32_t>(y % 2) +
                         80u * static_cast<std::uint32_t>(y / 2) +
                         static_cast<std::uint32_t>(x_byte);
  return offset < pc::kVideoBytes ? m.video[offset] : 0;
}

void render_colour_graphics(const pc::Machine& m, Frame& f) {
  auto colours = mode4_colours(m.colour_select, m.mode_control);
  for (int y = 0; y < 200; ++y) {
    for (int xb = 0; xb < 80; ++xb) {
      std::uint8_t b = pixel_byte(m, xb, y);
      for (int i = 0; i < 4; ++i) {
        // The leftmost pixel sits in the top two bits: 0x1B gives the values 0, 1, 2, 3.
        int value = (b >> (6 - 2 * i)) & 3;
        put(f, xb * 4 + i, y, kCgaPalette[colours[static_cast<std::size_t>(value)]]);
      }
    }
  }
}

void render_high_resolution(const pc::Machine& m, Frame& f) {
  // Mode 6: set pixels show the colour-select foreground, clear ones black.
  std::uint32_t on = kCgaPalette[m.colour_select & 0x0F];
  for (int y = 0; y < 200; ++y) {
    for (int xb = 0; xb < 80; ++xb) {
      std::uint8_t b = pixel_byte(m, xb, y);
      for (int i = 0; i < 8; ++i) put(f, xb * 8 + i, y, (b & (0x80 >> i)) ? on : kCgaPalette[0]);
    }
  }
}

bool cursor_line(const pc::Machine& m, int line) {
  int start = m.cursor_start & 0x1F;
  int end = m.cursor_end & 0x1F;
  if (start <= end) return line >= start && line <= end;
  // The CRT controller wraps a cursor whose start lies below its end: it
  // shows the top lines down to the end and from the start to the bottom.
  return line <= end || line >= start;
}

void render_text(const pc::Machine& m, Frame& f, bool blink_on, bool cursor_on) {
  int columns = is_forty_columns(m.video_mode) ? 40 : 80;
  bool blink_enabled = (m.mode_control & 0x20) != 0;
  // Bit 0x20 of the cursor start register switches the cursor off whatever the caller asks.
  bool cursor_visible = cursor_on && (m.cursor_start & 0x20) == 0;
  // The machine counts cursor positions from 1, the loops below from 0.
  int cursor_x = m.cursor_column - 1;
  int cursor_y = m.cursor_row - 1;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      std::size_t offset = static_cast<std::size_t>((row * columns + col) * 2);
      std::uint8_t ch = m.video[offset];
      std::uint8_t attr = m.video[offset + 1];
      std::uint32_t fg = kCgaPalette[attr & 0x0F];
      // With blinking enabled, the top attribute bit means blink and leaves three bits for the
      // background. Attribute 0x9E is then blinking colour 14 on 1; with blinking disabled it is
      // steady 14 on 9.
      std::uint32_t bg = kCgaPalette[blink_enabled ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F];
      bool hidden = blink_enabled && (attr & 0x80) != 0 && !blink_on;
      bool has_cursor = cursor_visible && col == cursor_x && row == cursor_y;
      const pc::Glyph& glyph = pc::kRomFont[ch];
      for (int line = 0; line < kCell; ++line) {
        std::uint8_t bits = hidden ? 0 : glyph[static_cast<std::size_t>(line)];
        // Applied after hiding, so the cursor still shows over a character in its dark phase.
        if (has_cursor && cursor_line(m, line)) bits = 0xFF;
        for (int i = 0; i < kCell; ++i)
          put(f, col * kCell + i, row * kCell + line, (bits & (0x80 >> i)) ? fg : bg);
      }
    }
  }
}

}  // namespace

void frame_size(std::uint8_t video_mode, int& width, int& height) {
  width = (is_forty_columns(video_mode) || is_colour_graphics(video_mode)) ? 320 : 640;
  height = 200;
}

// Returns palette indexes for pixel values 0 to 3. The burst bit is tested first and so overrides
// the palette bit 0x20. Intensity adds 8 to the last three only: colour_select 0x30 with
// mode_control 0 gives 0, 11, 13, 15.
std::array<std::uint8_t, 4> mode4_colours(std::uint8_t colour_select, std::uint8_t mode_control) {
  std::uint8_t intensity = (colour_select & 0x10) ? 8 : 0;
  std::array<std::uint8_t, 4> c{};
  c[0] = colour_select & 0x0F;
  if (mode_control & 0x04) {  // colour burst off: the third palette
    c[1] = 3;
    c[2] = 4;
    c[3] = 7;
  } else if (colour_select & 0x20) {
    c[1] = 3;
    c[2] = 5;
    c[3] = 7;
  } else {
    c[1] = 2;
    c[2] = 4;
    c[3] = 6;
  }
  for (std::size_t i = 1; i < 4; ++i) c[i] = static_cast<std::uint8_t>(c[i] | intensity);
  return c;
}

void render_frame(const pc::Machine& m, Frame& frame, bool blink_on, bool cursor_on) {
  frame_size(m.video_mode, frame.width, frame.height);
  // A reused frame may keep old pixels after resize, so each path below has to write the whole
  // frame.
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  // Bit 0x08 enables the video signal; while it is clear the screen is black whatever memory
  // holds.
  if ((m.mode_control & 0x08) == 0) {
    fill(frame, kCgaPalette[0]);
    return;
  }
  if (is_colour_graphics(m.video_mode)) {
    render_colour_graphics(m, frame);
  } else if (m.video_mode == 6) {
    render_high_resolution(m, frame);
  } else {
    render_text(m, frame, blink_on, cursor_on);
  }
}

Frame scale_frame(const Frame& frame, int width, int height) {
  Frame out;
  out.width = std::max(width, 1);
  out.height = std::max(height, 1);
  out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  if (frame.width <= 0 || frame.height <= 0) return out;
  for (int y = 0; y < out.height; ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * frame.height / out.height);
    for (int x = 0; x < out.width; ++x) {
      int sx = static_cast<int>(static_cast<long long>(x) * frame.width / out.width);
      put(out, x, y, frame.at(sx, sy));
    }
  }
  return out;
}

}  // namespace host
