// SPDX-License-Identifier: GPL-3.0-or-later
// The footer, help, the leave panel and the endings of a game.
#pragma once

#include "ui/pointer_input.h"

namespace play {

void draw_play_footer();
// The footer's leave and help hints as click targets, where it is shown.
void add_footer_hints(ui::ClickTargets& targets);
void show_help();
bool confirm_leave_board();
void draw_choice_box(int column, int row, int colour);
void show_game_end();
void flash_complete_line(int line_code);

}  // namespace play
