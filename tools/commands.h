// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of vorur-make. Each returns the process exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cga_picture.h"
#include "csv_source.h"
#include "exit_status.h"

namespace tools {

struct BuildOptions {
  std::filesystem::path source, out_dir;
  CsvGameOptions csv;
  bool strict = false;  // marks the player cannot show are errors
  bool force = false;   // replace a library whose other games the source lacks
  bool quiet = false;
};
int run_build(const BuildOptions& options);

struct AddOptions {
  std::filesystem::path source, disk;
  CsvGameOptions csv;
  bool strict = false;
  bool dormant = false;        // out of the game list
  bool replace_title = false;  // the source's title and splash replace the disk's
};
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

struct PreviewOptions {
  std::filesystem::path source, out;
  std::string game;
  std::filesystem::path questions;  // a folder for one picture a question line, when given
  CsvGameOptions csv;
  bool strict = false;
};
int run_preview(const PreviewOptions& options);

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
