// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/title_screens.h"

#include "gfx/graphics.h"
#include "gfx/screen_image.h"
#include "pc/activity.h"
#include "pc/console.h"
#include "state/program_state.h"
#include "ui/keys.h"
#include "ui/pointer_input.h"
#include "ui/texts.h"

namespace shell {

namespace {

constexpr pc::Text kTitleFile = pc::cp862(gfx::kTitleFileName);
constexpr pc::Text kSplashFile = pc::cp862(gfx::kSplashFileName);
// Edition 2.5.
constexpr pc::Text kEdition = pc::cp862(" 2.5 הרודהמ ");
}  // namespace

void show_title_screen() {
  gfx::enter_graphics_mode();
  ui::hide_cursor();
  bool ok = false;
  gfx::load_screen_image(kTitleFile, ok);
  if (!ok) return;  // no title picture: nothing to wait for
  pc::text_colour(1);
  // The texts are written after the picture is loaded, so they lie over its bottom row.
  pc::goto_xy(2, 25);
  pc::write_text(kEdition);
  pc::goto_xy(26, 25);
  pc::write_text(ui::kAnyKey);
  pc::report_screen(pc::Screen::kTitle);
  ui::wait_for_key_or_click();
}

// Tries the bare file name first, then the same name under data_dir. If both fail it returns
// without waiting, so a missing picture does not hold up the main loop.
void show_splash_screen() {
  bool ok = false;
  gfx::load_screen_image(kSplashFile, ok);
  if (!ok) {
    // A copy, so that append leaves data_dir itself alone. No separator is put in, so a non-empty
    // data_dir has to end in one, as "a:\" does.
    pc::Text in_data_dir = program_state().data_dir;
    in_data_dir.append(kSplashFile);
    gfx::load_screen_image(in_data_dir, ok);
  }
  if (!ok) return;
  pc::report_screen(pc::Screen::kSplash);
  ui::wait_for_key_or_click();
}

}  // namespace shell
