// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue readers: the player's (the active list the game list shows)
// and the tool's (what dump and check read), on the files of a fuzzed folder
// (see fuzz_input.h; HBINDX.DAT and HBNAM.DAT are the ones read). The
// head is the key script that answers the error messages.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "host/headless/headless_host.h"
#include "library/catalogue.h"
#include "native_file_system.h"
#include "pc/dos.h"
#include "pc/halt.h"
#include "pc/machine.h"
#include "shell/program_main.h"
#include "stored_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::SplitInput in = fuzz::split_input(data, size);
  const auto& folder = fuzz::fill_folder(in.files);

  host::HeadlessHost headless(fuzz::safe_script(in.head));
  pc::reset_machine(&headless);
  shell::reset_program();
  pc::map_drive('C', folder);
  pc::set_current_drive('C');
  pc::set_current_directory('C', "\\");
  try {
    bool failed = false;
    library::open_catalogue(failed);
    if (!failed) {
      library::read_active_list();
      library::close_catalogue();
    }
  } catch (const pc::Halt&) {
    // An error message waited for a key the script does not have.
  }
  pc::machine().host = nullptr;

  const tools::StoredCatalogue stored = tools::read_stored_catalogue(folder);
  for (int game = 1; game <= 255; ++game) {
    (void)stored.position_of(game);
    if (stored.in_use(game)) (void)stored.entry(game);
  }
  return 0;
}
