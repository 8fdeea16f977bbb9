// The subcommands of vorur-make. Each returns the process exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cga_picture.h"
#include "exit_status.h"

namespace tools {

struct BuildOptions {
  std::filesystem::path source, out_dir;
  bool quiet = false;
};
int run_build(const BuildOptions& options);

struct PictureOptions {
  std::filesystem::path in, out;
  PaletteChoice palette;
  bool dither = false;
};
int run_picture(const PictureOptions& options);

struct DumpOptions {
  std::filesystem::path dir, out;
};
int run_dump(const DumpOptions& options);

int run_check(const std::filesystem::path& dir);

}  // namespace tools
