// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make preview: a game's board drawn by the player itself, run
// headless in the tool on a library built from the source.
#pragma once

#include <filesystem>
#include <string>

#include "csv_source.h"

namespace tools {

struct PreviewOptions {
  std::filesystem::path source, out;
  std::string game;
  std::filesystem::path questions;  // a folder for one picture a question line, when given
  CsvGameOptions csv;
  bool strict = false;
};
int run_preview(const PreviewOptions& options);

}  // namespace tools
