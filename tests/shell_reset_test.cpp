// SPDX-License-Identifier: GPL-3.0-or-later
// reset_program: the records and file-scope states that a run leaves behind
// are back to a fresh start's before the next run in the same process (a
// start again on another folder, the next test).
#include <gtest/gtest.h>

#include "gfx/graphics.h"
#include "pc/console.h"
#include "shell/program_main.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "ui/pointer_input.h"

namespace {

int escape_hint_places() {
  ui::ClickTargets targets;
  targets.add_escape_hint();
  return static_cast<int>(targets.places.size());
}

TEST(ResetProgram, ForgetsTheEscapeHintOfTheLastTextScreen) {
  vt::InProcess pc;
  pc::text_mode(3);
  ui::set_escape_hint(2, 1, 5);
  ASSERT_EQ(escape_hint_places(), 1);
  shell::reset_program();
  EXPECT_EQ(escape_hint_places(), 0) << "a click on the top line would still act as Esc";
}

TEST(ResetProgram, BringsTheStateTheWindowAndTheSettingsBack) {
  shell::program_state().direct_mode = true;
  shell::program_state().board_size = 4;
  gfx::set_window(10, 10, 100, 100);
  shell::reset_program();
  EXPECT_FALSE(shell::program_state().direct_mode);
  EXPECT_EQ(shell::program_state().board_size, 0);
  const gfx::Window whole{};
  EXPECT_EQ(gfx::current_window().left, whole.left);
  EXPECT_EQ(gfx::current_window().right, whole.right);
  EXPECT_EQ(gfx::current_window().bottom, whole.bottom);
}

}  // namespace
