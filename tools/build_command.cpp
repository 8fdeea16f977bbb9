// vorur-make build: a game library from its source.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "commands.h"
#include "files.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_source.h"
#include "library_writer.h"

namespace tools {

namespace {

Where where_in(const SourceText& t, std::size_t byte_offset) {
  Where w = t.where;
  if (w.line > 0)
    w.line += static_cast<int>(std::count(
        t.utf8.begin(),
        t.utf8.begin() + static_cast<std::ptrdiff_t>(std::min(byte_offset, t.utf8.size())), '\n'));
  return w;
}

bool encode_field(const SourceText& t, bool allow_marks, int capacity, const std::string& what,
                  Diagnostics& d, StoredText& out) {
  TextError err;
  if (!encode_text(t.utf8, allow_marks, out, err)) {
    d.error(where_in(t, err.byte_offset), what + ": " + err.message);
    return false;
  }
  if (out.length > capacity) {
    d.error(t.where, what + " has " + std::to_string(out.length) +
                         " characters (vowel points not "
                         "counted); it holds at most " +
                         std::to_string(capacity));
    return false;
  }
  return true;
}

bool valid_dos_name(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8) return false;
  if (name.substr(dot) != ".SLG") return false;
  for (std::size_t i = 0; i < dot; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

std::string game_label(const GameSource& g) {
  return "game " + std::to_string(g.number);
}

}  // namespace

// The screen-image file of a picture source; nullopt after an error.
std::optional<std::vector<std::uint8_t>> picture_source_file(const PictureSource& p, bool slide,
                                                             Diagnostics& d) {
  if (!p.image.empty()) {
    auto bytes = read_file(p.image);
    if (!bytes) {
      d.error(p.where, "cannot read the screen image " + p.image.string());
      return std::nullopt;
    }
    gfx::ScreenImageHeader h;
    std::vector<std::uint8_t> video;
    if (!library::screen_image_size_fits(bytes->size()) ||
        !gfx::decode_screen_image(*bytes, h, video)) {
      d.error(p.where, p.image.string() + " is not a screen-image file the player can read");
      return std::nullopt;
    }
    if (slide && h.video_mode != 4) {
      d.error(p.where, p.image.string() +
                           " is not a mode-4 (320 x 200, four colours) picture; a "
                           "slide must be one");
      return std::nullopt;
    }
    return bytes;
  }
  RgbImage img;
  std::string error;
  if (!read_png(p.png, img, error)) {
    d.error(p.where, p.png.string() + ": " + error);
    return std::nullopt;
  }
  const bool size_ok =
      img.width == kScreenWidth && (img.height == kScreenHeight || (slide && img.height == 180));
  if (!size_ok) {
    d.error(p.where, p.png.string() + " is " + std::to_string(img.width) + " x " +
                         std::to_string(img.height) + " pixels; it must be 320 x 200" +
                         (slide ? " or 320 x 180" : ""));
    return std::nullopt;
  }
  return picture_file(convert_picture(img, p.palette, p.dither));
}

int run_build(const BuildOptions& options) {
  Diagnostics d;
  LibrarySource lib = read_library_source(options.source, d);

  // Catalogue: numbers and positions.
  std::map<int, const GameSource*> by_number;
  std::map<int, const GameSource*> by_position;
  for (const auto& g : lib.games) {
    if (g.number > 0) {
      auto [it, fresh] = by_number.emplace(g.number, &g);
      if (!fresh)
        d.error(g.where, "game number " + std::to_string(g.number) + " is used again (first at " +
                             it->second->where.str() + ")");
    }
    if (g.position > 0) {
      auto [it, fresh] = by_position.emplace(g.position, &g);
      if (!fresh)
        d.error(g.where, "position " + std::to_string(g.position) + " is held by game " +
                             std::to_string(it->second->number) +
                             " already; each active game needs "
                             "its own position 1 to 20");
    }
  }
  if (by_position.empty() && !lib.games.empty())
    d.warning({options.source.string()}, "no game has a position, so the player lists none");

  std::vector<OutputFile> out;
  library::IndexRecord index{};
  int highest = 0;
  for (const auto& [n, g] : by_number) highest = std::max(highest, n);
  std::vector<std::uint8_t> names(static_cast<std::size_t>(highest) * library::kNamesRecordBytes,
                                  0);

  struct Slide {
    std::string png, image;
    std::optional<int> set, background;
    std::optional<bool> intensity;
    bool dither;
    const PictureSource* source;
    bool operator==(const Slide& o) const {
      return png == o.png && image == o.image && set == o.set && background == o.background &&
             intensity == o.intensity && dither == o.dither;
    }
  };
  std::map<std::string, Slide> slides;

  const std::size_t total = lib.games.size();
  std::size_t done = 0;
  for (const auto& g : lib.games) {
    ++done;
    if (!options.quiet && total > 1) std::printf("[%zu/%zu] game %d\n", done, total, g.number);
    const std::string label = game_label(g);
    StoredText name, description;
    const bool names_ok =
        encode_field(g.name, false, library::kNameCapacity, label + ", name", d, name) &
        encode_field(g.description, false, library::kNameCapacity, label + ", description", d,
                     description);
    if (g.number > 0 && names_ok) {
      library::CatalogueEntry e{name.text, description.text};
      const auto rec = library::encode_names_record(e);
      std::copy(rec.begin(), rec.end(),
                names.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(g.number - 1) *
                                                            library::kNamesRecordBytes));
      library::set_index_in_use(index, g.number, 1);
      library::set_index_position(index, g.number, static_cast<std::uint8_t>(g.position));
    }

    const bool slide = g.slide.has_value();
    if (g.pairs.size() > static_cast<std::size_t>(library::kPairs)) {
      d.error(g.where, label + " has " + std::to_string(g.pairs.size()) +
                           (slide ? " questions" : " pairs") + "; a game holds at most 25");
      continue;
    }
    std::array<StoredText, 25> q{}, a{};
    bool ok = true;
    std::set<std::string> answers_seen;
    for (std::size_t i = 0; i < g.pairs.size(); ++i) {
      const std::string what = label + ", question " + std::to_string(i + 1);
      const bool q_ok =
          encode_field(g.pairs[i].question, true, library::kQuestionCapacity, what, d, q[i]);
      ok = q_ok && ok;
      if (q_ok && (q[i].length == 0 || (q[i].length == 1 && q[i].text[0] == ' ')))
        d.warning(g.pairs[i].question.where, what + " is empty; the player counts it as missing");
      if (slide) continue;
      const std::string awhat = label + ", answer " + std::to_string(i + 1);
      const bool a_ok =
          encode_field(g.pairs[i].answer, true, library::kAnswerCapacity, awhat, d, a[i]);
      ok = a_ok && ok;
      if (a_ok && a[i].length == 0) d.warning(g.pairs[i].answer.where, awhat + " is empty");
      if (i == 0 && a[i].text.bytes().find(".SLG") != std::string_view::npos)
        d.error(g.pairs[i].answer.where, awhat +
                                             " contains \".SLG\", which would make the player "
                                             "take the game for a slide game");
      if (a[i].length > 0 && !answers_seen.insert(std::string(a[i].text.bytes())).second)
        d.warning(g.pairs[i].answer.where, awhat +
                                               " is the same as an earlier answer; the pupil "
                                               "cannot tell their squares apart");
    }
    const std::size_t count = g.pairs.size();
    if (count != 9 && count != 16 && count != 25)
      d.warning(g.where, label + " has " + std::to_string(count) +
                             (slide ? " questions" : " pairs") +
                             "; the boards use 9, 16 or 25, so the largest board it offers has "
                             "squares without a question");
    if (slide) {
      const SlideSource& s = *g.slide;
      if (!valid_dos_name(s.dos_name)) {
        d.error(s.picture.where, label + ": the slide's name \"" + s.dos_name +
                                     "\" must be a DOS name of up to 8 letters, digits, _ or - "
                                     "followed by .SLG, in capitals (like FARM.SLG)");
        ok = false;
      } else if (s.dos_name == "VORUR.SLG") {
        d.error(s.picture.where,
                label + ": VORUR.SLG is the title picture's name; give the slide another");
        ok = false;
      } else {
        Slide sl{s.picture.png.lexically_normal().string(),
                 s.picture.image.lexically_normal().string(),
                 s.picture.palette.set,
                 s.picture.palette.background,
                 s.picture.palette.intensity,
                 s.picture.dither,
                 &s.picture};
        auto [it, fresh] = slides.emplace(s.dos_name, sl);
        if (!fresh && !(it->second == sl)) {
          d.error(s.picture.where, label + ": the slide name " + s.dos_name +
                                       " is already used for another picture (at " +
                                       it->second.source->where.str() + ")");
          ok = false;
        }
      }
      a[0].text = pc::Text(s.dos_name);
      a[24].text = pc::Text(std::string{static_cast<char>('0' + s.cursor_colour),
                                        static_cast<char>('0' + s.line_colour)});
    }
    if (!ok || g.number == 0) continue;

    std::vector<std::uint8_t> file;
    auto add = [&](const pc::Text& qf, const pc::Text& af) {
      const auto rec = library::encode_game_record({qf, af});
      file.insert(file.end(), rec.begin(), rec.end());
    };
    for (std::size_t i = 0; i < 25; ++i) add(q[i].text, a[i].text);
    pc::Text list;
    for (int k = 1; k <= 25; ++k)
      if (q[static_cast<std::size_t>(k - 1)].has_marks ||
          a[static_cast<std::size_t>(k - 1)].has_marks)
        list.push_back(library::vowel_list_char(k));
    if (!list.empty()) {
      add(list, pc::Text());
      for (int i = 0; i < list.length(); ++i) {
        const auto k = static_cast<std::size_t>(library::vowel_list_pair(list[i]) - 1);
        add(q[k].codes, a[k].codes);
      }
    }
    out.push_back({std::string(library::game_file_name(g.number).bytes()), std::move(file)});
  }

  auto picture = [&](const std::optional<PictureSource>& p, const char* name) {
    if (!p) return;
    if (!options.quiet) std::printf("picture %s\n", name);
    if (auto bytes = picture_source_file(*p, false, d)) out.push_back({name, std::move(*bytes)});
  };
  picture(lib.title, "Vorur.slg");
  picture(lib.splash, "Vorur.slb");
  for (const auto& [name, s] : slides) {
    if (!options.quiet) std::printf("slide %s\n", name.c_str());
    if (auto bytes = picture_source_file(*s.source, true, d))
      out.push_back({name, std::move(*bytes)});
  }

  std::fflush(stdout);
  for (const auto& w : d.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  if (!d.errors.empty()) {
    for (const auto& e : d.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    std::fprintf(stderr, "%zu error(s); nothing was written\n", d.errors.size());
    return kStatusInputFaults;
  }
  if (lib.games.empty()) {
    std::fprintf(stderr, "error: %s holds no game; nothing was written\n", options.source.c_str());
    return kStatusInputFaults;
  }
  out.push_back({library::kNamesFileName, std::move(names)});
  out.push_back({library::kIndexFileName, std::vector<std::uint8_t>(index.begin(), index.end())});
  const std::size_t files = out.size();
  const LibraryWriteResult written = write_library(options.out_dir, {std::move(out), {}, false});
  if (!written.written()) {
    std::fprintf(stderr, "error: %s\n", written.message.c_str());
    return written.outcome == LibraryWriteOutcome::kRefused ? kStatusUsage : kStatusInputFaults;
  }
  if (!options.quiet)
    std::printf("wrote %zu games and %zu files to %s\n", by_number.size(), files,
                options.out_dir.c_str());
  return kStatusDone;
}

}  // namespace tools
