// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/play_state.h"

#include "gfx/graphics.h"
#include "library/game_content.h"
#include "pc/random.h"
#include "play/board.h"
#include "play/end_screens.h"
#include "play/game_clock.h"
#include "play/turn.h"

namespace play {

// Runs one game on a single shared PlayState, which the turn functions also read and change.
// play_game resets it, deals and draws the board, then repeats question, choice and judgement
// until a bingo, the time limit or a confirmed exit.
PlayState& play_state() {
  static PlayState state;
  return state;
}

void play_game() {
  PlayState& st = play_state();
  st = PlayState{};
  gfx::enter_graphics_mode();
  reset_board();
  bool ok = true;
  if (library::game_content().has_slide) {
    ok = draw_slide_board();
  } else {
    draw_text_board();
  }
  if (!ok) return;  // the board drawing has written its message
  draw_play_footer();
  start_clock();  // the limit counts from the drawn board
  pc::randomize();

  const GameClock& gc = game_clock();
  do {
    // Help or a declined exit also comes back here, so the question may change. Unanswered
    // questions remain because a line is completed before the board is full.
    st.question = static_cast<std::int16_t>(pick_question());
    show_question(st.question);
    switch (choose_square()) {
      case ChoiceOutcome::chosen:
        judge_choice(st.question);
        update_clock();
        break;
      case ChoiceOutcome::escape:
        st.leave_requested = confirm_leave_board();
        break;
      case ChoiceOutcome::help:
        show_help();
        break;
      case ChoiceOutcome::timed_out:
        break;
    }
  } while (!st.bingo && !gc.time_up && !st.leave_requested);

  if (st.leave_requested) return;
  show_game_end();
}

}  // namespace play
