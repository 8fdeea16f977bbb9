// SPDX-License-Identifier: GPL-3.0-or-later
// The bidirectional line editor.
#pragma once

#include "pc/text.h"

namespace ui {

enum class Direction { right_to_left, left_to_right };

void edit_line(int x, int y, int max_length, std::uint8_t attr, Direction direction, pc::Text& text,
               bool& escaped);

}  // namespace ui
