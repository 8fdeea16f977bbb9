// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/frame_change.h"

#include <algorithm>

#include "pc/cga.h"

namespace host {

namespace {

// The inputs of the picture of d, with the ones it does not show cleared.
ShownPicture inputs_of(const pc::Display& d, const PhaseState& phase) {
  ShownPicture p;
  p.valid = true;
  p.mode = d.mode;
  p.mode_control = d.mode_control;
  if ((d.mode_control & pc::kModeVideoEnable) == 0) {
    p.mode_control = 0;  // black, whatever else it holds
    return p;
  }
  const pc::VideoMode mode = pc::video_mode(d.mode);
  auto copy = [&](std::size_t from, std::size_t bytes) {
    std::copy_n(d.video.begin() + static_cast<std::ptrdiff_t>(from), bytes,
                p.video.begin() + static_cast<std::ptrdiff_t>(from));
  };
  if (mode.graphics()) {
    // The two banks of lines; the bytes after each bank's last line show nothing.
    constexpr std::size_t kBank = pc::kGraphicsLines / 2 * pc::kGraphicsLineBytes;
    copy(0, kBank);
    copy(pc::kOddLineBank, kBank);
    p.colour_select = d.colour_select;
    return p;
  }
  copy(0, static_cast<std::size_t>(mode.columns * mode.rows * 2));
  p.cursor_start = d.cursor_start;
  p.cursor_end = d.cursor_end;
  p.cursor_column = d.cursor_column;
  p.cursor_row = d.cursor_row;
  p.blink_on = phase.blink_on;
  p.cursor_on = phase.cursor_on;
  return p;
}

bool same(const ShownPicture& a, const ShownPicture& b) {
  return a.valid && b.valid && a.mode == b.mode && a.colour_select == b.colour_select &&
         a.mode_control == b.mode_control && a.cursor_start == b.cursor_start &&
         a.cursor_end == b.cursor_end && a.cursor_column == b.cursor_column &&
         a.cursor_row == b.cursor_row && a.blink_on == b.blink_on && a.cursor_on == b.cursor_on &&
         a.video == b.video;
}

}  // namespace

bool picture_changed(ShownPicture& shown, const pc::Display& d, const PhaseState& phase) {
  ShownPicture now = inputs_of(d, phase);
  if (same(shown, now)) return false;
  shown = now;
  return true;
}

void forget_picture(ShownPicture& shown) {
  shown.valid = false;
}

}  // namespace host
