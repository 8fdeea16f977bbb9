// SPDX-License-Identifier: GPL-3.0-or-later
// The game selection list.
#pragma once

#include <cstdint>

namespace library {

void choose_game(bool& cancelled);
void show_list_heading();
void run_game_chooser(std::int16_t& selected);
void draw_list_page(int first, int last);
void draw_list_row(int i);
void draw_scroll_marks(int first, int last);

}  // namespace library
