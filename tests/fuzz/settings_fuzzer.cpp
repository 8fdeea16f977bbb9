// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own TOML files: a fuzzed file read as a settings file (every
// key and the drives table applied to the options) and as the state file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "host/native/options.h"
#include "host/native/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& folder = fuzz::fill_folder({{"settings.toml", text}});
  const std::filesystem::path file = folder / "settings.toml";
  std::vector<std::string> messages;
  host::Options options;
  (void)host::read_settings_file(file, options, messages);
  (void)host::read_state(file, messages);
  return 0;
}
