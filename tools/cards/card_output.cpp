// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_output.h"

#include <cairo-pdf.h>

#include <cmath>
#include <memory>

#include "host/files/png.h"

namespace tools {

namespace {

// Cairo hands over the PDF in pieces, and each is appended in the order it comes. The closure is
// the vector given when the surface was created, so that vector must outlive the surface.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A new RGB24 image surface starts out black, so the pictures need this before any drawing. Save
// and restore keep white from remaining the context's colour.
void white_page(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The PNG file of an RGB24 image surface; empty when it cannot be encoded.
std::vector<std::uint8_t> png_of(cairo_surface_t* s) {
  // Finishes pending drawing, which cairo requires before the pixels are read directly.
  cairo_surface_flush(s);
  // An RGB24 pixel is a 32-bit value 0x??RRGGBB, as the PNG writer reads it.
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo gives the stride in bytes, while the writer steps through 32-bit pixels: 400 bytes
  // become 100. Rows may be padded, so the width cannot stand in for it.
  const auto stride =
      static_cast<std::size_t>(cairo_image_surface_get_stride(s)) / sizeof(std::uint32_t);
  return host::png_bytes(
      {data, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), stride},
      host::PngCompression::kFast);
}

// Takes a card counted from 0 and names it from 1, padded to at least two digits so that names
// sort in card order. Card 0 of 9 gives card-01.png, card 4 of 120 gives card-005.png.
std::string card_picture_name(int card, int count) {
  const std::size_t width = std::to_string(count).size() < 2 ? 2 : std::to_string(count).size();
  std::string n = std::to_string(card + 1);
  if (n.size() < width) n.insert(0, width - n.size(), '0');
  return "card-" + n + ".png";
}

}  // namespace

// Returns an empty vector when cairo reports an error, so callers must treat empty as failure.
std::vector<std::uint8_t> cards_pdf(const CardSet& set, Paper paper, int per_page) {
  std::vector<std::uint8_t> bytes;
  const PageSize page = page_size(paper);
  {
    // The inner block destroys the surface before bytes is returned, so nothing can still be
    // writing into it.
    Surface surface(
        cairo_pdf_surface_create_for_stream(append_bytes, &bytes, page.width, page.height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, set.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "vorur-make cards");
    Context cr(cairo_create(surface.get()));
    const DrawTarget target{cr.get(), false};
    TextPainter text;
    text.begin(cr.get());
    const TileImages tiles(set);
    const auto boxes = card_boxes(page, per_page);
    const int count = static_cast<int>(set.cards.size());
    for (int c = 0; c < count; ++c) {
      const auto slot = static_cast<std::size_t>(c % per_page);
      draw_card(target, text, tiles, set, c, boxes[slot]);
      // A page ends when its last box is filled or the cards run out. With 4 per page and 6 cards,
      // pages end after cards 3 and 5 (counted from 0). Without cards, only the caller sheet is
      // made.
      if (slot + 1 == boxes.size() || c + 1 == count) {
        draw_cut_lines(target, page, per_page);
        cairo_show_page(cr.get());
      }
    }
    draw_caller_sheet(target, text, tiles, set, page);
    cairo_show_page(cr.get());
    // Finishing writes the rest of the PDF through append_bytes, so it has to come before the
    // status check; a half-written document is then dropped.
    cairo_surface_finish(surface.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      bytes.clear();
  }
  return bytes;
}

std::vector<OutputFile> cards_pictures(const CardSet& set, Paper paper, int per_page) {
  std::vector<OutputFile> out;
  const PageSize page = page_size(paper);
  // Layout is in points, 72 to the inch, so 144 dots per inch would give a scale of 2.
  const double scale = kCardPictureDpi / 72;
  TextPainter text;
  const TileImages tiles(set);
  // Only the first box's size is used, for every card; its place on the page is replaced by the
  // margin.
  const Box box = card_boxes(page, per_page).front();
  const double margin = 12;  // points of white around a card
  // Rounded up so that a part pixel does not cut the edge. A 200 point box at scale 2 gives (200 +
  // 24) * 2 = 448 pixels.
  const int width = static_cast<int>(std::ceil((box.width + 2 * margin) * scale));
  const int height = static_cast<int>(std::ceil((box.height + 2 * margin) * scale));
  const int count = static_cast<int>(set.cards.size());
  for (int c = 0; c < count; ++c) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    Context cr(cairo_create(s.get()));
    white_page(cr.get());
    cairo_scale(cr.get(), scale, scale);
    // Each picture has its own context, so the shared painter must be started again on each one.
    text.begin(cr.get());
    draw_card({cr.get(), true}, text, tiles, set, c, {margin, margin, box.width, box.height});
    cairo_surface_flush(s.get());
    out.push_back({card_picture_name(c, count), png_of(s.get())});
  }
  // The caller sheet fills a whole page with no added margin, and comes last in the result, after
  // the cards.
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                       static_cast<int>(std::ceil(page.width * scale)),
                                       static_cast<int>(std::ceil(page.height * scale))));
  Context cr(cairo_create(s.get()));
  white_page(cr.get());
  cairo_scale(cr.get(), scale, scale);
  text.begin(cr.get());
  draw_caller_sheet({cr.get(), true}, text, tiles, set, page);
  cairo_surface_flush(s.get());
  out.push_back({"sheet.png", png_of(s.get())});
  return out;
}

}  // namespace tools
