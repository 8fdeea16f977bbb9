// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make dump: a library folder back into its source.
#include <algorithm>
#include <cstdio>
#include <map>

#include "commands.h"
#include "csv_source.h"
#include "files.h"
#include "hebrew_text.h"
#include "host/files/output_path.h"
#include "host/files/png.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "library_source.h"
#include "library_writer.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

// Rebuilds an editable source from a library folder: pictures as files beside it, games as CSV
// files, as one TOML file, or as both. run_dump reads the catalogue, gathers each game in use into
// a LibrarySource in memory, and writes the text files last. Dumper carries what the steps share:
// warnings, games left out, and the files and folders this run made. A failed write leads to undo,
// which removes those again, while a game that cannot be read is skipped and the rest still come
// out.
std::string lower_ascii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The folders of path that are not there yet, the deepest first.
std::vector<std::filesystem::path> missing_folders(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  // Climbs until a folder exists: with /a there, /a/b/c gives c, then b.
  for (auto p = std::filesystem::absolute(path, ec); !p.empty() && !std::filesystem::exists(p, ec);
       p = p.parent_path()) {
    missing.push_back(p);
    // A root is its own parent, so without this a missing root would loop for ever.
    if (p == p.parent_path()) break;
  }
  return missing;
}

// The state of one run. Files must be noted before they are written, or undo cannot tell new ones
// from old.
struct Dumper {
  std::filesystem::path dir, out_dir;
  int warnings = 0;
  bool failed = false;
  bool pictures = true;               // write the pictures (not for CSV files alone)
  std::vector<std::string> left_out;  // the games that could not be read, and why
  // What this run made, removed again when a write fails: files that were
  // not there before, then the folders it made (when empty).
  std::vector<std::filesystem::path> made_files, made_folders;

  void warn(const std::string& m) {
    std::fprintf(stderr, "%s%s\n", tr("warning: "), m.c_str());
    ++warnings;
  }
  // Reports the loss at once and keeps it, because a non-empty left_out decides the exit status at
  // the end.
  void leave_out(const std::string& m) {
    std::fprintf(stderr, "%s%s\n", tr("error: "), m.c_str());
    left_out.push_back(m);
  }
  void make_folders(const std::filesystem::path& folder) {
    // Must come before create_directories, after which none of these would count as missing.
    auto missing = missing_folders(folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    made_folders.insert(made_folders.end(), missing.begin(), missing.end());
  }
  // Notes a file about to be written when it is not there yet.
  void note(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status looks at a link itself, so a link whose target is gone counts as there and
    // undo leaves it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
      made_files.push_back(file);
  }
  // Returns the status too, so that a failing step can end the run with one statement. Files go
  // before folders, since remove takes only an empty folder, and the deepest-first order of
  // made_folders does the rest.
  int undo() const {
    std::error_code ec;
    for (const auto& f : made_files) std::filesystem::remove(f, ec);
    for (const auto& f : made_folders) std::filesystem::remove(f, ec);  // only when empty
    return kStatusInputFaults;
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
      warn(fill(tr("{1} is not a screen-image file; left out"), {file.string()}));
      return std::nullopt;
    }
    PictureSource p;
    // For CSV files alone an empty PictureSource is enough: it says that the picture can be
    // decoded, so its game is not left out.
    if (!pictures) return p;
    if (h.video_mode != 4) {
      if (slide) {
        warn(fill(tr("{1} is not a mode-4 picture and cannot be a slide; left out"),
                  {file.string()}));
        return std::nullopt;
      }
      // The original extension is kept because the bytes are copied as they are.
      p.image = base + file.extension().string();
      std::string error;
      note(out_dir / p.image);
      if (!write_whole_file(out_dir / p.image, *bytes, error)) {
        std::fprintf(stderr, "%s%s\n", tr("error: "), error.c_str());
        // The run goes on after a failed picture, so that further faults are reported too;
        // run_dump looks at failed before it writes the TOML source.
        failed = true;
      }
      return p;
    }
    const Mode4Picture pic = picture_from_video(h, video);
    p.png = base + ".png";
    // Taken from the image itself, so that a build can convert the PNG back with the same colours.
    p.palette = {pic.palette.set, pic.palette.intensity, pic.palette.background};
    std::string error;
    const host::Frame frame = render_screen_image(h, video);
    note(out_dir / p.png);
    if (!write_whole_file(
            out_dir / p.png,
            [&](const std::filesystem::path& temp, std::string& e) {
              // Writes to the path it is handed, not to the final name, which write_whole_file
              // looks after.
              return host::write_png(temp, frame, e);
            },
            error)) {
      std::fprintf(stderr, "%s%s\n", tr("error: "), error.c_str());
      failed = true;
    }
    return p;
  }
};

}  // namespace

// The order matters: the catalogue and the output path are checked before anything is made,
// pictures are written while the games are gathered, then come the CSV files, and the TOML source
// that refers to the pictures is last.
int run_dump(const DumpOptions& o) {
  const StoredCatalogue cat = read_stored_catalogue(o.dir);
  if (!cat.names || !cat.index) {
    std::fprintf(stderr, "%s%s\n", tr("error: "),
                 fill(tr("{1} holds no catalogue ({2} and {3})"),
                      {o.dir.string(), library::kNamesFileName, library::kIndexFileName})
                     .c_str());
    return kStatusInputFaults;
  }
  // in_use answers false for every game when the index is short, so without this check the dump
  // would be an empty library that looked like a success.
  if (cat.index->size() < library::kIndexRecordBytes) {
    std::fprintf(
        stderr, "%s%s\n", tr("error: "),
        fill(tr("{1} is shorter than its 510-byte record"), {library::kIndexFileName}).c_str());
    return kStatusInputFaults;
  }
  // The source's place is checked before its pictures are written beside it.
  if (std::string error; !o.out.empty() && !host::may_write_file(o.out, error)) {
    std::fprintf(stderr, "%s%s\n", tr("error: "), error.c_str());
    return kStatusInputFaults;
  }
  Dumper d;
  d.dir = o.dir;
  // A bare file name has no parent path, so its pictures go to the current folder.
  d.out_dir = o.out.has_parent_path() ? o.out.parent_path() : std::filesystem::path(".");
  d.pictures = !o.out.empty();
  std::error_code ec;
  if (d.pictures) d.make_folders(d.out_dir);

  LibrarySource lib;
  // A title or splash that cannot be decoded costs only a warning; the source is then written
  // without it.
  if (auto f = find_no_case(o.dir, "Vorur.slg")) lib.title = d.picture(*f, "title", false);
  if (auto f = find_no_case(o.dir, "Vorur.slb")) lib.splash = d.picture(*f, "splash", false);
  // By the slide name in the game file. Games that share a slide share one picture, written once;
  // a failure is kept as nullopt, so it is not tried or warned about again.
  std::map<std::string, std::optional<PictureSource>> slides;

  for (int n = 1; n <= 255; ++n) {
    // Being in use and being listed are separate: a game in use but not listed is still dumped,
    // with position 0.
    if (!cat.in_use(n)) continue;
    const std::string label = fill(tr("game {1}"), {std::to_string(n)});
    GameSource g;
    g.number = n;
    g.number_written = std::to_string(n);
    g.position = cat.position_of(n);
    if (auto e = cat.entry(n)) {
      g.name.utf8 = source_form(e->name, {}, false).utf8;
      g.description.utf8 = source_form(e->description, {}, false).utf8;
    } else {
      d.warn(fill(tr("{1}: the names file has no record for it; its name is left empty"), {label}));
    }
    const std::string fname(library::game_file_name(n).bytes());
    auto file = find_no_case(o.dir, fname);
    if (!file) {
      d.leave_out(fill(tr("{1}: {2} is missing; the game is left out"), {label, fname}));
      continue;
    }
    std::string read_error;
    auto bytes = read_file(*file, read_error);
    if (!bytes) {
      d.leave_out(fill(tr("{1}: {2}; the game is left out"), {label, read_error}));
      continue;
    }
    const StoredGame sg = decode_stored_game(std::move(*bytes));
    // Only a warning: the missing pairs are empty and the game is still dumped.
    if (sg.records < 25) d.warn(fill(tr("{1}: {2} holds fewer than 25 records"), {label, fname}));
    int count = 0;
    for (int i = 0; i < 25; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // The answers of a slide game hold the slide's name and colours, so only a question makes a
      // pair count as used there.
      const bool used = !sg.questions[k].empty() || (!sg.has_slide && !sg.answers[k].empty());
      // Ends as the number of the last used pair. With pairs 1, 2 and 5 used it is 5, and the
      // empty pairs 3 and 4 are kept so that 5 does not move up.
      if (used) count = i + 1;
    }
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      PairSource p;
      const SourceForm q = source_form(sg.questions[k], sg.question_vowels[k], false);
      p.question.utf8 = q.utf8;
      // Set only when source_form gives exact codes; they then go into the source beside the
      // readable text.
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
        if (auto f = find_no_case(o.dir, sg.slide_name)) {
          // The picture is named after the slide in small letters: a slide stored as FARM with any
          // extension gives farm.png.
          pic = d.picture(*f, lower_ascii(std::filesystem::path(sg.slide_name).stem().string()),
                          true);
        } else {
          d.warn(fill(tr("{1}: its slide {2} is missing"), {label, sg.slide_name}));
        }
        it = slides.emplace(sg.slide_name, pic).first;
      }
      // Tested for each game, not only the first to name the slide, so every game that shares a
      // bad slide is left out.
      if (!it->second) {
        d.leave_out(fill(tr("{1} is left out: it has no slide picture"), {label}));
        continue;
      }
      SlideSource s;
      s.picture = *it->second;
      s.dos_name = sg.slide_name;
      s.cursor_colour = sg.cursor_colour;
      s.line_colour = sg.line_colour;
      // The digits go into the source as they were read; the warning prepares the user for the
      // build's refusal.
      if (s.cursor_colour > 3 || s.line_colour > 3)
        d.warn(fill(tr("{1}: its colour digits are not colours 0 to 3; build will ask for new "
                       "ones"),
                    {label}));
      g.slide = s;
    }
    // Reached only by games that were read whole. As n rises, lib.games is in order of game
    // number.
    lib.games.push_back(std::move(g));
  }

  if (!o.csv_dir.empty()) {
    if (!std::filesystem::is_directory(o.csv_dir, ec)) {
      std::fprintf(stderr, "%s%s\n", tr("error: "),
                   fill(tr("the folder {1} does not exist"), {o.csv_dir.string()}).c_str());
      return kStatusUsage;
    }
    for (const auto& g : lib.games) {
      if (g.slide) {
        d.warn(fill(tr("{1} is a slide game; a CSV file cannot hold its picture, so it has no "
                       "CSV file"),
                    {game_label(g)}));
        continue;
      }
      // One pair with exact codes is enough for the warning; the CSV file is written all the same.
      const bool exact = std::any_of(g.pairs.begin(), g.pairs.end(), [](const PairSource& p) {
        return p.question_codes || p.answer_codes;
      });
      if (exact)
        d.warn(fill(tr("{1} has vowel codes that only the TOML source keeps exactly; its CSV "
                       "file holds the vowel points as they look"),
                    {game_label(g)}));
      const auto file = o.csv_dir / ("game" + std::to_string(g.number) + ".csv");
      const std::string csv = csv_of_game(g);
      std::string error;
      d.note(file);
      if (!write_whole_file(file, std::vector<std::uint8_t>(csv.begin(), csv.end()), error)) {
        std::fprintf(stderr, "%s%s\n", tr("error: "), error.c_str());
        // Takes back the pictures and the earlier CSV files of this run as well, not just this
        // file.
        return d.undo();
      }
      std::printf("%s\n", fill(tr("wrote {1}"), {file.string()}).c_str());
    }
  }
  if (!o.out.empty()) {
    // No TOML source may refer to a picture that was not written. failed is set only while writing
    // pictures, which happens only when o.out is given.
    if (d.failed) return d.undo();
    const std::string toml = library_source_toml(lib);
    std::string error;
    d.note(o.out);
    if (!write_whole_file(o.out, std::vector<std::uint8_t>(toml.begin(), toml.end()), error)) {
      std::fprintf(stderr, "%s%s\n", tr("error: "), error.c_str());
      return d.undo();
    }
    std::printf("%s\n", fill(trn("wrote {1}: {2} game", "wrote {1}: {2} games", lib.games.size()),
                             {o.out.string(), std::to_string(lib.games.size())})
                            .c_str());
  }
  // Every game that could be read is written; the others are named above.
  if (!d.left_out.empty()) {
    std::fprintf(stderr, "%s\n",
                 fill(trn("{1} game of {2} is left out: it cannot be read",
                          "{1} games of {2} are left out: they cannot be read", d.left_out.size()),
                      {std::to_string(d.left_out.size()), o.dir.string()})
                     .c_str());
    // Left-out games change the status but undo nothing: what was written for the other games
    // stays.
    return kStatusInputFaults;
  }
  return kStatusDone;
}

}  // namespace tools
