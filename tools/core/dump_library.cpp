// SPDX-License-Identifier: GPL-3.0-or-later
#include "dump_library.h"

#include <map>
#include <optional>

#include "cga_picture.h"
#include "hebrew_text.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "messages.h"
#include "services.h"

namespace tools {

namespace {

// Turns a stored library back into a source, telling the sink about pictures and problems as it
// meets them. The title and splash come first, then the games in use by rising number, each with
// its name, its pairs and, for a slide game, its picture. A game whose file cannot be read or
// whose slide gives no picture is left out, while lesser faults only warn. Slides are converted
// once and shared between games through a map that lives as long as the dump.
std::string lower_ascii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct Pictures {
  const FileSystem& files;
  DumpSink& sink;
  bool wanted = true;  // hand the pictures on (not for CSV files alone)

  // A screen image as PNG (mode 4) or as it is (other modes), for the
  // source, under the given base name.
  std::optional<PictureSource> picture(const std::filesystem::path& file, const std::string& base,
                                       bool slide) {
    std::string error;
    auto bytes = files.read(file, error);
    if (!bytes) sink.unreadable(error);
    gfx::ScreenImageHeader h;
    std::vector<std::uint8_t> video;
    // The size is checked before decoding, and both h and video are used below only after the
    // decoder has accepted the bytes.
    if (!bytes || !library::screen_image_size_fits(bytes->size()) ||
        !gfx::decode_screen_image(*bytes, h, video)) {
      sink.warn(fill(tr("{1} is not a screen-image file; left out"), {file.string()}));
      return std::nullopt;
    }
    PictureSource p;
    // An empty picture, not nullopt: the caller takes nullopt as a failed slide and would leave
    // its game out of the CSV files too.
    if (!wanted) return p;
    if (h.video_mode != 4) {
      // The title and splash may be in another mode and are handed on byte for byte under their
      // own extension; a slide may not, and its game is then left out.
      if (slide) {
        sink.warn(fill(tr("{1} is not a mode-4 picture and cannot be a slide; left out"),
                       {file.string()}));
        return std::nullopt;
      }
      p.image = base + file.extension().string();
      sink.write_picture(p.image.string(), *bytes);
      return p;
    }
    const Mode4Picture pic = picture_from_video(h, video);
    p.png = base + ".png";
    // The palette choice is kept beside the PNG as separate values taken from the decoded picture,
    // not worked out from the PNG's colours.
    p.palette = {pic.palette.set, pic.palette.intensity, pic.palette.background};
    const host::Frame frame = render_screen_image(h, video);
    sink.write_picture(p.png.string(),
                       png_service().encode(frame.rgb.data(), frame.width, frame.height,
                                            static_cast<std::size_t>(frame.width)));
    return p;
  }
};

}  // namespace

LibrarySource dump_source(const FileSystem& files, const std::filesystem::path& dir,
                          const StoredCatalogue& cat, bool with_pictures, DumpSink& sink) {
  LibrarySource lib;
  Pictures pictures{files, sink, with_pictures};
  if (auto f = find_no_case(files, dir, library::kTitleFileName))
    lib.title = pictures.picture(*f, "title", false);
  if (auto f = find_no_case(files, dir, library::kSplashFileName))
    lib.splash = pictures.picture(*f, "splash", false);
  // Keyed by the slide's stored name. A failed slide is kept as nullopt, so its warning comes once
  // even when several games name it, though each of those games is reported as left out.
  std::map<std::string, std::optional<PictureSource>> slides;

  for (int n = 1; n <= 255; ++n) {
    if (!cat.in_use(n)) continue;
    const std::string label = fill(tr("game {1}"), {std::to_string(n)});
    GameSource g;
    g.number = n;
    g.number_written = std::to_string(n);
    g.position = cat.position_of(n);
    // A missing names record costs only the name and description; the game itself is still dumped.
    if (auto e = cat.entry(n)) {
      g.name.utf8 = source_form(e->name, {}, false).utf8;
      g.description.utf8 = source_form(e->description, {}, false).utf8;
    } else {
      sink.warn(
          fill(tr("{1}: the names file has no record for it; its name is left empty"), {label}));
    }
    const std::string fname(library::game_file_name(n).bytes());
    auto file = find_no_case(files, dir, fname);
    if (!file) {
      sink.leave_out(fill(tr("{1}: {2} is missing; the game is left out"), {label, fname}));
      continue;
    }
    std::string read_error;
    auto bytes = files.read(*file, read_error);
    if (!bytes) {
      sink.leave_out(fill(tr("{1}: {2}; the game is left out"), {label, read_error}));
      continue;
    }
    const StoredGame sg = decode_stored_game(std::move(*bytes));
    // Only a warning: the loops below still go over all 25 slots, and those that are empty at the
    // end are dropped by the count.
    if (sg.records < 25)
      sink.warn(fill(tr("{1}: {2} holds fewer than 25 records"), {label, fname}));
    int count = 0;
    for (int i = 0; i < 25; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // In a slide game the answer slots do not count as text, so only a question makes a pair
      // used there.
      const bool used = !sg.questions[k].empty() || (!sg.has_slide && !sg.answers[k].empty());
      // Keeps the index of the last used pair plus one, so empty pairs in the middle survive and
      // later ones keep their numbers. With pairs 1, 2 and 4 filled, count is 4 and the third goes
      // out empty.
      if (used) count = i + 1;
    }
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      PairSource p;
      const SourceForm q = source_form(sg.questions[k], sg.question_vowels[k], false);
      p.question.utf8 = q.utf8;
      // The codes are set only when source_form gives exact ones; otherwise the UTF-8 text stands
      // alone.
      if (q.exact_codes) p.question_codes = SourceText{cp862_chars(*q.exact_codes), {}};
      if (!sg.has_slide) {
        const SourceForm a = source_form(sg.answers[k], sg.answer_vowels[k], true);
        p.answer.utf8 = a.utf8;
        if (a.exact_codes) p.answer_codes = SourceText{cp862_chars(*a.exact_codes), {}};
      }
      g.pairs.push_back(p);
    }
    if (sg.has_slide) {
      auto it = slides.find(sg.slide_name);
      if (it == slides.end()) {
        std::optional<PictureSource> pic;
        if (auto f = find_no_case(files, dir, sg.slide_name)) {
          // The base name is the DOS name's stem in lower case, so a slide ABC.PIC in mode 4 goes
          // out as abc.png.
          pic = pictures.picture(
              *f, lower_ascii(std::filesystem::path(sg.slide_name).stem().string()), true);
        } else {
          sink.warn(fill(tr("{1}: its slide {2} is missing"), {label, sg.slide_name}));
        }
        it = slides.emplace(sg.slide_name, pic).first;
      }
      // Tested for every game, also when the slide came from the map. Continuing here drops g with
      // the pairs already gathered, as it joins the library only at the end of the loop.
      if (!it->second) {
        sink.leave_out(fill(tr("{1} is left out: it has no slide picture"), {label}));
        continue;
      }
      SlideSource s;
      s.picture = *it->second;
      s.dos_name = sg.slide_name;
      s.cursor_colour = sg.cursor_colour;
      s.line_colour = sg.line_colour;
      // The stored values are passed on unchanged even when out of range; only the warning tells
      // of it.
      if (s.cursor_colour > 3 || s.line_colour > 3)
        sink.warn(fill(tr("{1}: its colour digits are not colours 0 to 3; build will ask for new "
                          "ones"),
                       {label}));
      g.slide = s;
    }
    // Games are added in number order, not list order; their place in the list travels in
    // position.
    lib.games.push_back(std::move(g));
  }

  return lib;
}

}  // namespace tools
