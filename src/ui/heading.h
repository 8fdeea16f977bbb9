// SPDX-License-Identifier: GPL-3.0-or-later
// The heading of the menu screens: a blue screen in a single frame, the
// program's title at the right of the top line and what Esc does at its left
// (a click on it is Esc).
#pragma once

#include "pc/text.h"

namespace ui {

void show_heading(const pc::Text& esc_hint);

}  // namespace ui
