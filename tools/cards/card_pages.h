// SPDX-License-Identifier: GPL-3.0-or-later
// The printed pages of a bingo set: the pupils' cards (one, two or four to a
// page) and the caller's sheet, drawn with Cairo on a PDF or on pictures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "card_deal.h"
#include "card_text.h"
#include "slide_tiles.h"

namespace tools {

// A picture-game square: the slide's tile as the player shows it.
using CardTile = SlideTile;

// Everything a set prints, texts in logical order (UTF-8 with the points).
struct CardSet {
  std::string title;                   // the game's name
  std::vector<std::string> questions;  // the pool, question k of the game at k - 1
  std::vector<std::string> answers;    // text games: the answer of each question
  std::vector<CardTile> tiles;         // picture games: the tile of each question
  CardSpec spec;
  std::vector<std::vector<int>> cards;  // pool indices per square, row-major
  std::vector<int> call_order;          // pool indices in the caller's order
  std::uint64_t seed = 0;
  bool picture() const { return !tiles.empty(); }
};

enum class Paper { a4, letter };

struct PageSize {
  double width = 0, height = 0;  // points
};
PageSize page_size(Paper paper);

// The box of each card on a page for 1, 2 or 4 cards a page.
std::vector<Box> card_boxes(const PageSize& page, int per_page);

// How the pictures are drawn: on a raster target each CGA pixel becomes a
// whole number of device pixels.
struct DrawTarget {
  cairo_t* cr = nullptr;
  bool raster = false;
};

// Cairo surfaces of the tiles, made once so that a PDF holds each picture once.
class TileImages {
 public:
  explicit TileImages(const CardSet& set);
  ~TileImages();
  TileImages(const TileImages&) = delete;
  TileImages& operator=(const TileImages&) = delete;
  cairo_surface_t* at(int entry) const { return surfaces_[static_cast<std::size_t>(entry)]; }

 private:
  std::vector<cairo_surface_t*> surfaces_;
};

void draw_card(const DrawTarget& target, TextPainter& text, const TileImages& tiles,
               const CardSet& set, int card, const Box& box);
void draw_cut_lines(const DrawTarget& target, const PageSize& page, int per_page);
void draw_caller_sheet(const DrawTarget& target, TextPainter& text, const TileImages& tiles,
                       const CardSet& set, const PageSize& page);

}  // namespace tools
