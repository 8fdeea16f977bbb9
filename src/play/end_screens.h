// The footer, help, the leave panel and the endings of a game.
#pragma once

namespace play {

void draw_play_footer();
void show_help();
bool confirm_leave_board();
void draw_choice_box(int column, int row, int colour);
void show_game_end();
void flash_complete_line(int line_code);

}  // namespace play
