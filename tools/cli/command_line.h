// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make's command line: each subcommand with its options, filled into
// its own options record, and the run of the one that was given.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"

namespace tools {

struct CommandLine {
  // Adds every subcommand to app, in the order help lists them.
  void add_all(CLI::App& app) {
    add_build(app);
    add_add(app);
    add_remove(app);
    add_rename(app);
    add_move(app);
    add_preview(app);
    add_play(app);
    add_picture(app);
    add_dump(app);
    add_check(app);
    add_shelf(app);
    add_cards(app);
  }
  // Runs the subcommand that was parsed; play gets the player's options
  // (what followed a bare --).
  int run(const std::vector<std::string>& player_options);

  BuildOptions build;
  AddOptions add;
  RemoveOptions remove;
  RenameOptions rename;
  MoveOptions move;
  PreviewOptions preview;
  PlayOptions play;
  PictureOptions pic;
  std::optional<int> palette, background;
  std::optional<bool> intensity;
  DumpOptions dump;
  std::filesystem::path check_dir;
  ShelfOptions shelf;
  CardsOptions cards;
  std::string paper = "a4";

 private:
  void add_build(CLI::App& app);
  void add_add(CLI::App& app);
  void add_remove(CLI::App& app);
  void add_rename(CLI::App& app);
  void add_move(CLI::App& app);
  void add_preview(CLI::App& app);
  void add_play(CLI::App& app);
  void add_picture(CLI::App& app);
  void add_dump(CLI::App& app);
  void add_check(CLI::App& app);
  void add_shelf(CLI::App& app);
  void add_cards(CLI::App& app);
  CLI::App *b = nullptr, *a = nullptr, *r = nullptr, *n = nullptr, *m = nullptr, *v = nullptr,
           *y = nullptr, *p = nullptr, *d = nullptr, *c = nullptr, *s = nullptr, *k = nullptr;
};

}  // namespace tools
