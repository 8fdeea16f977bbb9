// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue: the names and index files as the teacher's tool writes them,
// read into the active list. In-process, through catalogue().
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "library/catalogue.h"
#include "library/catalogue_format.h"
#include "pc/machine.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

using library::catalogue;
using vt::FixtureGame;

// Writes a names file and an index file into a temporary directory, reads them through the library
// on an in-process machine, and compares the shared catalogue() with the list those files should
// give. Fixtures built here go to vt::write_catalogue, some tests then damage the files, and
// read_list() runs open, read and close and copies out the outcome. Because catalogue() is shared
// state, checks on it belong after the read_list() call they refer to. The CatalogueFormat tests
// need no files and work on single records in memory.
FixtureGame game(int number, int position, bool in_use = true) {
  FixtureGame g;
  g.number = number;
  g.position = position;
  g.in_use = in_use;
  g.name = "game " + std::to_string(number);
  g.description = "about " + std::to_string(number);
  g.write_file = false;
  return g;
}

// status is what pc.run returns: -1 when the body ran to its end, 3 when it stopped in a message
// box with no key left to answer it.
struct ListResult {
  int status = 0;
  bool failed = false;
  std::vector<int> games;  // active_games up to active_count
  int dormant = -1;
};

// Reads the catalogue of `dir` as the drive menu does: open, read, close.
ListResult read_list(vt::InProcess& pc) {
  ListResult r;
  r.status = pc.run([&] {
    shell::program_state().data_dir = pc::Text("C:\\");
    library::open_catalogue(r.failed);
    // A failed open skips close_catalogue, so open_catalogue itself has to release whatever it had
    // opened by then.
    if (r.failed) return;
    library::read_active_list();
    library::close_catalogue();
  });
  // Copied whatever the status was, so a run that stopped in a message box shows the state the
  // reader left behind.
  const library::Catalogue& c = catalogue();
  for (int i = 0; i < c.active_count; ++i)
    r.games.push_back(c.active_games[static_cast<std::size_t>(i)]);
  r.dormant = c.dormant_count;
  return r;
}

// listed is in the order of the places, not of the game numbers. dormant counts the games in use
// that got no place: games 3 and 7 both on place 2 give {3} and 1.
struct ListCase {
  const char* what;
  std::vector<FixtureGame> games;
  std::vector<int> listed;
  int dormant;
};

class CatalogueList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CatalogueList, ListsGamesByPositionAndCountsDormant) {
  const ListCase& c = GetParam();
  auto dir = vt::temp_dir("catalogue_list");
  vt::write_catalogue(dir, c.games);
  vt::InProcess pc("", "10:00:00", dir);
  ListResult r = read_list(pc);
  // No keys are supplied, so a message box here would end the run with 3 instead.
  EXPECT_EQ(r.status, -1) << "no message box expected";
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.games, c.listed);
  EXPECT_EQ(r.dormant, c.dormant);
  // Unlisted places hold no game and no texts; both files are closed again.
  for (std::size_t i = c.listed.size(); i < 20; ++i) {
    EXPECT_EQ(catalogue().active_games[i], -1);
    EXPECT_TRUE(catalogue().active_entries[i].name.empty());
  }
  EXPECT_TRUE(pc.machine().files.empty());
  EXPECT_EQ(pc.machine().file_mode, 0x20) << "opened read-only, others denied write";
}

// Numbers run from 1 and places from first_position, so many(20, 1) fills the list exactly.
std::vector<FixtureGame> many(int count, int first_position) {
  std::vector<FixtureGame> v;
  for (int i = 0; i < count; ++i) v.push_back(game(i + 1, first_position + i));
  return v;
}

// Even numbers up to 24 get place n / 2, so game 2 is on place 1 and game 24 on place 12. The
// other 18 are in use with position 0 and must be counted as dormant.
std::vector<FixtureGame> thirty_in_use_twelve_listed() {
  std::vector<FixtureGame> v;
  for (int n = 1; n <= 30; ++n) v.push_back(game(n, n % 2 == 0 && n <= 24 ? n / 2 : 0));
  return v;
}

// Game 40 asks for place 21, one past the last, and so becomes the one dormant game.
std::vector<FixtureGame> twenty_and_one_more() {
  auto v = many(20, 1);
  v.push_back(game(40, 21));
  return v;
}

// Both ends are included.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Gaps close up: places 1, 2 and 5 become the first three entries. The lowest number on a place
// decides alone, even when it is not in use: game 3 is free but holds place 2, so game 7 is not
// listed and counts as dormant, while game 3 counts nowhere. Positions above 20 are treated like
// position 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueList,
    ::testing::Values(
        ListCase{"gaps in the positions", {game(4, 1), game(9, 2), game(2, 5)}, {4, 9, 2}, 0},
        ListCase{"two games on one place", {game(3, 2), game(7, 2)}, {3}, 1},
        ListCase{"lowest number on the place is free",
                 {game(3, 2, false), game(7, 2), game(8, 1)},
                 {8},
                 1},
        ListCase{"position 21 and above", {game(5, 21), game(6, 255), game(7, 1)}, {7}, 2},
        ListCase{"position without in-use byte", {game(5, 1, false), game(6, 2)}, {6}, 0},
        ListCase{"game 255 first", {game(12, 2), game(255, 1)}, {255, 12}, 0},
        ListCase{"twenty listed, the twenty-first dormant", twenty_and_one_more(), range(1, 20), 1},
        ListCase{"thirty in use, twelve listed",
                 thirty_in_use_twelve_listed(),
                 {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24},
                 18},
        ListCase{"nothing active", {game(1, 0), game(2, 0), game(3, 0, false)}, {}, 2}),
    [](const auto& param_info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must
      // differ within the suite. "game 255 first" becomes "game_255_first", so two cases must not
      // differ in punctuation alone.
      std::string s = param_info.param.what;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// Entries follow the list while records are found by game number: game 9 on place 1 fills entry 0
// and game 2 on place 2 fills entry 1.
TEST(Catalogue, EntriesAreCopiesOfTheNamesRecords) {
  auto dir = vt::temp_dir("catalogue_entries");
  FixtureGame a = game(9, 1);
  a.name = "חיות הבית";
  a.description = "";
  FixtureGame b = game(2, 2);
  // 35 characters fill the field completely, so nothing may be cut at exactly the capacity.
  b.name = std::string(35, 'n');
  b.description = std::string(35, 'd');
  vt::write_catalogue(dir, {a, b});
  vt::InProcess pc("", "10:00:00", dir);
  read_list(pc);
  ASSERT_EQ(catalogue().active_count, 2);
  EXPECT_EQ(catalogue().active_entries[0].name, pc::from_utf8("חיות הבית"));
  EXPECT_TRUE(catalogue().active_entries[0].description.empty());
  EXPECT_EQ(catalogue().active_entries[1].name.length(), 35);
  EXPECT_EQ(catalogue().active_entries[1].description, pc::Text(std::string(35, 'd')));
}

TEST(Catalogue, AnyNonzeroInUseByteMarksAGame) {
  // The teacher's tool writes 1, but any nonzero byte means in use.
  auto dir = vt::temp_dir("catalogue_in_use_bytes");
  // Games 3 and 4 have places, 5 and 6 are in use without one, and 7 is not in use, so a wrong
  // reading of the changed bytes shows in the list or in the count.
  vt::write_catalogue(dir, {game(3, 1), game(4, 2), game(5, 0), game(6, 0), game(7, 0, false)});
  {
    // Opening for both reading and writing keeps the other bytes of the file; the inner block
    // closes it before the catalogue is read.
    std::fstream index(dir / library::kIndexFileName,
                       std::ios::in | std::ios::out | std::ios::binary);
    // The 255 position bytes come first, so the in-use byte of game n is at offset 254 + n: 257
    // for game 3.
    index.seekp(254 + 3);
    index.put(static_cast<char>(0xFF));
    index.seekp(254 + 5);
    index.put(static_cast<char>(0x80));
    index.seekp(254 + 6);
    index.put(2);
  }
  vt::InProcess pc("", "10:00:00", dir);
  ListResult r = read_list(pc);
  EXPECT_EQ(r.games, (std::vector<int>{3, 4}));
  EXPECT_EQ(r.dormant, 2);
}

TEST(CatalogueFailure, RandomFilesGiveAWholeListOrNone) {
  // Run under the sanitizers this also catches any read outside a buffer.
  // The list is complete or empty: a names file too short for one listed
  // game leaves nothing listed.
  auto dir = vt::temp_dir("catalogue_random");
  // The fixed seed makes each run build the same files, so a round number in a failure message can
  // be reproduced.
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    library::IndexRecord index{};
    // About a quarter of the bytes are drawn from 0 to 23. That leaves many games without a place,
    // lets several share one, and gives some positions past 20.
    for (auto& b : index) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 24 : 0);
    // Every fifth round the index is 0 to 509 bytes long, which is always too short.
    const std::size_t index_size = round % 5 == 0 ? rng() % 510 : 510;
    // The size ranges from nothing to one byte below 256 records, so it may or may not cover game
    // 255.
    const std::size_t names_size = rng() % (256 * library::kNamesRecordBytes);
    std::vector<std::uint8_t> names(names_size);
    for (auto& b : names) b = static_cast<std::uint8_t>(rng());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the reader opens the file.
    std::ofstream(dir / library::kIndexFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(index.data()),
               static_cast<std::streamsize>(index_size));
    std::ofstream(dir / library::kNamesFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(names.data()),
               static_cast<std::streamsize>(names.size()));

    // No keys: a report ends the run in its message box (status 3).
    vt::InProcess pc("", "10:00:00", dir);
    ListResult r = read_list(pc);
    // Both files exist in every round, so opening succeeds and damage shows only while reading.
    ASSERT_FALSE(r.failed);
    const library::Catalogue& c = catalogue();
    ASSERT_LE(r.games.size(), 20u);
    if (index_size < 510) {
      EXPECT_EQ(r.status, 3) << round << ": the read error is reported";
      EXPECT_TRUE(r.games.empty());
      continue;
    }
    // Listed games are in use, have a place, and their records are whole.
    bool short_names = false;
    // Works out independently whether a listed game lies past the end of the names file. For each
    // place the lowest number holding it is looked up, as the reader does.
    for (int k = 1; k <= 20; ++k) {
      for (int n = 1; n <= 255; ++n) {
        if (library::index_position(index, n) != k) continue;
        // Game n needs n whole records, since its own is the n-th. A game that is not in use is
        // not listed, so its missing record does no harm.
        if (library::index_in_use(index, n) != 0 &&
            static_cast<std::size_t>(n) * library::kNamesRecordBytes > names_size)
          short_names = true;
        // Stops at the first holder even when it is not in use, because higher numbers on the same
        // place are never listed.
        break;
      }
    }
    EXPECT_EQ(r.status, short_names ? 3 : -1) << round << ": reported only when too short";
    if (short_names) {
      EXPECT_TRUE(r.games.empty()) << round;
      continue;
    }
    EXPECT_TRUE(pc.machine().files.empty()) << round;
    for (std::size_t i = 0; i < r.games.size(); ++i) {
      const int n = r.games[i];
      EXPECT_NE(library::index_in_use(index, n), 0);
      EXPECT_GE(library::index_position(index, n), 1);
      EXPECT_LE(library::index_position(index, n), 20);
      EXPECT_LE(c.active_entries[i].name.length(), 35);
      EXPECT_LE(c.active_entries[i].description.length(), 35);
    }
    EXPECT_GE(r.dormant, 0) << round;
  }
}

// A record is a length byte and 35 characters for the name, then the same for the description from
// byte 36.
TEST(CatalogueFormat, StoredLengthsAboveTheCapacityAreCut) {
  library::NamesRecord r{};
  r[0] = 200;  // damaged length byte
  for (std::size_t i = 1; i < 36; ++i) r[i] = 'a';
  // 36 is the smallest length that no longer fits.
  r[36] = 36;
  for (std::size_t i = 37; i < 72; ++i) r[i] = 'b';
  library::CatalogueEntry e = library::decode_names_record(r);
  EXPECT_EQ(e.name, pc::Text(std::string(35, 'a')));
  EXPECT_EQ(e.description, pc::Text(std::string(35, 'b')));

  // The writing side keeps the first 35 characters and the layout round-trips.
  library::CatalogueEntry longer{pc::Text(std::string(50, 'x')), pc::Text("short")};
  library::NamesRecord w = library::encode_names_record(longer);
  EXPECT_EQ(w[0], 35);
  EXPECT_EQ(w[36], 5);
  EXPECT_EQ(w[37], 's');
  library::CatalogueEntry back = library::decode_names_record(w);
  EXPECT_EQ(back.name, pc::Text(std::string(35, 'x')));
  EXPECT_EQ(back.description, pc::Text("short"));
}

TEST(CatalogueFormat, IndexBytesOfGameOneAndGame255) {
  library::IndexRecord r{};
  library::set_index_position(r, 1, 7);
  library::set_index_position(r, 255, 3);
  library::set_index_in_use(r, 1, 1);
  library::set_index_in_use(r, 255, 9);
  // Game n has its position at byte n - 1 and its in-use mark at byte 254 + n, so game 255 uses
  // bytes 254 and 509.
  EXPECT_EQ(r[0], 7);
  EXPECT_EQ(r[254], 3);
  EXPECT_EQ(r[255], 1);
  EXPECT_EQ(r[509], 9);
}

// --- damaged and missing catalogues ------------------------------------------

std::string message_row(vt::InProcess& pc) {
  // All 25 rows are joined, so a search finds the message wherever its box stands, provided the
  // text lies within one row.
  std::string all;
  for (int row = 1; row <= 25; ++row) all += pc.row(row) + "\n";
  return all;
}

TEST(CatalogueFailure, MissingNamesFileIsReportedAndNothingStaysOpen) {
  auto dir = vt::temp_dir("catalogue_no_names");
  vt::write_catalogue(dir, {game(1, 1)});
  std::filesystem::remove(dir / library::kNamesFileName);
  vt::InProcess pc("", "10:00:00", dir);  // no key: the run stops at the message box
  ListResult r = read_list(pc);
  EXPECT_EQ(r.status, 3);
  // The run never got past the message box, so open_catalogue has to set this before it reports.
  EXPECT_TRUE(r.failed);
  // Rows are read from left to right as they stand on the screen, so the Hebrew is spelled
  // backwards.
  EXPECT_NE(message_row(pc).find("ו/אצמנ אל םי/קחשמ"), std::string::npos) << message_row(pc);
  EXPECT_TRUE(pc.machine().files.empty());
}

TEST(CatalogueFailure, MissingIndexFileClosesTheNamesFile) {
  auto dir = vt::temp_dir("catalogue_no_index");
  vt::write_catalogue(dir, {game(1, 1)});
  std::filesystem::remove(dir / library::kIndexFileName);
  // Enter answers the message box, so the run goes to its end. close_catalogue is not reached
  // after the failed open, and the empty file table therefore shows that open_catalogue closed the
  // names file.
  vt::InProcess pc("Enter", "10:00:00", dir);
  ListResult r = read_list(pc);
  EXPECT_EQ(r.status, -1);
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(pc.machine().files.empty());
}

TEST(CatalogueFailure, ShortIndexFileGivesAnEmptyListAndAReadError) {
  auto dir = vt::temp_dir("catalogue_short_index");
  vt::write_catalogue(dir, {game(1, 1), game(2, 2)});
  // Only the in-use byte of game 255 is lost, yet games 1 and 2 must not be listed from the
  // incomplete index.
  std::filesystem::resize_file(dir / library::kIndexFileName, 509);
  vt::InProcess pc("", "10:00:00", dir);
  ListResult r = read_list(pc);
  EXPECT_EQ(r.status, 3) << "the read error waits in a message box";
  EXPECT_NE(message_row(pc).find("ןוטילקתמ האירק תויעב"), std::string::npos) << message_row(pc);
  EXPECT_EQ(catalogue().active_count, 0);
}

TEST(CatalogueFailure, NamesFileShorterThanAListedGameMakesTheCatalogueUnusable) {
  auto dir = vt::temp_dir("catalogue_short_names");
  // Games 1 and 9 listed; the names file ends after game 5's record.
  vt::write_catalogue(dir, {game(1, 1), game(9, 2), game(4, 3)});
  std::filesystem::resize_file(dir / library::kNamesFileName, 5 * library::kNamesRecordBytes);
  vt::InProcess pc("", "10:00:00", dir);
  ListResult r = read_list(pc);
  EXPECT_EQ(r.status, 3) << "the error is reported in a message box";
  EXPECT_NE(message_row(pc).find("ןוטילקתמ האירק תויעב"), std::string::npos) << message_row(pc);
  // No half list: nothing is offered from this catalogue.
  EXPECT_EQ(catalogue().active_count, 0);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(catalogue().active_games[i], -1);
    EXPECT_TRUE(catalogue().active_entries[i].name.empty());
  }
}

TEST(CatalogueFailure, NamesRecordCutShortIsAReadErrorToo) {
  auto dir = vt::temp_dir("catalogue_cut_record");
  vt::write_catalogue(dir, {game(1, 1), game(2, 2)});
  // The 40 bytes left of game 2's record hold its whole name but only the start of its
  // description.
  std::filesystem::resize_file(dir / library::kNamesFileName, library::kNamesRecordBytes + 40);
  vt::InProcess pc("Enter", "10:00:00", dir);
  ListResult r = read_list(pc);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(catalogue().active_count, 0);
  EXPECT_TRUE(pc.machine().files.empty());
}

}  // namespace
