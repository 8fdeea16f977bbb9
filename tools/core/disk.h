// SPDX-License-Identifier: GPL-3.0-or-later
// A game disk as a value: its catalogue (for every game number the place
// byte, the in-use mark and the names record, as the player reads them), its
// game files and pictures, and the names of the files the catalogue does not
// use. Read from a folder and written back only through the player's own
// format code (library/), so that a disk the tool did not change stays byte
// for byte what it was.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"
#include "library/catalogue.h"
#include "library/catalogue_format.h"
#include "library/game_rules.h"

namespace tools {

// One game number of the catalogue.
struct CatalogueGame {
  std::uint8_t place = 0;   // its position byte: 0 out of the list, 1..20 a place
  std::uint8_t in_use = 0;  // its in-use byte: not 0 when the catalogue uses the number
  std::optional<library::NamesRecord> names;  // when the names file holds its record
  bool used() const { return in_use != 0; }
  // Its name and description as stored (empty when the names file lacks it).
  library::CatalogueEntry entry() const;
};

struct DiskCatalogue {
  std::array<CatalogueGame, library::kGameNumbers> games{};  // game n at [n - 1]
  std::vector<std::uint8_t> index_rest;  // bytes of the index file past its record
  std::vector<std::uint8_t> names_rest;  // bytes of the names file past its last whole record

  CatalogueGame& game(int number) { return games[static_cast<std::size_t>(number - 1)]; }
  const CatalogueGame& game(int number) const {
    return games[static_cast<std::size_t>(number - 1)];
  }
  bool in_use(int number) const { return game(number).used(); }
  // The games of the list by place, as the player lists them.
  library::ActiveList list() const;
  // The game numbers of the list in the order it shows them.
  std::vector<int> rows() const;
  // Gives the games of rows the places 1, 2, ... in that order; every other
  // number gives up its place, so that none hides a listed one and a game out
  // of the list stays out of it.
  void set_rows(const std::vector<int>& rows);
  // Puts a names record in the file; a file too short for it grows with
  // zero bytes after what it held.
  void set_names(int number, const library::NamesRecord& record);

  library::IndexRecord index_record() const;
  std::vector<std::uint8_t> index_file() const;
  std::vector<std::uint8_t> names_file() const;
};

// The catalogue of the two files (a names file that is not there holds no
// record); nullopt when the index is shorter than its record (the player
// cannot read it).
std::optional<DiskCatalogue> decode_catalogue(const std::vector<std::uint8_t>& names,
                                              const std::vector<std::uint8_t>& index);

// A file of the disk: its name as the disk spells it, and its bytes or why
// they could not be read.
struct DiskFile {
  std::string name;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string error;
};

struct Disk {
  std::filesystem::path dir;
  // The catalogue, when the index file is there and the player can read its
  // record; the names of its two files as the disk spells them, when they are
  // there and can be read.
  std::optional<DiskCatalogue> catalogue;
  std::optional<std::string> names_file, index_file;
  // A catalogue the player can read: both files, the index whole.
  bool holds_catalogue() const { return catalogue && names_file && index_file; }
  std::map<int, DiskFile> games;             // the game files of the numbers in use
  std::map<std::string, DiskFile> pictures;  // by DOS name: the title, splash and slides they name
  std::vector<std::string> others;           // every other entry of the folder
  std::vector<std::string> entries;          // every entry of the folder, in name order

  // The entry of that DOS name (no regard to case), as the disk spells it.
  std::optional<std::string> entry_named(const std::string& name) const;
};

enum class DiskParts {
  kCatalogue,  // the catalogue and the folder's names
  kEverything  // and the game files and pictures
};

// The disk in the folder dir (a folder the file system has; none gives a
// disk without a catalogue and entries).
Disk read_disk(const FileSystem& files, const std::filesystem::path& dir,
               DiskParts parts = DiskParts::kEverything);

}  // namespace tools
