// SPDX-License-Identifier: GPL-3.0-or-later
// The game-file readers: the player's load_game (questions, answers, vowel
// codes, the slide and its colours) and the tool's, on one fuzzed file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "host/headless/headless_host.h"
#include "library/game_content.h"
#include "library/game_format.h"
#include "library/game_open.h"
#include "pc/dos.h"
#include "pc/halt.h"
#include "pc/machine.h"
#include "shell/program_main.h"
#include "stored_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto& folder =
      fuzz::fill_folder({{std::string(library::game_file_name(1).bytes()), bytes}});

  // Enough keys for the messages of a damaged file.
  host::HeadlessHost headless(fuzz::safe_script("Enter Enter Enter"));
  pc::reset_machine(&headless);
  shell::reset_program();
  pc::map_drive('C', folder);
  pc::set_current_drive('C');
  pc::set_current_directory('C', "\\");
  try {
    if (library::open_game_file(1) == 0) {
      bool ok = false;
      library::load_game(ok);
    }
  } catch (const pc::Halt&) {
    // A message waited for more keys.
  }
  pc::machine().host = nullptr;

  (void)tools::decode_stored_game(std::vector<std::uint8_t>(data, data + size));
  return 0;
}
