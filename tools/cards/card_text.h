// SPDX-License-Identifier: GPL-3.0-or-later
// Text on printed cards: Hebrew set right to left with its vowel points,
// shaped by Pango (HarfBuzz) in the cards' Hebrew font and drawn with Cairo,
// shrunk until it fits its box.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace tools {

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
};

enum class TextAlign { start, centre, end };  // start is the right side for Hebrew

struct TextStyle {
  double size = 12;     // points (user units)
  double min_size = 5;  // it shrinks no further; the text is cut with an ellipsis instead
  bool bold = false;
  TextAlign align = TextAlign::centre;
  bool keep_words = true;  // shrink rather than break a word across lines
};

// The font family the cards are set in: a Hebrew font that carries the
// vowel points, with a Latin companion for digits and Latin letters.
inline constexpr const char* kCardFontFamily = "Noto Sans Hebrew";
inline constexpr const char* kCardFontFamilies = "Noto Sans Hebrew,Noto Sans";
inline constexpr const char* kCardFontPackage = "fonts-noto-core";

// Whether fontconfig finds the card font with the Hebrew letters and points;
// when not, problem says what is missing.
bool card_font_available(std::string& problem);

// One Pango context for all the text of a document.
class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Takes the target's transformation; call when starting to draw on a surface.
  void begin(cairo_t* cr);
  // Draws the text in the box, vertically centred. Returns the height used.
  double draw(cairo_t* cr, const std::string& utf8, const Box& box, const TextStyle& style);
  // The width the text takes on one line at the style's size.
  double width(const std::string& utf8, const TextStyle& style);

 private:
  PangoLayout* layout(const std::string& utf8, const TextStyle& style, double size);
  PangoContext* context_ = nullptr;
};

}  // namespace tools
