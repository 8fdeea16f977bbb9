// SPDX-License-Identifier: GPL-3.0-or-later
// The changed-picture test every host shares: whether the picture of the
// display must be made and shown again. Its inputs are everything the picture
// depends on: video memory, the mode, the colour-select and mode-control
// values, the cursor's shape and place, and the blink and cursor phases. Only
// the inputs the picture shows count: nothing while the display is off but
// the mode (the size of the black picture), no cursor or phases in the
// graphics modes, no colour select in text, and only the bytes of video
// memory that hold the mode's cells or lines.
//
//   host::ShownPicture shown;
//   if (host::picture_changed(shown, pc::display(), phase)) { render, present }
#pragma once

#include <array>
#include <cstdint>

#include "host/display/phases.h"
#include "pc/display.h"

namespace host {

// What the picture last shown was made of.
struct ShownPicture {
  bool valid = false;
  std::array<std::uint8_t, pc::kVideoBytes> video{};
  std::uint8_t mode = 0, colour_select = 0, mode_control = 0, cursor_start = 0, cursor_end = 0;
  int cursor_column = 0, cursor_row = 0;
  bool blink_on = true, cursor_on = true;
};

// Whether the picture of `d` at `phase` differs from the one `shown` holds;
// when it does, `shown` takes the new one. A record never used (or
// forgotten) differs from every picture.
bool picture_changed(ShownPicture& shown, const pc::Display& d, const PhaseState& phase);

// The next test reports a change whatever the display holds (the window was
// exposed, resized or lost its textures).
void forget_picture(ShownPicture& shown);

}  // namespace host
