// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's core without a process or a real file: the model of a disk keeps
// every byte of a catalogue it does not change, and the catalogue's rules
// (which number and place a new game takes, where a moved game goes, what a
// removed game takes with it, what is refused) as pure functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "add_games.h"
#include "catalogue_edits.h"
#include "catalogue_policy.h"
#include "disk.h"
#include "library/game_format.h"
#include "memory_file_system.h"

namespace {

using tools::DiskCatalogue;
using tools::NewGame;
using tools::Placement;
using Bytes = std::vector<std::uint8_t>;

// An index record with these games in use, at these position bytes.
Bytes index_of(std::initializer_list<std::pair<int, int>> used_at_place, Bytes rest = {}) {
  // The zeroed record leaves a number that isn't listed here free, with position byte 0. A pair
  // such as {9, 0} makes a game that is in use but stands on no row of the list.
  library::IndexRecord r{};
  for (auto [n, place] : used_at_place) {
    library::set_index_in_use(r, n, 1);
    library::set_index_position(r, n, static_cast<std::uint8_t>(place));
  }
  // `rest` goes straight after the 510-byte record, so a test can check that bytes past the record
  // survive a round trip.
  Bytes b(r.size() + rest.size());
  std::copy(r.begin(), r.end(), b.begin());
  std::copy(rest.begin(), rest.end(), b.begin() + static_cast<std::ptrdiff_t>(r.size()));
  return b;
}

// Decodes with an empty names file. The result is dereferenced unchecked, which holds because
// index_of gives at least one whole index record.
DiskCatalogue catalogue_of(std::initializer_list<std::pair<int, int>> used_at_place) {
  return *tools::decode_catalogue({}, index_of(used_at_place));
}

// Goes through the library's encoder, so a test can compare the result directly with the names
// bytes a catalogue holds.
library::NamesRecord names_record(const char* name) {
  library::CatalogueEntry e;
  e.name = pc::Text(name);
  return library::encode_names_record(e);
}

// Number 0 leaves the choice of number open, and source position 0 means the source doesn't list
// the game. An empty row leaves the place to add_games, while row 0 asks for no place at all.
NewGame new_game(int number, int source_position = 0, std::optional<int> row = std::nullopt) {
  return {number, source_position, row, names_record("NEW")};
}

TEST(ToolsCoreDisk, ACatalogueItDoesNotChangeIsWrittenBackByteForByte) {
  Bytes names;
  // Three whole 72-byte records and 10 bytes of a fourth, 226 in all. As 7 is odd, no value
  // repeats within 256 steps, so a shifted or swapped byte can't pass the comparison unnoticed.
  for (int i = 0; i < 3 * 72 + 10; ++i) names.push_back(static_cast<std::uint8_t>(i * 7 + 1));
  const Bytes index = index_of({{1, 1}, {2, 3}, {9, 0}}, {0x1A, 0x1A});
  auto c = tools::decode_catalogue(names, index);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->names_file(), names);
  EXPECT_EQ(c->index_file(), index);
  EXPECT_TRUE(c->in_use(2));
  EXPECT_FALSE(c->in_use(3));
  // Rows come in order of position with gaps closed: positions 1 and 3 give two adjacent rows.
  // Game 9 is in use at position 0, so it isn't among them.
  EXPECT_EQ(c->rows(), (std::vector<int>{1, 2}));

  // A record past the file's end: the record after the last whole one holds
  // the bytes the file had past it, then zeros, as a file that grows does.
  c->set_names(5, names_record("E"));
  const Bytes grown = c->names_file();
  // Writing record 5 makes the file 360 bytes long. Record 4 spans offsets 216 to 287: its first
  // 10 bytes are the old tail and the other 62 are zeros.
  ASSERT_EQ(grown.size(), 5u * 72);
  EXPECT_TRUE(std::equal(names.begin(), names.end(), grown.begin()));
  EXPECT_TRUE(std::all_of(grown.begin() + 3 * 72 + 10, grown.begin() + 4 * 72,
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(library::decode_names_record(*c->game(5).names).name, pc::cp862("E"));

  // One byte short of the 510-byte index record, so there is nothing to decode.
  EXPECT_FALSE(tools::decode_catalogue(names, Bytes(509, 0)));
}

TEST(ToolsCoreDisk, ADiskInMemoryIsReadWithItsGamesSlidesAndOtherFiles) {
  tools::MemoryFileSystem files;
  library::IndexRecord r{};
  library::set_index_in_use(r, 4, 1);
  files.add_file("disk/hbindx.dat", Bytes(r.begin(), r.end()));
  files.add_file("disk/HBNAM.DAT", Bytes(72 * 4, 0));
  library::GameRecordFields first;
  // The record names the slide in capitals while the file is pic.slg, so finding it depends on a
  // match that ignores case.
  first.answer = pc::cp862("PIC.SLG");
  const auto rec = library::encode_game_record(first);
  files.add_file("disk/zudud4.DAT", Bytes(rec.begin(), rec.end()));
  files.add_file("disk/pic.slg", Bytes(16, 1));
  // The name has the form of a game's file, but the index doesn't have 5 in use, so it is expected
  // among the other files.
  files.add_file("disk/ZUdud5.dat", Bytes(3, 0));
  files.add_file("disk/notes.txt", Bytes(1, 0));

  const tools::Disk disk = tools::read_disk(files, "disk");
  ASSERT_TRUE(disk.holds_catalogue());
  EXPECT_EQ(*disk.index_file, "hbindx.dat");
  ASSERT_EQ(disk.games.size(), 1u);
  EXPECT_EQ(disk.games.at(4).name, "zudud4.DAT");
  // The key is the name as the game record gives it; the value keeps the file's own spelling,
  // which later file operations need.
  ASSERT_EQ(disk.pictures.count("PIC.SLG"), 1u);
  EXPECT_EQ(disk.pictures.at("PIC.SLG").name, "pic.slg");
  EXPECT_EQ(disk.others, (std::vector<std::string>{"ZUdud5.dat", "notes.txt"}));
  // A folder without a catalogue still yields a Disk, with its catalogue empty, so callers must
  // test for it before use.
  EXPECT_FALSE(tools::read_disk(files, "elsewhere").catalogue);
}

TEST(ToolsCorePolicy, ANewGameKeepsAFreeNumberElseTakesTheLowestFreeOne) {
  struct Case {
    const char* what;
    int asked;
    std::vector<std::string> files;
    int number;
    // `renumbered` is true only when a definite number was asked for and not given.
    // `holder_in_use` tells a number held by a game in the index from one held merely by a
    // leftover file.
    bool renumbered, holder_in_use;
  };
  // Games 1 and 2 are in use, so the lowest free number is 3. In the last case a file already has
  // 3, whatever the case of its name, so 4 is given; nothing was asked for, so that isn't a
  // renumbering.
  const std::vector<Case> cases = {
      {"its own number is free", 5, {}, 5, false, false},
      {"a game of the disk holds it", 1, {}, 3, true, true},
      {"a file of the disk holds it", 5, {"zudud5.dat"}, 3, true, false},
      {"the source leaves it open", 0, {"ZUdud3.dat"}, 4, false, false},
  };
  for (const auto& c : cases) {
    // add_games changes the catalogue it is given, so each case starts from a fresh one.
    DiskCatalogue cat = catalogue_of({{1, 1}, {2, 2}});
    const auto p = tools::add_games(cat, c.files, {new_game(c.asked, 1)}, false);
    ASSERT_EQ(p.size(), 1u) << c.what;
    EXPECT_EQ(p[0].outcome, Placement::Outcome::kAdded) << c.what;
    EXPECT_EQ(p[0].number, c.number) << c.what;
    EXPECT_EQ(p[0].renumbered, c.renumbered) << c.what;
    EXPECT_EQ(p[0].number_holder_in_use, c.holder_in_use) << c.what;
    EXPECT_TRUE(cat.in_use(c.number)) << c.what;
    EXPECT_EQ(cat.game(c.number).names, names_record("NEW")) << c.what;
  }
}

TEST(ToolsCorePolicy, AGameThatKeepsItsNumberIsServedBeforeOnesThatMustMove) {
  // Game 1 of the source must move off the disk's 1 and would take 2, which
  // the source's next game keeps as its own.
  DiskCatalogue cat = catalogue_of({{1, 1}});
  // Served strictly in list order, game 1 would take 2 and push game 2 on to 3, renumbering both.
  // Settling the kept numbers first leaves 2 alone and gives game 1 the 3.
  const auto p = tools::add_games(cat, {}, {new_game(1, 1), new_game(2, 2)}, false);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].number, 3);
  EXPECT_EQ(p[1].number, 2);
}

TEST(ToolsCorePolicy, PlacesFollowTheHighestAndTheSourcesOrderUnlessDormantOrRow) {
  // Listed at 1 and 3: the next place is 4; a stale place byte on a free
  // number gives way.
  DiskCatalogue cat = catalogue_of({{1, 1}, {2, 3}});
  cat.game(9).place = 4;
  const auto p = tools::add_games(cat, {}, {new_game(0, 0), new_game(0, 2), new_game(0, 1)}, false);
  ASSERT_EQ(p.size(), 3u);
  // `game` is an index into the list passed in. Source positions 0, 2, 1 therefore come back as
  // entries 2, 1, 0.
  EXPECT_EQ(p[0].game, 2u);  // the source's list order, its unlisted game last
  EXPECT_EQ(p[1].game, 1u);
  EXPECT_EQ(p[2].game, 0u);
  EXPECT_EQ(p[0].place, 4);
  EXPECT_EQ(p[1].place, 5);
  EXPECT_EQ(p[2].place, 6);
  // The new game took place 4, so the free number's stale 4 has to be cleared, or two numbers
  // would carry the same place.
  EXPECT_EQ(cat.game(9).place, 0);

  // The highest place is already 20, the last there is, so counting on from it fails and the free
  // place 1 is used.
  DiskCatalogue full_top = catalogue_of({{1, 20}});
  EXPECT_EQ(tools::add_games(full_top, {}, {new_game(0, 1)}, false)[0].place, 1);

  DiskCatalogue dormant = catalogue_of({{1, 1}});
  // The last argument adds the game dormant: in use, but at place 0. Row 0 below has the same
  // effect for a single game without that flag.
  EXPECT_EQ(tools::add_games(dormant, {}, {new_game(0, 1)}, true)[0].place, 0);
  DiskCatalogue row0 = catalogue_of({{1, 1}});
  EXPECT_EQ(tools::add_games(row0, {}, {new_game(0, 1, 0)}, false)[0].place, 0);

  DiskCatalogue at_row = catalogue_of({{1, 1}, {2, 2}, {3, 3}});
  // Row 2 puts game 7 between games 1 and 2, and the games from that row on move down by one.
  const auto r = tools::add_games(at_row, {}, {new_game(7, 0, 2)}, false);
  EXPECT_EQ(at_row.rows(), (std::vector<int>{1, 7, 2, 3}));
  EXPECT_EQ(r[0].number, 7);
}

TEST(ToolsCorePolicy, AFullListOrAFullDiskIsRefusedAndNothingIsAdded) {
  std::vector<std::pair<int, int>> twenty;
  for (int n = 1; n <= 20; ++n) twenty.push_back({n, n});
  // An initializer_list can't be filled by a loop, so the record is built here instead of through
  // catalogue_of.
  DiskCatalogue listed = *tools::decode_catalogue({}, [&] {
    library::IndexRecord r{};
    for (auto [n, k] : twenty) {
      library::set_index_in_use(r, n, 1);
      library::set_index_position(r, n, static_cast<std::uint8_t>(k));
    }
    return Bytes(r.begin(), r.end());
  }());
  const DiskCatalogue before = listed;
  const auto p = tools::add_games(listed, {}, {new_game(30, 1)}, false);
  EXPECT_EQ(p[0].outcome, Placement::Outcome::kListFull);
  // The refusal must leave the index bytes as they were. This has to be compared before the next
  // call, which does add a game to the same catalogue.
  EXPECT_EQ(listed.index_file(), before.index_file());
  // The same game is accepted when dormant, since it needs a number but no place in the list.
  EXPECT_EQ(tools::add_games(listed, {}, {new_game(30, 1)}, true)[0].outcome,
            Placement::Outcome::kAdded);

  DiskCatalogue all = catalogue_of({});
  // Every number is in use but none has a place, and the game is added dormant, so only the lack
  // of a number can cause the refusal.
  for (int n = 1; n <= library::kGameNumbers; ++n) all.game(n).in_use = 1;
  EXPECT_EQ(tools::add_games(all, {}, {new_game(0, 0)}, true)[0].outcome,
            Placement::Outcome::kNoFreeNumber);
}

TEST(ToolsCorePolicy, AMovedGameTakesItsRowAndTheOthersMoveDown) {
  DiskCatalogue cat = catalogue_of({{1, 1}, {2, 2}, {3, 3}, {4, 0}});
  EXPECT_EQ(tools::move_game(cat, 3, 1), tools::MoveOutcome::kMoved);
  EXPECT_EQ(cat.rows(), (std::vector<int>{3, 1, 2}));
  // Game 4 was unlisted and three games are listed, so asking for row 9 gives row 4.
  EXPECT_EQ(tools::move_game(cat, 4, 9), tools::MoveOutcome::kMoved);
  EXPECT_EQ(tools::list_row_of(cat, 4), 4);  // the end of the list, not a gap
  // Row 0 takes the game off the list and counts as a move. Accepted rows thus run from 0 to 20,
  // and 21 and -1 are refused.
  EXPECT_EQ(tools::move_game(cat, 1, 0), tools::MoveOutcome::kMoved);
  EXPECT_EQ(tools::list_row_of(cat, 1), 0);
  EXPECT_EQ(tools::move_game(cat, 1, 21), tools::MoveOutcome::kRowOutsideList);
  EXPECT_EQ(tools::move_game(cat, 1, -1), tools::MoveOutcome::kRowOutsideList);
}

TEST(ToolsCorePolicy, ARemovedGameTakesItsSlideOnlyWhenNoOtherGameShowsIt) {
  tools::MemoryFileSystem files;
  library::IndexRecord r{};
  for (int n : {1, 2, 3}) library::set_index_in_use(r, n, 1);
  files.add_file("d/HBINDX.DAT", Bytes(r.begin(), r.end()));
  files.add_file("d/HBNAM.DAT", Bytes(72 * 3, 0));
  auto slide_game = [](const char* slide) {
    library::GameRecordFields f;
    f.answer = pc::Text(slide);
    const auto rec = library::encode_game_record(f);
    return Bytes(rec.begin(), rec.end());
  };
  files.add_file("d/ZUdud1.dat", slide_game("A.SLG"));
  files.add_file("d/ZUdud2.dat", slide_game("A.SLG"));
  files.add_file("d/ZUdud3.dat", slide_game("B.SLG"));
  files.add_file("d/a.slg", Bytes(8, 0));
  files.add_file("d/B.SLG", Bytes(8, 0));

  tools::Disk disk = tools::read_disk(files, "d");
  // Game 2 still shows A.SLG, so only the game's own file goes. The calls build on each other:
  // with game 1 gone, removing game 2 takes the slide too, reported under its spelling on the
  // disk, a.slg.
  EXPECT_EQ(tools::remove_game(disk, 1), (std::vector<std::string>{"ZUdud1.dat"}));
  EXPECT_FALSE(disk.catalogue->in_use(1));
  EXPECT_EQ(tools::remove_game(disk, 2), (std::vector<std::string>{"ZUdud2.dat", "a.slg"}));
  EXPECT_EQ(tools::remove_game(disk, 3), (std::vector<std::string>{"ZUdud3.dat", "B.SLG"}));
}

TEST(ToolsCoreFiles, FilesInMemoryAreFoundWithoutCaseAndReplacedByDosName) {
  tools::MemoryFileSystem files;
  // The leading and doubled slashes drop out, so this is the same file as lib/HBNAM.DAT below.
  files.add_file("/lib//HBNAM.DAT", {1});
  files.add_file("lib/zudud1.dat", {2});
  EXPECT_EQ(files.kind("lib"), tools::FileKind::kFolder);
  EXPECT_EQ(files.kind("lib/./HBNAM.DAT"), tools::FileKind::kFile);
  EXPECT_EQ(tools::find_no_case(files, "lib", "ZUdud1.dat"),
            std::filesystem::path("lib/zudud1.dat"));
  std::string error;
  // The last argument is the largest size accepted. A one-byte file exceeds 0, so the read gives
  // nothing and the error names the limit.
  EXPECT_FALSE(files.read("lib/HBNAM.DAT", error, 0));
  EXPECT_NE(error.find("at most 0"), std::string::npos);
  EXPECT_FALSE(files.read("lib/none", error, tools::kLargestInputBytes));

  tools::LibraryChange change;
  // Differs from the stored zudud1.dat only in case, so it replaces that file and the new spelling
  // remains. The removal matches without case as well, which leaves one file in the folder.
  change.write.push_back({"ZUDUD1.DAT", {3}});
  change.remove.push_back("hbnam.dat");
  ASSERT_TRUE(files.write_library("lib", change).written());
  EXPECT_EQ(files.list("lib"), (std::vector<std::string>{"ZUDUD1.DAT"}));
  EXPECT_EQ(*files.file("lib/ZUDUD1.DAT"), (Bytes{3}));
}

TEST(ToolsCoreOperations, AGameIsAddedToADiskInMemoryAndTheDisksOwnFilesStay) {
  tools::MemoryFileSystem files;
  files.add_file("disk/HBINDX.DAT", index_of({{1, 1}}, {0x1A}));
  Bytes names(72, 0);
  names[0] = 2;
  names[1] = 'A';
  names[2] = 'B';
  names.push_back(0x55);  // past the last whole record
  files.add_file("disk/HBNAM.DAT", names);
  files.add_file("disk/ZUdud1.dat", Bytes(54 * 25, ' '));
  files.add_file("new/game.csv", Bytes{'1', ',', '2', '\n', '3', ',', '4', '\n'});

  tools::AddRequest request;
  request.source = "new/game.csv";
  request.disk = "disk";
  // Asks for the number the disk's own game has, to force a renumbering.
  request.csv.number = "1";
  const tools::AddResult added = tools::add_to_disk(files, request);
  ASSERT_EQ(added.outcome, tools::AddResult::Outcome::kAdded);
  ASSERT_EQ(added.added.size(), 1u);
  EXPECT_EQ(added.added[0].number, 2);  // 1 is the disk's
  EXPECT_EQ(added.added[0].row, 2);
  ASSERT_EQ(added.renumbered.size(), 1u);
  EXPECT_NE(added.renumbered[0].text().find("becomes game 2"), std::string::npos);
  EXPECT_EQ(*files.file("disk/ZUdud1.dat"), Bytes(54 * 25, ' '));
  ASSERT_TRUE(files.file("disk/ZUdud2.dat"));
  const Bytes index = *files.file("disk/HBINDX.DAT");
  ASSERT_EQ(index.size(), 511u);
  EXPECT_EQ(index[510], 0x1A);
  // The library reads a span of exactly 510 bytes, so the trailing byte has to be left out.
  EXPECT_EQ(library::index_in_use(std::span<const std::uint8_t, 510>(index.data(), 510), 2), 1);
  const Bytes after = *files.file("disk/HBNAM.DAT");
  // The names file had 73 bytes. The new game's record 2 covers offsets 72 to 143, so the stray
  // byte at 72 gives way to it while record 1 stays as it was.
  ASSERT_EQ(after.size(), 2u * 72);
  EXPECT_TRUE(std::equal(names.begin(), names.begin() + 72, after.begin()));

  // The edits on the same disk, and what they refuse.
  EXPECT_EQ(tools::move_on_disk(files, "disk", "2", 1).row, 1);
  EXPECT_EQ(tools::move_on_disk(files, "disk", "2", 30).outcome,
            tools::EditResult::Outcome::kRefused);
  // "@1" picks the game by its row. The move above put game 2 there, so it is game 2 that becomes
  // XY, as the removal of ZUdud2.dat by that name confirms.
  EXPECT_EQ(tools::rename_on_disk(files, "disk", "@1", "XY", std::nullopt).new_name, "XY");
  EXPECT_EQ(tools::remove_from_disk(files, "disk", "XY").removed,
            (std::vector<std::string>{"ZUdud2.dat"}));
  EXPECT_FALSE(files.file("disk/ZUdud2.dat"));
  EXPECT_EQ(tools::remove_from_disk(files, "disk", "9").outcome,
            tools::EditResult::Outcome::kNoSuchGame);
  // This folder holds only the CSV file, so there is no catalogue to edit.
  EXPECT_EQ(tools::remove_from_disk(files, "new", "1").outcome,
            tools::EditResult::Outcome::kNoCatalogue);
}

}  // namespace
