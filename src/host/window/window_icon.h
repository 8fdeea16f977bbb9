// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon as RGBA pixels, made at build time from data/icons/vorur.svg.
#pragma once

namespace host {

extern const int window_icon_width;
extern const int window_icon_height;
extern const unsigned char window_icon_rgba[];

}  // namespace host
