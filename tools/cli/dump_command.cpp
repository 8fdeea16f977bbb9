// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make dump: a library folder back into its source.
#include <algorithm>
#include <cstdio>
#include <map>

#include "commands.h"
#include "csv_source.h"
#include "dump_library.h"
#include "files.h"
#include "hebrew_text.h"
#include "host/files/output_path.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "library_source.h"
#include "library_writer.h"
#include "messages.h"
#include "native_file_system.h"
#include "stored_library.h"
#include "tool_say.h"

namespace tools {

namespace {

// The folders of path that are not there yet, the deepest first.
std::vector<std::filesystem::path> missing_folders(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  for (auto p = std::filesystem::absolute(path, ec); !p.empty() && !std::filesystem::exists(p, ec);
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  return missing;
}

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
  void leave_out(const std::string& m) {
    say_error(m);
    left_out.push_back(m);
  }
  void make_folders(const std::filesystem::path& folder) {
    auto missing = missing_folders(folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    made_folders.insert(made_folders.end(), missing.begin(), missing.end());
  }
  // Notes a file about to be written when it is not there yet.
  void note(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
      made_files.push_back(file);
  }
  int undo() const {
    std::error_code ec;
    for (const auto& f : made_files) std::filesystem::remove(f, ec);
    for (const auto& f : made_folders) std::filesystem::remove(f, ec);  // only when empty
    return kStatusInputFaults;
  }

  // The core's dump says what it finds and hands the pictures here.
  struct Sink final : DumpSink {
    Dumper& d;
    explicit Sink(Dumper& dumper) : d(dumper) {}
    void warn(const std::string& m) override { d.warn(m); }
    void leave_out(const std::string& m) override { d.leave_out(m); }
    void unreadable(const std::string& error) override {
      std::fprintf(stderr, "vorur-make: %s\n", error.c_str());
    }
    void write_picture(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
      std::string error;
      d.note(d.out_dir / name);
      if (!write_whole_file(d.out_dir / name, bytes, error)) {
        say_error(error);
        d.failed = true;
      }
    }
  };
};

}  // namespace

int run_dump(const DumpOptions& o) {
  const StoredCatalogue cat = read_stored_catalogue(o.dir);
  if (!cat.names || !cat.index) {
    say_error(fill(tr("{1} holds no catalogue ({2} and {3})"),
                   {o.dir.string(), library::kNamesFileName, library::kIndexFileName}));
    return kStatusInputFaults;
  }
  if (cat.index->size() < library::kIndexRecordBytes) {
    return fault(fill(tr("{1} is shorter than its 510-byte record"), {library::kIndexFileName}),
                 kStatusInputFaults);
  }
  // The source's place is checked before its pictures are written beside it.
  if (std::string error; !o.out.empty() && !host::may_write_file(o.out, error)) {
    say_error(error);
    return kStatusInputFaults;
  }
  Dumper d;
  d.dir = o.dir;
  d.out_dir = o.out.has_parent_path() ? o.out.parent_path() : std::filesystem::path(".");
  d.pictures = !o.out.empty();
  std::error_code ec;
  if (d.pictures) d.make_folders(d.out_dir);

  Dumper::Sink sink(d);
  const LibrarySource lib = dump_source(native_files(), o.dir, cat, d.pictures, sink);
  if (!o.csv_dir.empty()) {
    if (!std::filesystem::is_directory(o.csv_dir, ec)) {
      say_error(fill(tr("the folder {1} does not exist"), {o.csv_dir.string()}));
      return kStatusUsage;
    }
    for (const auto& g : lib.games) {
      if (g.slide) {
        d.warn(fill(tr("{1} is a slide game; a CSV file cannot hold its picture, so it has no "
                       "CSV file"),
                    {game_label(g)}));
        continue;
      }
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
        say_error(error);
        return d.undo();
      }
      std::printf("%s\n", fill(tr("wrote {1}"), {file.string()}).c_str());
    }
  }
  if (!o.out.empty()) {
    if (d.failed) return d.undo();
    const std::string toml = library_source_toml(lib);
    std::string error;
    d.note(o.out);
    if (!write_whole_file(o.out, std::vector<std::uint8_t>(toml.begin(), toml.end()), error)) {
      say_error(error);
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
    return kStatusInputFaults;
  }
  return kStatusDone;
}

}  // namespace tools
