// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make's source reader: a fuzzed games.toml read into the model and
// compiled to the library's files (every limit of the old formats, the
// Hebrew texts turned into code page 862). Pictures named by the source are
// looked for beside it only, so that nothing outside the fuzzer's folder is
// read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "csv_source.h"
#include "diagnostics.h"
#include "fuzz_input.h"
#include "library_compiler.h"
#include "library_source.h"
#include "native_file_system.h"
#include "tool_say.h"

namespace {

namespace fs = std::filesystem;

void keep_beside(std::optional<tools::PictureSource>& p, const fs::path& folder) {
  if (!p) return;
  if (!p->png.empty()) p->png = folder / p->png.filename();
  if (!p->image.empty()) p->image = folder / p->image.filename();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path& folder = fuzz::fill_folder({{"games.toml", text}});
  tools::Diagnostics diags;
  tools::LibrarySource lib =
      tools::read_library_source(tools::native_files(), folder / "games.toml", {}, diags);
  keep_beside(lib.title, folder);
  keep_beside(lib.splash, folder);
  for (tools::GameSource& g : lib.games) {
    if (!g.slide) continue;
    std::optional<tools::PictureSource> picture = g.slide->picture;
    keep_beside(picture, folder);
    g.slide->picture = *picture;
  }
  (void)tools::compile_library(tools::native_files(), lib, tools::CompileOptions{false, true, {}},
                               diags);
  static std::FILE* const nowhere = std::fopen("/dev/null", "w");
  if (nowhere) tools::print_diagnostics(diags, nowhere);
  (void)tools::library_source_toml(lib);
  return 0;
}
