// vorur-make dump: a library folder back into its source.
#include <cstdio>
#include <map>

#include "commands.h"
#include "files.h"
#include "hebrew_text.h"
#include "host/png.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_source.h"
#include "library_writer.h"
#include "stored_library.h"

namespace tools {

namespace {

std::string lower_ascii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct Dumper {
  std::filesystem::path dir, out_dir;
  int warnings = 0;
  bool failed = false;

  void warn(const std::string& m) {
    std::fprintf(stderr, "warning: %s\n", m.c_str());
    ++warnings;
  }

  // Writes a screen image as PNG (mode 4) or copies it (other modes) next to
  // the source, under the given base name.
  std::optional<PictureSource> picture(const std::filesystem::path& file, const std::string& base,
                                       bool slide) {
    auto bytes = read_file(file);
    gfx::ScreenImageHeader h;
    std::vector<std::uint8_t> video;
    if (!bytes || !library::screen_image_size_fits(bytes->size()) ||
        !gfx::decode_screen_image(*bytes, h, video)) {
      warn(file.string() + " is not a screen-image file; left out");
      return std::nullopt;
    }
    PictureSource p;
    if (h.video_mode != 4) {
      if (slide) {
        warn(file.string() + " is not a mode-4 picture and cannot be a slide; left out");
        return std::nullopt;
      }
      p.image = base + file.extension().string();
      std::string error;
      if (!write_whole_file(out_dir / p.image, *bytes, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        failed = true;
      }
      return p;
    }
    const Mode4Picture pic = picture_from_video(h, video);
    p.png = base + ".png";
    p.palette = {pic.palette.set, pic.palette.intensity, pic.palette.background};
    std::string error;
    const host::Frame frame = render_screen_image(h, video);
    if (!write_whole_file(
            out_dir / p.png,
            [&](const std::filesystem::path& temp, std::string& e) {
              return host::write_png(temp, frame, e);
            },
            error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      failed = true;
    }
    return p;
  }
};

}  // namespace

int run_dump(const DumpOptions& o) {
  const StoredCatalogue cat = read_stored_catalogue(o.dir);
  if (!cat.names || !cat.index) {
    std::fprintf(stderr, "error: %s holds no catalogue (%s and %s)\n", o.dir.c_str(),
                 library::kNamesFileName, library::kIndexFileName);
    return kStatusInputFaults;
  }
  if (cat.index->size() < library::kIndexRecordBytes) {
    std::fprintf(stderr, "error: %s is shorter than its 510-byte record\n",
                 library::kIndexFileName);
    return kStatusInputFaults;
  }
  Dumper d{o.dir, o.out.has_parent_path() ? o.out.parent_path() : std::filesystem::path(".")};
  std::error_code ec;
  std::filesystem::create_directories(d.out_dir, ec);

  LibrarySource lib;
  if (auto f = find_no_case(o.dir, "Vorur.slg")) lib.title = d.picture(*f, "title", false);
  if (auto f = find_no_case(o.dir, "Vorur.slb")) lib.splash = d.picture(*f, "splash", false);
  std::map<std::string, std::optional<PictureSource>> slides;

  for (int n = 1; n <= 255; ++n) {
    if (!cat.in_use(n)) continue;
    const std::string label = "game " + std::to_string(n);
    GameSource g;
    g.number = n;
    g.position = cat.position_of(n);
    if (auto e = cat.entry(n)) {
      g.name.utf8 = logical_text(e->name, {});
      g.description.utf8 = logical_text(e->description, {});
    } else {
      d.warn(label + ": the names file has no record for it; its name is left empty");
    }
    const std::string fname(library::game_file_name(n).bytes());
    auto file = find_no_case(o.dir, fname);
    auto bytes = file ? read_file(*file) : std::nullopt;
    if (!bytes) {
      d.warn(label + ": " + fname + " is missing; the game is left out");
      continue;
    }
    const StoredGame sg = decode_stored_game(std::move(*bytes));
    if (sg.records < 25) d.warn(label + ": " + fname + " holds fewer than 25 records");
    int count = 0;
    for (int i = 0; i < 25; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const bool used = !sg.questions[k].empty() || (!sg.has_slide && !sg.answers[k].empty());
      if (used) count = i + 1;
    }
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      PairSource p;
      p.question.utf8 = logical_text(sg.questions[k], sg.question_vowels[k]);
      if (!sg.has_slide) p.answer.utf8 = logical_text(sg.answers[k], sg.answer_vowels[k]);
      g.pairs.push_back(p);
    }
    if (sg.has_slide) {
      auto it = slides.find(sg.slide_name);
      if (it == slides.end()) {
        std::optional<PictureSource> pic;
        if (auto f = find_no_case(o.dir, sg.slide_name)) {
          pic = d.picture(*f, lower_ascii(std::filesystem::path(sg.slide_name).stem().string()),
                          true);
        } else {
          d.warn(label + ": its slide " + sg.slide_name + " is missing");
        }
        it = slides.emplace(sg.slide_name, pic).first;
      }
      if (!it->second) {
        d.warn(label + " is left out: it has no slide picture");
        continue;
      }
      SlideSource s;
      s.picture = *it->second;
      s.dos_name = sg.slide_name;
      s.cursor_colour = sg.cursor_colour;
      s.line_colour = sg.line_colour;
      if (s.cursor_colour > 3 || s.line_colour > 3)
        d.warn(label + ": its colour digits are not colours 0 to 3; build will ask for new ones");
      g.slide = s;
    }
    lib.games.push_back(std::move(g));
  }

  const std::string toml = library_source_toml(lib);
  std::string error;
  if (!write_whole_file(o.out, std::vector<std::uint8_t>(toml.begin(), toml.end()), error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return kStatusInputFaults;
  }
  if (d.failed) return kStatusInputFaults;
  std::printf("wrote %s: %zu games\n", o.out.c_str(), lib.games.size());
  return kStatusDone;
}

}  // namespace tools
