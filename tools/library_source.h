// The readable source of a game library (TOML) and its model.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cga_picture.h"

namespace tools {

// Where something was written in the source, for messages.
struct Where {
  std::string file;
  int line = 0;
  std::string str() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

struct Diagnostics {
  std::vector<std::string> errors, warnings;
  void error(const Where& w, const std::string& m) { errors.push_back(w.str() + ": " + m); }
  void warning(const Where& w, const std::string& m) { warnings.push_back(w.str() + ": " + m); }
};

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
};

struct GameSource {
  int number = 0;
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

// Reads one TOML file, or every *.toml file of a folder (in name order).
// Faults of form and limits go to diags; the model holds what could be read.
LibrarySource read_library_source(const std::filesystem::path& source, Diagnostics& diags);

// Writes the TOML of a library; picture paths are written as given
// (relative to the TOML file's folder).
std::string library_source_toml(const LibrarySource& library);

}  // namespace tools
