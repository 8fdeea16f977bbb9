// SPDX-License-Identifier: GPL-3.0-or-later
// The readable source of a game library (TOML) and its model.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cga_picture.h"
#include "diagnostics.h"
#include "file_system.h"

namespace tools {

struct SourceText {
  std::string utf8;
  Where where;
};

// A picture: a PNG to convert, or a ready screen-image file copied as it is.
struct PictureSource {
  std::filesystem::path png;
  std::filesystem::path image;
  PaletteChoice palette;
  bool dither = false;
  bool fit = false;  // another size is scaled and padded to the screen
  Where where;
};

struct SlideSource {
  PictureSource picture;
  std::string dos_name;  // upper case, ends in .SLG
  int cursor_colour = 1;
  int line_colour = 3;
};

struct PairSource {
  SourceText question, answer;
  // The exact vowel codes of a text (as code page 862 characters), where its
  // niqqud cannot spell them: dump writes them for old disks.
  std::optional<SourceText> question_codes, answer_codes;
};

struct GameSource {
  int number = 0;              // 1..255, 0 when not given or not valid
  std::string number_written;  // as the source writes it, for messages
  bool from_csv = false;       // number and place come from the command line
  SourceText name, description;
  int position = 0;               // 0 not active, 1..20
  std::vector<PairSource> pairs;  // a slide game has questions only
  std::optional<SlideSource> slide;
  Where where;
};

struct LibrarySource {
  std::optional<PictureSource> title, splash;
  std::vector<GameSource> games;
};

struct CsvGameOptions;

// Reads one TOML file, every *.toml file of a folder (in name order), or one
// CSV file as one game (csv gives what the file cannot say). Faults of form
// and limits go to diags; the model holds what could be read.
LibrarySource read_library_source(const FileSystem& files, const std::filesystem::path& source,
                                  const CsvGameOptions& csv, Diagnostics& diags);

// A game number 1..255 or a list place 0..20 as written (in a source or on
// the command line); 0 after an error in diags.
int game_number_of(const std::string& written, const Where& where, Diagnostics& diags);
int list_place_of(const std::string& written, const Where& where, Diagnostics& diags);

// The depth check every TOML file of the tool passes before it is parsed
// (host/toml_depth.h), in the user's language: empty when the text passes,
// else what is wrong, with the line in line.
std::string toml_depth_problem(std::string_view text, int& line);

// Writes the TOML of a library; picture paths are written as given
// (relative to the TOML file's folder).
std::string library_source_toml(const LibrarySource& library);

}  // namespace tools
