// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "hebrew_chars.h"

namespace tools {

namespace {

// Sets Hebrew text into boxes. The painter builds a new Pango layout for each size it tries,
// shrinks until the text fits, and then hands the glyphs to Cairo together with their text. The
// layouts share one context, so begin has to be called for a target before text is measured or
// drawn on it. Pango counts in units of 1 / PANGO_SCALE, converted on the way in and out. The font
// check stands apart and asks fontconfig alone.
constexpr double kShrinkStep = 0.92;

// A layout is a GObject with a reference owned by whoever called layout(), so it is released by
// unref and not by delete.
struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};

// Draws the glyphs of a layout at (x, y), its top-left corner. Each run of
// the layout is handed to Cairo as one cluster with its text, so that the PDF
// carries the text of the glyphs. The text of a right-to-left run is given in
// the order its glyphs stand on the page (the logical text turned round, code
// point by code point), as text extraction reads a page left to right and
// turns right-to-left runs round again: the letters come back in logical
// order with their points after them.
void show_layout(cairo_t* cr, PangoLayout* layout, double x, double y) {
  const char* text = pango_layout_get_text(layout);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  std::vector<cairo_glyph_t> glyphs;
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    // Pango marks the end of a line with a null run. In this loop continue goes to the condition,
    // so the iterator still moves on.
    if (run == nullptr) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(it, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(it);
    const PangoGlyphString* gs = run->glyphs;
    const PangoItem* item = run->item;
    glyphs.clear();
    // The pen starts at the run's left edge within the layout and stays in Pango units, so
    // rounding does not add up from glyph to glyph.
    int pen = logical.x;
    for (int i = 0; i < gs->num_glyphs; ++i) {
      const PangoGlyphInfo& gi = gs->glyphs[i];
      // Empty glyphs and those the font lacks are not drawn, but the pen still moves past them, so
      // the glyphs after them keep their places.
      const bool drawn =
          gi.glyph != PANGO_GLYPH_EMPTY && (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
      if (drawn) {
        cairo_glyph_t g;
        g.index = gi.glyph;
        g.x = x + static_cast<double>(pen + gi.geometry.x_offset) / PANGO_SCALE;
        g.y = y + static_cast<double>(baseline + gi.geometry.y_offset) / PANGO_SCALE;
        glyphs.push_back(g);
      }
      pen += gi.geometry.width;
    }
    if (glyphs.empty()) continue;
    // The font is set for each run, as Pango may take digits or Latin letters from another font
    // than the Hebrew.
    cairo_set_scaled_font(cr,
                          pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)));
    char* run_text = g_strndup(text + item->offset, static_cast<gsize>(item->length));
    // An odd bidi level means right to left. Turning the text round by code points leaves its
    // length in bytes unchanged, so item->length still holds below. A letter followed by its point
    // becomes the point followed by the letter.
    if ((item->analysis.level & 1) != 0) {
      char* turned = g_utf8_strreverse(run_text, -1);
      g_free(run_text);
      run_text = turned;
    }
    // One cluster spans the run: its byte and glyph counts must equal the totals passed to Cairo,
    // which rejects clusters that do not cover both.
    const cairo_text_cluster_t cluster{item->length, static_cast<int>(glyphs.size())};
    cairo_show_text_glyphs(cr, run_text, item->length, glyphs.data(),
                           static_cast<int>(glyphs.size()), &cluster, 1,
                           static_cast<cairo_text_cluster_flags_t>(0));
    g_free(run_text);
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
}

}  // namespace

bool card_font_available(std::string& problem) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kCardFontFamily));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Fontconfig answers with the nearest font it has, so a match alone proves nothing; the family
  // name and the needed characters are checked as well.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  bool ok = false;
  if (match != nullptr) {
    FcChar8* family = nullptr;
    FcCharSet* charset = nullptr;
    ok = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
         std::strcmp(reinterpret_cast<const char*>(family), kCardFontFamily) == 0 &&
         FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
         FcCharSetHasChar(charset, kAlef) && FcCharSetHasChar(charset, kKamats) &&
         FcCharSetHasChar(charset, kDagesh);
    // The family and charset pointers belong to the match, so it is released after their last use.
    FcPatternDestroy(match);
  }
  if (!ok)
    problem = std::string("the font ") + kCardFontFamily +
              " (with the Hebrew vowel points) is not installed; it comes in the Debian package " +
              kCardFontPackage;
  return ok;
}

TextPainter::TextPainter() {
  context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_context_set_base_dir(context_, PANGO_DIRECTION_RTL);
  // Unhinted metrics: the same layout on paper and in pictures.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
}

TextPainter::~TextPainter() {
  g_object_unref(context_);
}

// Call it again if the target's scale changes, since the context keeps the resolution and
// transformation it last took.
void TextPainter::begin(cairo_t* cr) {
  pango_cairo_update_context(cr, context_);
}

// The caller owns the layout returned. No width is set here: width() measures it unwrapped, and
// draw() sets its own.
PangoLayout* TextPainter::layout(const std::string& utf8, const TextStyle& style, double size) {
  PangoLayout* l = pango_layout_new(context_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kCardFontFamilies);
  // An absolute size is not multiplied by the font map's resolution, so size stays in the user
  // units of the boxes.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(l, font);
  pango_font_description_free(font);
  // Each paragraph takes its direction from its first strong character; one without any, such as a
  // bare number, falls back on the context's right to left.
  pango_layout_set_auto_dir(l, TRUE);
  pango_layout_set_text(l, utf8.data(), static_cast<int>(utf8.size()));
  switch (style.align) {
    case TextAlign::start:
      pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
      break;
    case TextAlign::centre:
      pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
      break;
    case TextAlign::end:
      pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
      break;
  }
  return l;
}

double TextPainter::width(const std::string& utf8, const TextStyle& style) {
  std::unique_ptr<PangoLayout, LayoutDeleter> l(layout(utf8, style, style.size));
  PangoRectangle logical;
  pango_layout_get_extents(l.get(), nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

double TextPainter::draw(cairo_t* cr, const std::string& utf8, const Box& box,
                         const TextStyle& style) {
  if (utf8.empty() || box.width <= 0 || box.height <= 0) return 0;
  const int width = static_cast<int>(box.width * PANGO_SCALE);
  std::unique_ptr<PangoLayout, LayoutDeleter> l;
  PangoRectangle logical{};
  // From 12 with a minimum of 5 the sizes run 12, 11.04 and so on to 5.21, the last, as 5.21 *
  // 0.92 = 4.79 would fall below 5. With size equal to min_size the first try is also the last.
  for (double size = style.size;; size *= kShrinkStep) {
    const bool last = size * kShrinkStep < style.min_size;
    l.reset(layout(utf8, style, size));
    pango_layout_set_width(l.get(), width);
    // With keep_words, a word too long for the line sticks out and fails the test below, which
    // forces a smaller size. The last try may break inside a word, as there is no smaller size to
    // go to.
    pango_layout_set_wrap(l.get(),
                          style.keep_words && !last ? PANGO_WRAP_WORD : PANGO_WRAP_WORD_CHAR);
    // The height limit and ellipsis wait for the last try; set earlier, they would cut the text to
    // fit at a size that should still shrink.
    if (last) {
      pango_layout_set_height(l.get(), static_cast<int>(box.height * PANGO_SCALE));
      pango_layout_set_ellipsize(l.get(), PANGO_ELLIPSIZE_END);
    }
    pango_layout_get_extents(l.get(), nullptr, &logical);
    // The width may run over by an eighth of a unit, so that rounding alone does not cost a step
    // in size.
    const bool fits = logical.height <= static_cast<int>(box.height * PANGO_SCALE) &&
                      logical.x >= 0 && logical.x + logical.width <= width + PANGO_SCALE / 8;
    if (fits || last) break;
  }
  const double height = static_cast<double>(logical.height) / PANGO_SCALE;
  // Text higher than the box starts at its top rather than above it. Taking off logical.y puts the
  // top of the ink's line box there, not the layout's origin.
  const double top = box.y + std::max(0.0, (box.height - height) / 2) -
                     static_cast<double>(logical.y) / PANGO_SCALE;
  show_layout(cr, l.get(), box.x, top);
  return height;
}

}  // namespace tools
