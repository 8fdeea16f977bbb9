// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/game_open.h"

#include "library/catalogue.h"
#include "library/game_format.h"
#include "pc/console.h"
#include "state/program_state.h"
#include "ui/file_errors.h"
#include "ui/text_screen.h"

namespace library {

namespace {

pc::File g_game_file;

constexpr std::size_t kRecordBytes = kGameRecordBytes;

// The file does not exist!
constexpr pc::Text kNoSuchFile = pc::cp862("! םייק אל ץבוק");

}  // namespace

pc::File& game_file() {
  return g_game_file;
}

int open_game_file(int game_number) {
  pc::Text path = shell::program_state().data_dir;
  path.append(game_file_name(game_number));
  pc::set_file_mode(pc::kOpenReadDenyWrite);
  pc::file_open(g_game_file, path, static_cast<std::uint16_t>(kRecordBytes));
  return ui::io_check();
}

void open_game_by_position(std::int16_t position, bool& failed) {
  open_catalogue(failed);
  if (failed) return;
  read_active_list();
  close_catalogue();

  const Catalogue& c = catalogue();
  failed = true;
  if (c.active_count <= 0 || position < 1 || position > c.active_count) return;

  int error = open_game_file(c.active_games[static_cast<std::size_t>(position - 1)]);
  if (error == 0) {
    failed = false;
    return;
  }
  pc::write_char(7);
  // Direct mode comes here straight from the title and splash screens, which
  // may have left a graphics mode: the message goes to the 40 x 25 text screen
  // the interactive program shows it on, not into graphics memory as noise.
  ui::ensure_text_screen();
  ui::put_text(kNoSuchFile, 20, 24, 0x0F);
  pc::delay_ms(3000);
}

}  // namespace library
