// SPDX-License-Identifier: GPL-3.0-or-later
// Every output path the user names, in vorur-make and in the player, replaces
// only a regular file: a symbolic link at its last step is refused, never
// followed, and a FIFO or a folder is never replaced by a file. The run ends
// with its status for an unwritable output, naming the path, and writes
// nothing at all: no picture beside a refused source, no file through the
// link, the link and the FIFO left as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

struct Output {
  const char* what;
  std::function<void(const fs::path&, const fs::path&)> make;  // (output, victim)
  const char* says;
};

const std::vector<Output>& outputs() {
  static const std::vector<Output> all = {
      {"a link to a file", [](const fs::path& p, const fs::path& v) { fs::create_symlink(v, p); },
       "is a symbolic link"},
      {"a dangling link",
       [](const fs::path& p, const fs::path& v) { fs::create_symlink(v.string() + "-none", p); },
       "is a symbolic link"},
      {"a FIFO",
       [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "is a FIFO"},
      {"a folder", [](const fs::path& p, const fs::path&) { fs::create_directory(p); },
       "is a folder"},
  };
  return all;
}

std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().string());
  return names;
}

struct Writer {
  const char* what;
  const char* name;                         // the output's name
  std::function<int(const fs::path&)> run;  // the status; its messages go to err
  int status;
};

TEST(OutputPaths, NoWriterReplacesWhatIsNotARegularFile) {
  std::string err;
  auto tool = [&err](std::vector<std::string> args) {
    const vt::ToolRun r = vt::run_make(args);
    err = r.all();
    return r.status;
  };
  auto player = [&err](const std::string& option, const fs::path& out) {
    const vt::Run r = vt::run_vorur_plain(
        {"--headless", "--keys", "Esc y", option, out.string(), "--dir", VORUR_SAMPLE_GAMES});
    err = r.err;
    return r.status;
  };
  const std::vector<Writer> writers = {
      {"cards as a PDF", "cards.pdf",
       [&](const fs::path& o) {
         return tool({"cards", VORUR_SAMPLE_GAMES, "1", "-o", o});
       },
       1},
      {"dump", "games.toml",
       [&](const fs::path& o) {
         return tool({"dump", VORUR_SAMPLE_GAMES, "-o", o});
       },
       1},
      {"preview", "board.png",
       [&](const fs::path& o) {
         return tool({"preview", VORUR_SAMPLE_SOURCE, "1", "-o", o});
       },
       1},
      {"picture", "title.png",
       [&](const fs::path& o) {
         return tool({"picture", std::string(VORUR_SAMPLE_GAMES) + "/Vorur.slg", o});
       },
       1},
      {"the shelf's list", "site/disks/shelf.json",
       [&](const fs::path& o) {
         return tool({"shelf", VORUR_SAMPLE_GAMES, "-o", o.parent_path().parent_path()});
       },
       1},
      {"the player's --snap", "snap.png", [&](const fs::path& o) { return player("--snap", o); },
       4},
      {"the player's --dump", "dump.json", [&](const fs::path& o) { return player("--dump", o); },
       4},
  };
  for (const Writer& w : writers) {
    for (const Output& o : outputs()) {
      SCOPED_TRACE(std::string(w.what) + " over " + o.what);
      const fs::path dir = vt::temp_dir("output-paths");
      const fs::path victim = dir / "victim.txt";
      vt::write_text(victim, "kept");
      const fs::path out = dir / w.name;
      fs::create_directories(out.parent_path());
      o.make(out, victim);
      const auto before = listing(dir);
      const auto kind = fs::symlink_status(out).type();

      EXPECT_EQ(w.run(out), w.status) << err;
      EXPECT_NE(err.find(out.string() + " " + o.says), std::string::npos) << err;
      EXPECT_EQ(listing(dir), before) << "something was written";
      EXPECT_EQ(fs::symlink_status(out).type(), kind);
      const auto kept = vt::read_bytes(victim);
      EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
    }
  }
}

TEST(OutputPaths, CardsFillOnlyAFolderOfTheirOwn) {
  const fs::path dir = vt::temp_dir("output-folders");
  auto cards = [](const fs::path& out) {
    return vt::run_make({"cards", VORUR_SAMPLE_GAMES, "1", "-o", out.string(), "--cards", "2"});
  };
  // A folder of earlier cards is written again; a new one is made.
  ASSERT_EQ(cards(dir / "cards").status, 0);
  const vt::ToolRun again = cards(dir / "cards");
  EXPECT_EQ(again.status, 0) << again.all();
  EXPECT_TRUE(fs::exists(dir / "cards/sheet.png"));

  fs::create_directory(dir / "letters");
  vt::write_text(dir / "letters/letter.txt", "dear parents");
  fs::create_directory_symlink(dir / "cards", dir / "link");
  vt::write_text(dir / "file", "a file");
  const std::pair<fs::path, const char*> refused[] = {
      {dir / "letters", "holds letter.txt"},
      {dir / "link", "is a symbolic link"},
      {dir / "file", "is a regular file"},
  };
  for (const auto& [out, says] : refused) {
    SCOPED_TRACE(out.string());
    const auto before = listing(dir);
    const vt::ToolRun r = cards(out);
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.err.find(out.string() + " " + says), std::string::npos) << r.err;
    EXPECT_EQ(listing(dir), before) << "something was written";
  }
}

// The shelf makes each disk's folder anew only where it holds nothing but
// what the shelf put there: never through a link, never over a file, never
// over a folder that holds something else.
TEST(OutputPaths, TheShelfReplacesOnlyADiskFolderOfItsOwn) {
  const fs::path dir = vt::temp_dir("output-shelf");
  const fs::path site = dir / "site";
  const fs::path folder = site / "disks" / "games";
  auto shelf = [&site]() {
    return vt::run_make({"shelf", VORUR_SAMPLE_GAMES, "-o", site.string()});
  };
  // Made, and made again over what it put there.
  ASSERT_EQ(shelf().status, 0);
  const vt::ToolRun again = shelf();
  EXPECT_EQ(again.status, 0) << again.all();
  const auto list = vt::read_bytes(site / "disks" / "shelf.json");
  const fs::path elsewhere = dir / "elsewhere";
  vt::copy_folder(VORUR_SAMPLE_GAMES, elsewhere);
  const auto kept = vt::read_folder(elsewhere);
  // Each in the place of the folder the shelf made.
  const std::pair<std::function<void()>, const char*> refused[] = {
      {[&] { vt::write_text(folder / "letter.txt", "dear parents"); }, "holds letter.txt"},
      {[&] {
         fs::remove_all(folder);
         fs::create_directory_symlink(elsewhere, folder);
       },
       "is a symbolic link"},
      {[&] {
         fs::remove_all(folder);
         vt::write_text(folder, "a file");
       },
       "is a regular file"},
      {[&] {
         fs::remove_all(folder);
         ASSERT_EQ(::mkfifo(folder.c_str(), 0644), 0);
       },
       "is a FIFO"},
  };
  for (const auto& [make, says] : refused) {
    SCOPED_TRACE(says);
    fs::remove_all(folder);
    ASSERT_EQ(shelf().status, 0);
    make();
    const auto before = listing(dir);
    const vt::ToolRun r = shelf();
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.err.find(folder.string() + " " + says), std::string::npos) << r.err;
    EXPECT_EQ(listing(dir), before) << "something was written";
    EXPECT_EQ(vt::read_bytes(site / "disks" / "shelf.json"), list);
    EXPECT_EQ(vt::read_folder(elsewhere), kept);
  }
}

}  // namespace
