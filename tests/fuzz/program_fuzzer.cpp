// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on the headless host, from a fuzzed game folder and key
// script. The input's head is a first line and a key script:
//
//   A:\ 1 6 n 1      the start directory (A: and C: are both the folder,
//                    B: has no diskette), then the program's arguments;
//                    a word @HH:MM:SS sets the clock
//   Enter Enter ...  the key script (dump=, snap= and drop= left out)
//
// and its files are the folder's files (see fuzz_input.h). Starting on A:
// leads to the diskette menu, on C: to the hard-disk menu. Between inputs
// the PC and the program are reset as at a fresh start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "host/display/script_player.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/halt.h"
#include "pc/machine.h"
#include "shell/program_main.h"

namespace {

// A DOS path holds at most 80 characters; the program takes no more
// arguments than direct mode's four.
constexpr std::size_t kLongestStart = 80;
constexpr std::size_t kMostArguments = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::SplitInput in = fuzz::split_input(data, size);
  const std::size_t line_end = in.head.find('\n');
  const std::string first = in.head.substr(0, line_end);
  const std::string script = line_end == std::string::npos ? "" : in.head.substr(line_end + 1);

  std::uint32_t clock = host::kDefaultClockMs;
  std::string start;
  std::vector<std::string> args;
  for (const std::string& word : fuzz::words_of(first)) {
    if (word[0] == '@') {
      if (auto ms = host::parse_clock(word.substr(1))) clock = *ms;
    } else if (start.empty()) {
      start = word.substr(0, kLongestStart);
    } else if (args.size() < kMostArguments) {
      args.push_back(word);
    }
  }

  const auto& folder = fuzz::fill_folder(in.files);
  host::HeadlessHost headless(fuzz::safe_script(script), clock);
  pc::reset_machine(&headless);
  shell::reset_program();
  pc::map_drive('A', folder);
  pc::map_drive('C', folder);
  pc::set_current_drive('C');
  pc::set_current_directory('C', "\\");
  if (!start.empty()) {
    pc::change_dir(pc::Text(start));
    (void)pc::io_result();
  }
  try {
    shell::program_main(args);
  } catch (const pc::Halt&) {
    // The quit question, the end of the key script.
  }
  // What the input left is let go with it: a run that frees less than it
  // took is run again by libFuzzer, looking for a leak.
  pc::reset_machine(nullptr);
  shell::reset_program();
  return 0;
}
