// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make add and remove: a teacher's new games go onto an old disk whose
// own files stay byte for byte, each at a free number and the next place of
// the list; a game comes off by its number, its list row or its name; build
// refuses to drop a library's other games.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_choice.h"
#include "library/catalogue_format.h"
#include "native_file_system.h"
#include "stored_library.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kNames = 72, kIndex = 510;

// A field of an old disk: length, characters, then whatever the old tool
// left in the rest of the field (here a pattern, never zeros).
void field(Bytes& out, const std::string& cp862, std::size_t capacity, std::uint8_t junk) {
  out.push_back(static_cast<std::uint8_t>(cp862.size()));
  for (std::size_t i = 0; i < capacity; ++i)
    out.push_back(i < cp862.size() ? static_cast<std::uint8_t>(cp862[i])
                                   : static_cast<std::uint8_t>(junk + i));
}

// Hebrew letters alef.. in code page 862 are 0x80..; the old disk holds them
// in typing order.
std::string heb(std::initializer_list<int> letters) {
  std::string s;
  for (int l : letters) s.push_back(static_cast<char>(0x80 + l));
  return s;
}

struct OldDisk {
  fs::path dir;
  std::map<std::string, Bytes> files;
};

// A disk as the old tool wrote it: games 1, 2 and 7 (listed at places 1, 3
// and 2), an orphaned ZUdud3.dat the catalogue does not use, stale place
// bytes on the free numbers 3 and 4, a slide, names records with junk after their
// texts, a names file longer than its games and an index file that ends in two
// DOS end-of-file marks after the record the player reads.
OldDisk old_disk(const std::string& name) {
  OldDisk d{vt::temp_dir(name), {}};
  Bytes names;
  for (int n = 1; n <= 9; ++n) {
    field(names,
          n == 1   ? heb({0, 1, 2})
          : n == 2 ? heb({3, 4})
          : n == 7 ? "SLIDES"
                   : "",
          35, static_cast<std::uint8_t>(0x40 + n));
    field(names, n == 1 ? "old" : "", 35, static_cast<std::uint8_t>(0x60 + n));
  }
  Bytes index(kIndex, 0);
  index[0] = 1;  // game 1 at place 1
  index[1] = 3;  // game 2 at place 3
  index[6] = 2;  // game 7 at place 2
  index[3] = 4;  // game 4 is free but its place byte says 4
  for (int n : {1, 2, 7}) index[static_cast<std::size_t>(254 + n)] = 1;
  index.insert(index.end(), {0x1A, 0x1A});
  d.files["HBNAM.DAT"] = names;
  d.files["HBINDX.DAT"] = index;
  auto game = [](const std::vector<std::pair<std::string, std::string>>& pairs,
                 const std::string& list, const std::vector<std::string>& codes) {
    Bytes g;
    for (std::size_t i = 0; i < 25; ++i) {
      const auto& p = i < pairs.size() ? pairs[i] : std::pair<std::string, std::string>{};
      field(g, p.first, 40, static_cast<std::uint8_t>(i));
      field(g, p.second, 12, static_cast<std::uint8_t>(0x20 + i));
    }
    if (!list.empty()) {
      field(g, list, 40, 0x11);
      field(g, "", 12, 0x12);
      for (const auto& c : codes) {
        field(g, c, 40, 0x13);
        field(g, c, 12, 0x14);
      }
    }
    return g;
  };
  std::vector<std::pair<std::string, std::string>> nine;
  for (int i = 0; i < 9; ++i) nine.push_back({heb({i, i + 1}), heb({i + 2})});
  d.files["ZUdud1.dat"] = game(nine, "JI", {"<2", "b1"});  // a list out of order
  d.files["ZUdud2.dat"] = game(nine, "", {});
  d.files["ZUdud3.dat"] = game(nine, "", {});
  std::vector<std::pair<std::string, std::string>> slide = nine;
  slide[0].second = " OLD.SLG";
  slide.resize(25);
  slide[24].second = "21";
  d.files["ZUdud7.dat"] = game(slide, "", {});
  Bytes picture(4096);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  d.files["OLD.SLG"] = picture;
  for (const auto& [file, bytes] : d.files) vt::write_bytes(d.dir / file, bytes);
  return d;
}

fs::path write_source(const std::string& name, const std::string& toml) {
  const fs::path dir = vt::temp_dir(name);
  vt::write_text(dir / "games.toml", toml);
  return dir / "games.toml";
}

std::string nine_pairs() {
  std::string s = "pairs = [\n";
  for (int i = 1; i <= 9; ++i)
    s += "  [\"שאלה " + std::to_string(i) + "\", \"תשובה " + std::to_string(i) + "\"],\n";
  return s + "]\n";
}

std::string new_game(int number, const std::string& name) {
  return "[[game]]\nnumber = " + std::to_string(number) + "\nname = \"" + name +
         "\"\nposition = 1\n" + nine_pairs();
}

// The rows of the game list as the player shows them (row 4 onwards of the
// list screen), by their names read back in typing order.
std::string list_screen(const fs::path& dir) {
  const vt::Run run = vt::run_vorur({"--dir", dir.string()}, "Space Space Enter");
  std::string s;
  for (int row = 1; row <= 25; ++row) s += run.row(row) + "\n";
  return s;
}

// The games of the list by row, "number name".
std::vector<std::string> list_rows(const fs::path& dir) {
  std::vector<std::pair<int, std::string>> rows;
  for (const auto& g : tools::game_choices(tools::read_stored_catalogue(dir)))
    if (g.list_row > 0) rows.emplace_back(g.list_row, std::to_string(g.number) + " " + g.name);
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  for (const auto& [row, text] : rows) out.push_back(text);
  return out;
}

TEST(ToolsAdd, AnOldDiskKeepsEveryByteAndTheNewGameTakesAFreeNumberAndTheNextPlace) {
  const OldDisk disk = old_disk("add-old");
  // Game 7 is taken, 3 has a file of its own, so the new game becomes 4.
  const fs::path src = write_source("add-old-src", new_game(7, "חדש"));
  const vt::ToolRun r = vt::run_make({"add", src.string(), disk.dir.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("game 7 on the disk is \"SEDILS\"; the new game \"חדש\" becomes game 4"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("added game 4 \"חדש\" at place 4 of the game list"), std::string::npos)
      << r.out;

  const auto now = vt::read_folder(disk.dir);
  for (const auto& [file, bytes] : disk.files) {
    if (file == "HBNAM.DAT" || file == "HBINDX.DAT") continue;
    EXPECT_EQ(now.at(file), bytes) << file << " changed";
  }
  ASSERT_TRUE(now.count("ZUdud4.dat"));
  EXPECT_EQ(now.size(), disk.files.size() + 1);
  // The names file: every old byte stays but the new game's record.
  const Bytes& names = now.at("HBNAM.DAT");
  const Bytes& old_names = disk.files.at("HBNAM.DAT");
  ASSERT_EQ(names.size(), old_names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i / kNames != 3) {
      EXPECT_EQ(names[i], old_names[i]) << "names byte " << i;
    }
  }
  // The index: the new game's bytes only (its place, in use).
  const Bytes& index = now.at("HBINDX.DAT");
  const Bytes& old_index = disk.files.at("HBINDX.DAT");
  ASSERT_EQ(index.size(), old_index.size());
  for (std::size_t i = 0; i < index.size(); ++i) {
    std::uint8_t want = old_index[i];
    if (i == 3) want = 4;        // game 4 at the next place
    if (i == 254 + 4) want = 1;  // and in use
    EXPECT_EQ(index[i], want) << "index byte " << i;
  }
  // The player lists it after the disk's own games.
  const std::string screen = list_screen(disk.dir);
  const auto first = screen.find("גבא.");
  const auto added = screen.find("שדח.");
  ASSERT_NE(added, std::string::npos) << screen;
  ASSERT_NE(first, std::string::npos) << screen;
  EXPECT_LT(first, added);
  EXPECT_LT(screen.find("הד."), added) << "after the disk's last listed game";
}

TEST(ToolsAdd, AGameKeepsItsFreeNumberWhenAnotherOfTheSourceMustMove) {
  // Game 7 is the disk's, 3 holds a file; game 4 of the source is free and
  // stays 4, though 7, before it in the source, must move to a free number.
  const OldDisk disk = old_disk("add-keep");
  std::string second = new_game(4, "ד");
  second.replace(second.find("position = 1"), 12, "position = 2");
  const fs::path src = write_source("add-keep-src", new_game(7, "ז") + second);
  const vt::ToolRun r = vt::run_make({"add", src.string(), disk.dir.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("game 7 on the disk is \"SEDILS\"; the new game \"ז\" becomes game 5"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("game 4 on the disk"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("added game 4 \"ד\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("added game 5 \"ז\""), std::string::npos) << r.out;
}

TEST(ToolsAdd, ALibraryOfTheToolTakesACsvGameAndKeepsItsFiles) {
  const fs::path lib = vt::temp_dir("add-lib") / "lib";
  ASSERT_EQ(vt::run_make({"build", VORUR_SAMPLE_SOURCE, "-o", lib.string(), "-q"}).status, 0);
  const auto before = vt::read_folder(lib);
  const fs::path csv = vt::temp_dir("add-csv") / "מילים.csv";
  std::string rows = "\xEF\xBB\xBFשאלה;תשובה\r\n";
  for (int i = 1; i <= 9; ++i)
    rows += "מה מספר " + std::to_string(i) + "?;" + std::to_string(i) + "\r\n";
  vt::write_text(csv, rows);
  const auto rows_before = list_rows(lib);
  vt::ToolRun r = vt::run_make({"add", csv.string(), lib.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("added game 6 \"מילים\" at place 6"), std::string::npos) << r.out;
  const auto after = vt::read_folder(lib);
  for (const auto& [file, bytes] : before) {
    if (file == "HBNAM.DAT") {
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), after.at(file).begin())) << file;
      continue;
    }
    if (file != "HBINDX.DAT") {
      EXPECT_EQ(after.at(file), bytes) << file;
    }
  }
  // Played in direct mode from its place: its first question is one of the CSV's.
  const vt::Run run = vt::run_vorur({"--dir", lib.string(), "6", "6", "n", "1"}, "Space Space");
  EXPECT_NE(run.row(24).find("?"), std::string::npos) << run.row(24);
  EXPECT_NE(run.row(24).find("רפסמ המ"), std::string::npos) << run.row(24);

  // --position puts it at that row, the games from there on one row down;
  // 0 keeps it out of the list.
  ASSERT_EQ(vt::run_make({"remove", lib.string(), "6"}).status, 0);
  r = vt::run_make({"add", csv.string(), lib.string(), "--position", "2"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("added game 6 \"מילים\" at place 2"), std::string::npos) << r.out;
  auto want = rows_before;
  want.insert(want.begin() + 1, "6 מילים");
  EXPECT_EQ(list_rows(lib), want);
  ASSERT_EQ(vt::run_make({"remove", lib.string(), "6"}).status, 0);
  r = vt::run_make({"add", csv.string(), lib.string(), "--position", "0"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("added game 6 \"מילים\", out of the game list"), std::string::npos) << r.out;
  EXPECT_EQ(list_rows(lib), rows_before);
}

TEST(ToolsAdd, AFullListAPictureOfTheSameNameAndTheSourcesTitle) {
  // Twenty listed games: refused, or added out of the list with --dormant.
  std::string full;
  for (int n = 1; n <= 20; ++n) {
    full += "[[game]]\nnumber = " + std::to_string(n) + "\nname = \"g" + std::to_string(n) +
            "\"\nposition = " + std::to_string(n) + "\n" + nine_pairs();
  }
  const fs::path lib = vt::temp_dir("add-full") / "lib";
  ASSERT_EQ(
      vt::run_make({"build", write_source("add-full-src", full).string(), "-o", lib.string(), "-q"})
          .status,
      0);
  const auto before = vt::read_folder(lib);
  const fs::path src = write_source("add-full-new", new_game(30, "עוד"));
  vt::ToolRun r = vt::run_make({"add", src.string(), lib.string()});
  EXPECT_EQ(r.status, 2) << r.all();
  EXPECT_NE(r.err.find("holds 20 games already"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--dormant"), std::string::npos) << r.err;
  EXPECT_EQ(vt::read_folder(lib), before);
  r = vt::run_make({"add", src.string(), lib.string(), "--dormant"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("added game 30 \"עוד\", out of the game list"), std::string::npos) << r.out;

  // A slide named as a different picture on the disk: refused by its name.
  const OldDisk disk = old_disk("add-slide");
  const fs::path dir = vt::temp_dir("add-slide-src");
  vt::Picture tiles{320, 180, std::vector<std::uint32_t>(320 * 180, 0x55FFFF)};
  vt::write_picture(dir / "tiles.png", tiles);
  vt::write_picture(dir / "title.png", vt::Picture{320, 200, std::vector<std::uint32_t>(64000, 0)});
  vt::write_text(dir / "games.toml",
                 "[title]\npicture = \"title.png\"\n[[game]]\nnumber = 5\nname = \"ש\"\n"
                 "questions = [\"א\", \"ב\"]\n[game.slide]\npicture = \"tiles.png\"\nname = "
                 "\"OLD.SLG\"\n");
  r = vt::run_make({"add", (dir / "games.toml").string(), disk.dir.string()});
  EXPECT_EQ(r.status, 2) << r.all();
  EXPECT_NE(r.err.find("another picture named OLD.SLG"), std::string::npos) << r.err;
  EXPECT_EQ(vt::read_folder(disk.dir), disk.files);
  // Under its own name it goes on; the title is left out unless asked for.
  vt::write_text(dir / "games.toml",
                 "[title]\npicture = \"title.png\"\n[[game]]\nnumber = 5\nname = \"ש\"\n"
                 "questions = [\"א\", \"ב\"]\n[game.slide]\npicture = \"tiles.png\"\nname = "
                 "\"NEW.SLG\"\n");
  r = vt::run_make({"add", (dir / "games.toml").string(), disk.dir.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.err.find("title and splash pictures are left out"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(disk.dir / "NEW.SLG"));
  EXPECT_FALSE(fs::exists(disk.dir / "Vorur.slg"));
  r = vt::run_make({"remove", disk.dir.string(), "5"});
  ASSERT_EQ(r.status, 0) << r.all();
  r = vt::run_make({"add", (dir / "games.toml").string(), disk.dir.string(), "--replace-title"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_TRUE(fs::exists(disk.dir / "Vorur.slg"));
}

TEST(ToolsRemove, AGameComesOffByNumberRowOrNameWithItsFiles) {
  const OldDisk disk = old_disk("remove-old");
  // By its name: game 7, the slide game, and its slide with it.
  vt::ToolRun r = vt::run_make({"remove", disk.dir.string(), "SEDILS"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("removed game 7 \"SEDILS\" from the catalogue, and its files ZUdud7.dat, "
                       "OLD.SLG"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(disk.dir / "ZUdud7.dat"));
  EXPECT_FALSE(fs::exists(disk.dir / "OLD.SLG"));
  EXPECT_EQ(vt::read_bytes(disk.dir / "ZUdud3.dat"), disk.files.at("ZUdud3.dat"));
  // The list closes up: game 2 is now the second row.
  r = vt::run_make({"remove", disk.dir.string(), "@2"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("removed game 2"), std::string::npos) << r.out;
  EXPECT_EQ(vt::read_bytes(disk.dir / "ZUdud1.dat"), disk.files.at("ZUdud1.dat"));
  const Bytes index = vt::read_bytes(disk.dir / "HBINDX.DAT");
  EXPECT_EQ(index[1], 0);
  EXPECT_EQ(index[254 + 2], 0);
  EXPECT_EQ(index[254 + 1], 1);
  // Names the game does not have: a usage error naming what there is.
  r = vt::run_make({"remove", disk.dir.string(), "9"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("there is no game number 9; the games are 1 \"אבג\""), std::string::npos)
      << r.err;
  r = vt::run_make({"remove", disk.dir.string(), "@5"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the game list has only 1 row"), std::string::npos) << r.err;
}

TEST(ToolsBuild, AFolderWithOtherGamesIsNotReplacedWithoutForce) {
  const OldDisk disk = old_disk("build-over");
  const fs::path src = write_source("build-over-src", new_game(1, "אחר"));
  vt::ToolRun r = vt::run_make({"build", src.string(), "-o", disk.dir.string()});
  EXPECT_EQ(r.status, 2) << r.all();
  EXPECT_NE(r.err.find("holds games that the source does not: 2 \"דה\", 7 \"SEDILS\""),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("vorur-make add"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
  EXPECT_EQ(vt::read_folder(disk.dir), disk.files);
  r = vt::run_make({"build", src.string(), "-o", disk.dir.string(), "--force", "-q"});
  EXPECT_EQ(r.status, 0) << r.all();
}

TEST(ToolsRename, AGameGetsANewNameOrAnotherRowAndNothingElseChanges) {
  const OldDisk disk = old_disk("rename-old");
  using Rows = std::vector<std::string>;
  EXPECT_EQ(list_rows(disk.dir), (Rows{"1 אבג", "7 SEDILS", "2 דה"}));
  vt::ToolRun r = vt::run_make({"move", disk.dir.string(), "2", "1"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("game 2 \"דה\" is at row 1 of the game list"), std::string::npos) << r.out;
  EXPECT_EQ(list_rows(disk.dir), (Rows{"2 דה", "1 אבג", "7 SEDILS"}));
  r = vt::run_make({"move", disk.dir.string(), "SEDILS", "0"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_EQ(list_rows(disk.dir), (Rows{"2 דה", "1 אבג"}));
  r = vt::run_make({"move", disk.dir.string(), "7", "9"});  // past the end: the last row
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_EQ(list_rows(disk.dir), (Rows{"2 דה", "1 אבג", "7 SEDILS"}));
  EXPECT_EQ(vt::run_make({"move", disk.dir.string(), "7", "21"}).status, 2);

  r = vt::run_make({"rename", disk.dir.string(), "@2", "שִׁירִים", "--description", "מילים"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.err.find("the shin dot is not shown"), std::string::npos) << r.err;
  EXPECT_EQ(list_rows(disk.dir), (Rows{"2 דה", "1 שירים", "7 SEDILS"}));
  const auto e = tools::read_stored_catalogue(disk.dir).entry(1);
  ASSERT_TRUE(e);
  EXPECT_EQ(pc::to_utf8(e->description), "מילים");
  EXPECT_EQ(vt::run_make({"rename", disk.dir.string(), "1", std::string(36, 'x')}).status, 1);
  // The game files and the slide stay as they were; the names file's other
  // records too.
  const auto now = vt::read_folder(disk.dir);
  for (const auto& [file, bytes] : disk.files)
    if (file != "HBNAM.DAT" && file != "HBINDX.DAT") {
      EXPECT_EQ(now.at(file), bytes) << file;
    }
  const auto& names = now.at("HBNAM.DAT");
  const auto& old_names = disk.files.at("HBNAM.DAT");
  for (std::size_t i = kNames; i < names.size(); ++i) EXPECT_EQ(names[i], old_names[i]) << i;
}

}  // namespace
