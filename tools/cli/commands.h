// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of vorur-make. Each returns the process exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "add_games.h"
#include "build_library.h"
#include "cga_picture.h"
#include "check_library.h"
#include "csv_source.h"
#include "preview.h"
#include "tool_status.h"

namespace tools {

// The core's request, and whether progress lines are printed.
struct BuildOptions : BuildRequest {
  bool quiet = false;
};
int run_build(const BuildOptions& options);

using AddOptions = AddRequest;
int run_add(const AddOptions& options);

struct RemoveOptions {
  std::filesystem::path disk;
  std::string game;  // a number, @ and a list row, or a name
};
int run_remove(const RemoveOptions& options);

struct RenameOptions {
  std::filesystem::path disk;
  std::string game, name;
  std::optional<std::string> description;
};
int run_rename(const RenameOptions& options);

struct MoveOptions {
  std::filesystem::path disk;
  std::string game;
  int row = 0;  // 1..20, 0 out of the list
};
int run_move(const MoveOptions& options);

struct PlayOptions {
  std::filesystem::path source;
  std::string game;  // empty: the game list
  CsvGameOptions csv;
  bool strict = false;
  std::vector<std::string> player_options;  // given to the player before its arguments
};
int run_play(const PlayOptions& options);

struct PictureOptions {
  std::filesystem::path in, out;
  PaletteChoice palette;
  bool dither = false;
  bool fit = false;  // scale and pad a PNG of another size
};
int run_picture(const PictureOptions& options);

struct DumpOptions {
  std::filesystem::path dir, out;
  std::filesystem::path csv_dir;  // one CSV a game, when given
};
int run_dump(const DumpOptions& options);

int run_check(const std::filesystem::path& dir);
// check_library of the core on the machine's files; a file that is there but
// cannot be read is named on the standard error.
LibraryFaults check_library(const std::filesystem::path& dir);

struct ShelfOptions {
  std::vector<std::filesystem::path> disks;
  std::filesystem::path site;  // the served folder: disks go to site/disks/
  bool no_sample = false;      // the page leaves the sample disk off its shelf
};
int run_shelf(const ShelfOptions& options);

enum class Paper;
// The most cards one run makes (a school has few classes larger than this).
inline constexpr int kMaxCards = 1000;
inline constexpr std::uint64_t kMaxCardSeed = 4'294'967'295;
struct CardsOptions {
  std::filesystem::path library, out;  // out: a .pdf file, else a folder of PNG pictures
  std::string game;
  int cards = 30;
  std::optional<int> size;  // default: the game's board
  int per_page = 1;
  bool free_centre = false;
  std::optional<std::uint64_t> seed;
  Paper paper{};
};
int run_cards(const CardsOptions& options);

}  // namespace tools
