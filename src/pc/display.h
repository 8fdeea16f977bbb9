// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture on the monitor is made of: video memory and the few bytes
// of adapter and console state a renderer, a dump or a changed-picture test
// needs. A view of the machine, valid while the machine is unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "pc/cga.h"

namespace pc {

struct Machine;

struct Display {
  std::span<const std::uint8_t, kVideoBytes> video;
  std::uint8_t mode = 3;                  // BIOS video mode
  std::uint8_t colour_select = 0;         // port 0x3D9
  std::uint8_t mode_control = 0;          // port 0x3D8
  std::uint8_t cursor_start = 6;          // cursor shape: start line, bit 5 hides it
  std::uint8_t cursor_end = 7;            // cursor shape: end line
  int cursor_column = 1, cursor_row = 1;  // console cursor, 1-based
};

// The display of the one machine of the process, or of a given machine record.
Display display();
Display display_of(const Machine& m);

}  // namespace pc
