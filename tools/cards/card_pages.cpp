// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_pages.h"

#include <algorithm>
#include <cmath>

#include "messages.h"

namespace tools {

namespace {

// Lays out and draws a bingo set's pages with Cairo, in points. Page size and card boxes come
// first, the tiles become surfaces once, and then a card, the cut lines or the caller's sheet is
// drawn into those measures. Text goes to the painter, which shrinks it to its box, and picture
// squares go to draw_tile, which snaps them to device dots. Squares and sheet columns are measured
// from the right edge, as Hebrew runs. One pool index picks a question, its answer and its
// surface, so these lists must stay in the same order.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMargin = 36;  // half an inch
constexpr double kGap = 36;     // between cards of a page, the cut line in its middle
// Here their ratio alone counts: 36 / 64 = 0.5625 shapes a picture cell and the sheet's picture
// column. draw_tile takes the real size from the surface.
constexpr double kTileWidth = 64, kTileHeight = 36;
constexpr double kPrinterDpi = 300;
constexpr double kOuterLine = 1.6, kInnerLine = 0.8, kThinLine = 0.5;
// Greys run from 0, black, to 1, white.
constexpr double kFreeGrey = 0.88, kRuleGrey = 0.6;

// Printed words (the cards are for Hebrew classes).
constexpr const char* kNameLabel = "שם:";
constexpr const char* kSheetHeading = "דף המקריא";

void set_grey(cairo_t* cr, double g) {
  cairo_set_source_rgb(cr, g, g, g);
}

void stroke_box(cairo_t* cr, const Box& b, double line) {
  cairo_set_line_width(cr, line);
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_stroke(cr);
}

// A box narrower or lower than twice the inset comes out with size 0 instead of a negative one.
Box inset(const Box& b, double by) {
  return {b.x + by, b.y + by, std::max(0.0, b.width - 2 * by), std::max(0.0, b.height - 2 * by)};
}

// The tile in the box, as large as fits, centred, every CGA pixel a whole
// number of the target's dots with its corner on a dot: pixels of a picture,
// or on paper dots of a 300 dpi printer (whole dots at 600 and 1200 dpi too).
// Drawn without smoothing, each pixel of the picture is a crisp block.
void draw_tile(const DrawTarget& t, cairo_surface_t* image, const Box& box) {
  // Without an image, or with one of no size, the square stays blank; the size test also keeps the
  // divisions below from dividing by 0.
  if (image == nullptr) return;
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  if (w <= 0 || h <= 0) return;
  cairo_t* cr = t.cr;
  cairo_save(cr);
  // On paper this is 72 / 300 = 0.24, which takes a device unit of the PDF to be one point.
  const double dot = t.raster ? 1.0 : 72.0 / kPrinterDpi;  // in device units
  double ux = 1, uy = 0;
  // A user unit along x is measured in device units. The same factor then serves for y, so the
  // target's transformation must scale both alike and not rotate.
  cairo_user_to_device_distance(cr, &ux, &uy);
  const double device = std::max(1e-6, std::abs(ux));  // device units per user unit
  const double fit = std::min(box.width / w, box.height / h);
  // For a 64 x 36 tile in a box of 128 x 90 points on paper, fit is min(2, 2.5) = 2, and 2 / 0.24
  // = 8.33 gives 8 dots a pixel, a scale of 1.92. The 1e-6 keeps an exact multiple from being
  // floored to one dot less by rounding. At least one dot is used, even if the tile then outgrows
  // its box.
  const double dots = std::max(1.0, std::floor(fit * device / dot + 1e-6));
  const double scale = dots * dot / device;
  double x = box.x + (box.width - scale * w) / 2, y = box.y + (box.height - scale * h) / 2;
  // The corner is rounded in device space, where the dots lie, and brought back to user space for
  // the translation. Rounding in user space would miss the dots on a scaled target.
  cairo_user_to_device(cr, &x, &y);
  x = std::round(x / dot) * dot;
  y = std::round(y / dot) * dot;
  cairo_device_to_user(cr, &x, &y);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the surface has become the
  // source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The free centre: a five-pointed star on grey.
void draw_free_square(cairo_t* cr, const Box& b) {
  set_grey(cr, kFreeGrey);
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_fill(cr);
  const double r = 0.32 * std::min(b.width, b.height);
  // The star reaches r above its centre but only cos 36° = 0.81 r below it, so the centre is moved
  // down a little to look balanced.
  const double cx = b.x + b.width / 2, cy = b.y + b.height / 2 + 0.08 * r;
  for (int i = 0; i < 10; ++i) {
    // Ten corners stand 36 degrees apart, beginning at the top since y grows downwards. Even
    // corners lie on the outer radius and odd ones on the inner, which makes the five points.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = (i % 2 == 0) ? r : 0.4 * r;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The path is kept after the fill so that the same star can be outlined below.
  cairo_fill_preserve(cr);
  set_grey(cr, 0.3);
  cairo_set_line_width(cr, kThinLine);
  cairo_stroke(cr);
}

}  // namespace

PageSize page_size(Paper paper) {
  // Letter is 612 x 792 points; A4 comes to about 595.3 x 841.9.
  if (paper == Paper::letter) return {8.5 * 72, 11 * 72};
  return {210 * kPointsPerMm, 297 * kPointsPerMm};
}

// On letter with two cards, h is 720 and each card is (720 - 36) / 2 = 342 high. The second begins
// at 36 + 342 + 36 = 414, so the gap's middle is at 396, half the page, where draw_cut_lines
// draws. A count other than 2 or 4 gives one box.
std::vector<Box> card_boxes(const PageSize& page, int per_page) {
  const double w = page.width - 2 * kMargin, h = page.height - 2 * kMargin;
  if (per_page == 2) {
    const double ch = (h - kGap) / 2;
    return {{kMargin, kMargin, w, ch}, {kMargin, kMargin + ch + kGap, w, ch}};
  }
  if (per_page == 4) {
    const double cw = (w - kGap) / 2, ch = (h - kGap) / 2;
    // Right to left, as the pages of a Hebrew book.
    return {{kMargin + cw + kGap, kMargin, cw, ch},
            {kMargin, kMargin, cw, ch},
            {kMargin + cw + kGap, kMargin + ch + kGap, cw, ch},
            {kMargin, kMargin + ch + kGap, cw, ch}};
  }
  return {{kMargin, kMargin, w, h}};
}

// Surfaces are made in the order of set.tiles, so at() takes the same pool index as the cards. A
// text game has no tiles and leaves the list empty.
TileImages::TileImages(const CardSet& set) {
  for (const auto& tile : set.tiles) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, tile.width, tile.height);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < tile.height; ++y) {
      // Rows are found by the stride, in bytes, because Cairo may pad a row beyond width * 4.
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < tile.width; ++x)
        row[x] = tile.rgb[static_cast<std::size_t>(y * tile.width + x)];
    }
    cairo_surface_mark_dirty(s);
    surfaces_.push_back(s);
  }
}

TileImages::~TileImages() {
  // This drops the reference held here; a surface that Cairo still refers to lives on until that
  // reference goes too.
  for (auto* s : surfaces_) cairo_surface_destroy(s);
}

void draw_card(const DrawTarget& t, TextPainter& text, const TileImages& tiles, const CardSet& set,
               int card, const Box& box) {
  cairo_t* cr = t.cr;
  const int n = set.spec.size;
  // The type follows the card's size. A single card on A4 has a box 523.3 wide, so unit / 20 =
  // 26.2 is held to 26, while small cards stop at 9.
  const double unit = std::min(box.width, box.height * 1.3);
  const double title_size = std::clamp(unit / 20, 9.0, 26.0);
  const double small = std::max(6.0, title_size * 0.45);

  // The grid as large as the box allows below the heading and the name line
  // (square cells for words, the tiles' shape for pictures); the whole
  // centred in the box above the card's number.
  const double title_height = title_size * 1.7;
  const double name_height = title_size * 1.4;
  const double heading = title_height + name_height + title_size * 0.6;
  const double footer = small * 1.8;
  const double avail_h = box.height - footer - heading;
  double cell_w = box.width / n;
  // A picture cell is 0.5625 + 0.08 = 0.6425 times as high as wide, which leaves room around the
  // tile for the inset.
  double cell_h = set.picture() ? cell_w * (kTileHeight / kTileWidth + 0.08) : cell_w;
  // When the rows are too high for the room, the height shrinks first. Picture cells shrink in
  // width by the same factor to keep their shape. Word cells may flatten to 0.6 of their width
  // before they narrow: a cell 100 wide cut to 50 high becomes 50 / 0.6 = 83.3 wide.
  if (cell_h * n > avail_h) {
    const double shrink = avail_h / (cell_h * n);
    cell_h *= shrink;
    if (set.picture() || cell_h < cell_w * 0.6)
      cell_w = set.picture() ? cell_w * shrink : cell_h / 0.6;
  }
  const double grid_w = cell_w * n, grid_h = cell_h * n;
  // What height the grid leaves over is split above and below, moving the heading and name line
  // along with it.
  double y = box.y + std::max(0.0, (avail_h - grid_h) / 2);

  // Heading and name line over the grid's width.
  const double right = box.x + (box.width + grid_w) / 2, left = right - grid_w;
  cairo_set_source_rgb(cr, 0, 0, 0);
  text.draw(cr, set.title, {left, y, grid_w, title_height},
            {title_size, title_size * 0.5, true, TextAlign::centre});
  y += title_height;

  // The pupil's name: the label at the right, a line to write on.
  const TextStyle label{title_size * 0.8, 6, false, TextAlign::start};
  // The label is measured in the style it is drawn with, and the slack gives its box a little more
  // than the measured width.
  const double label_width = text.width(kNameLabel, label) + title_size * 0.3;
  text.draw(cr, kNameLabel, {right - label_width, y, label_width, name_height}, label);
  cairo_set_line_width(cr, kThinLine);
  const double line_y = std::round(y + name_height * 0.78);
  cairo_move_to(cr, right - label_width - title_size * 0.2, line_y);
  cairo_line_to(cr, left + grid_w * 0.4, line_y);
  cairo_stroke(cr);
  y += name_height + title_size * 0.6;

  const double top = y;
  // This is the size each answer starts from; the painter shrinks a long answer on its own, so
  // words on one card can differ in size.
  const TextStyle answer{std::min(cell_h * 0.3, cell_w * 0.2), 5, false, TextAlign::centre};

  const auto& squares = set.cards[static_cast<std::size_t>(card)];
  for (int k = 0; k < n * n; ++k) {
    const int row = k / n, column = k % n;  // the squares row by row, from the right
    // On a 5 x 5 card, k = 7 is row 1, column 2: its left edge lies three cell widths from the
    // right.
    const Box cell{right - (column + 1) * cell_w, top + row * cell_h, cell_w, cell_h};
    const int entry = squares[static_cast<std::size_t>(k)];
    // The free mark is no pool index, so it is tested before entry is used to look up a tile or an
    // answer.
    if (entry == kFreeSquare) {
      draw_free_square(cr, cell);
    } else if (set.picture()) {
      draw_tile(t, tiles.at(entry), inset(cell, std::min(cell_w, cell_h) * 0.05));
    } else {
      cairo_set_source_rgb(cr, 0, 0, 0);
      text.draw(cr, set.answers[static_cast<std::size_t>(entry)],
                inset(cell, std::min(cell_w, cell_h) * 0.08), answer);
    }
  }
  // The lines come after the squares, or the free square's grey fill would cover half of each line
  // around it.
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int i = 1; i < n; ++i) {
    cairo_set_line_width(cr, kInnerLine);
    cairo_move_to(cr, right - i * cell_w, top);
    cairo_line_to(cr, right - i * cell_w, top + grid_h);
    cairo_move_to(cr, right - grid_w, top + i * cell_h);
    cairo_line_to(cr, right, top + i * cell_h);
    cairo_stroke(cr);
  }
  stroke_box(cr, {right - grid_w, top, grid_w, grid_h}, kOuterLine);

  const std::string number = std::to_string(card + 1) + " / " + std::to_string(set.cards.size());
  set_grey(cr, 0.35);
  text.draw(cr, number, {box.x, box.y + box.height - footer, box.width, footer},
            {small, small, false, TextAlign::centre});
}

void draw_cut_lines(const DrawTarget& t, const PageSize& page, int per_page) {
  // A single card has nothing to cut.
  if (per_page < 2) return;
  cairo_t* cr = t.cr;
  const double dash[] = {4, 4};
  // Saving the state keeps the dash pattern out of strokes drawn later on the same context.
  cairo_save(cr);
  set_grey(cr, kRuleGrey);
  cairo_set_line_width(cr, kThinLine);
  cairo_set_dash(cr, dash, 2, 0);
  // Margins are equal on opposite sides, so the middle of the page is also the middle of the gap
  // between cards.
  cairo_move_to(cr, 0, page.height / 2);
  cairo_line_to(cr, page.width, page.height / 2);
  if (per_page == 4) {
    cairo_move_to(cr, page.width / 2, 0);
    cairo_line_to(cr, page.width / 2, page.height);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The heading lines take fixed heights from the top, and the rows share what is left, so the whole
// call order stays on one page.
void draw_caller_sheet(const DrawTarget& t, TextPainter& text, const TileImages& tiles,
                       const CardSet& set, const PageSize& page) {
  cairo_t* cr = t.cr;
  const Box area{kMargin, kMargin, page.width - 2 * kMargin, page.height - 2 * kMargin};
  double y = area.y;
  cairo_set_source_rgb(cr, 0, 0, 0);
  text.draw(cr, set.title, {area.x, y, area.width, 30}, {20, 10, true, TextAlign::centre});
  y += 30;
  text.draw(cr, kSheetHeading, {area.x, y, area.width, 20}, {13, 8, false, TextAlign::centre});
  y += 20;
  // The seed as the command line takes it, to print the same set again.
  const auto count = static_cast<unsigned long>(set.cards.size());
  std::string about = "--seed " + std::to_string(set.seed) + "   " +
                      fill(trn("{1} card of {2} x {2}", "{1} cards of {2} x {2}", count),
                           {std::to_string(count), std::to_string(set.spec.size)});
  if (set.spec.free_centre) about += tr(", the centre free");
  set_grey(cr, 0.3);
  text.draw(cr, about, {area.x, y, area.width, 16}, {9, 6, false, TextAlign::centre});
  y += 16 + 10;

  const int rows = static_cast<int>(set.call_order.size());
  // Leaving here also avoids dividing by zero rows below.
  if (rows == 0) return;
  // On letter the rows start at 112 and end at 756, so 25 rows get 644 / 25 = 25.76 each; few rows
  // stop at 44 or 30 instead of spreading out.
  const double row_h = std::min(set.picture() ? 44.0 : 30.0, (area.y + area.height - y) / rows);
  const double number_w = 28, box_side = std::min(14.0, row_h * 0.6), tick_w = box_side + 16;
  // The picture column is as wide as a tile of the row's height less the inset of 2 above and
  // below: (25.76 - 4) * 64 / 36 = 38.7.
  const double answer_w =
      set.picture() ? std::min(150.0, (row_h - 4) * kTileWidth / kTileHeight) : area.width * 0.3;
  const double right = area.x + area.width;
  // The 12 is two gaps of 6, one between question and answer and one between answer and tick box.
  const double question_w = area.width - number_w - answer_w - tick_w - 12;
  const TextStyle cell{std::min(13.0, row_h * 0.45), 5, false, TextAlign::start};

  for (int r = 0; r < rows; ++r) {
    const int entry = set.call_order[static_cast<std::size_t>(r)];
    const double top = y + r * row_h;
    // The rule under the row before left the colour grey, so each row goes back to black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    text.draw(cr, std::to_string(r + 1) + ".", {right - number_w, top, number_w, row_h},
              {cell.size, 5, true, TextAlign::start});
    text.draw(cr, set.questions[static_cast<std::size_t>(entry)],
              {right - number_w - question_w, top, question_w, row_h}, cell);
    const Box answer{right - number_w - question_w - 6 - answer_w, top, answer_w, row_h};
    if (set.picture()) {
      draw_tile(t, tiles.at(entry), inset(answer, 2));
    } else {
      text.draw(cr, set.answers[static_cast<std::size_t>(entry)], answer, cell);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    stroke_box(cr, {area.x + 4, top + (row_h - box_side) / 2, box_side, box_side}, kThinLine);
    set_grey(cr, kRuleGrey);
    cairo_set_line_width(cr, kThinLine * 0.6);
    cairo_move_to(cr, area.x, top + row_h);
    cairo_line_to(cr, right, top + row_h);
    cairo_stroke(cr);
  }
}

}  // namespace tools
