// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists from a spreadsheet: a CSV file as LibreOffice and other
// spreadsheet programs export it is one game; dump --csv writes them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hebrew_text.h"
#include "library/game_format.h"
#include "native_file_system.h"
#include "stored_library.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// Runs the tool as a child command on small CSV files and checks its exit status, its messages and
// the library it writes. The two helpers read a built library back: one decodes a game file into
// logical texts, the other looks up a game's name in the catalogue. Three tests go from CSV to
// library, covering the accepted forms, the command-line options and the refusals. The last goes
// from library to CSV and back, and compares game files byte for byte.
struct Pair {
  std::string question, answer;
};

// The pairs of game n of a built library, as the teacher would read them.
std::vector<Pair> pairs_of(const fs::path& lib, int n) {
  // The game's file name comes from its number, so asking for the wrong number reads another file.
  const auto bytes = vt::read_bytes(lib / std::string(library::game_file_name(n).bytes()));
  const tools::StoredGame g = tools::decode_stored_game(bytes);
  std::vector<Pair> out;
  for (std::size_t i = 0; i < 25; ++i) {
    // The first empty question ends the list, so a pair stored after a gap would not be returned;
    // a full game ends at the bound of 25.
    if (g.questions[i].empty()) break;
    out.push_back({tools::logical_text(g.questions[i], g.question_vowels[i]),
                   tools::logical_text(g.answers[i], g.answer_vowels[i])});
  }
  return out;
}

std::string name_of(const fs::path& lib, int n) {
  const auto cat = tools::read_stored_catalogue(lib);
  const auto e = cat.entry(n);
  // A number without a catalogue entry gives an empty name rather than a failure.
  return e ? tools::logical_text(e->name) : std::string();
}

TEST(ToolsCsv, ASpreadsheetExportedWithSemicolonsAndABomIsOneGame) {
  const fs::path dir = vt::temp_dir("csv-semicolons");
  // As a Hebrew spreadsheet saves "CSV UTF-8": a BOM, semicolons, CRLF, a
  // header row, quotes around cells that hold the separator or a quote.
  const std::string csv =
      "\xEF\xBB\xBF"
      "שאלה;תשובה\r\n"
      "שָׁלוֹם;\"שָׁלוֹם; וּבְרָכָה\"\r\n"
      "כמה זה 12+3?;15\r\n"
      "\"מה אמר \"\"הכלב\"\"?\";הב\r\n"
      ";\r\n"
      "  ראש השנה  ;ראש השנה\r\n";
  // Six rows follow the header, one of them holding nothing but the separator. That row must be
  // skipped, which is why four pairs are expected below.
  vt::write_text(dir / "חגים.csv", csv);
  const fs::path lib = dir / "lib";
  const vt::ToolRun r = vt::run_make({"build", (dir / "חגים.csv").string(), "-o", lib.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.err.find("line 2: the game \"חגים\", question 1: the shin dot is not shown"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(name_of(lib, 1), "חגים");  // the file's name
  const auto pairs = pairs_of(lib, 1);
  ASSERT_EQ(pairs.size(), 4u);
  // Only the shin dot is lost; the kamats on the same letter is kept.
  EXPECT_EQ(pairs[0].question, "שָלוֹם");
  EXPECT_EQ(pairs[1].question, "כמה זה 12+3?");
  EXPECT_EQ(pairs[1].answer, "15");
  EXPECT_EQ(pairs[2].question, "מה אמר \"הכלב\"?");
  // The answer on the board's two lines, broken between its words.
  const auto bytes = vt::read_bytes(lib / "ZUdud1.dat");
  const tools::StoredGame g = tools::decode_stored_game(bytes);
  // The first board line is six characters, so the three letters of the first word are followed by
  // three blanks. In the answer below, the semicolon is the fifth character and the blank the
  // sixth, so the break already falls between words and nothing is added.
  EXPECT_EQ(pc::to_utf8(g.answers[3]), "ראש   השנה");
  EXPECT_EQ(pc::to_utf8(g.answers[0]), "שלום; וברכה");
  // Listed first, as game 1.
  const auto cat = tools::read_stored_catalogue(lib);
  EXPECT_EQ(cat.listed[1], 1);
  // The same source builds the same bytes again.
  const fs::path again = dir / "again";
  ASSERT_EQ(vt::run_make({"build", (dir / "חגים.csv").string(), "-o", again.string(), "-q"}).status,
            0);
  EXPECT_EQ(vt::read_folder(again), vt::read_folder(lib));
}

TEST(ToolsCsv, TabsCommasOtherEncodingsAndTheCommandLinesNumberAndPlace) {
  const fs::path dir = vt::temp_dir("csv-kinds");
  struct Kind {
    const char* file;
    std::string bytes;
    const char* warning;  // nullptr: none
  };
  // "שלום" in Windows Hebrew (1255) and in UTF-16.
  const std::string cp1255 = "\xF9\xEC\xE5\xED";
  // The lengths are given because some of these pieces contain zero bytes, where a string built
  // from a plain literal would stop. The bytes are little-endian: FF FE is the mark, then E9 05 is
  // U+05E9.
  const std::string utf16 =
      std::string("\xFF\xFE", 2) + std::string("\xE9\x05\xDC\x05\xD5\x05\xDD\x05", 8) +
      std::string("\x09\x00", 2) + std::string("\x31\x00", 2) + std::string("\x0A\x00", 2);
  // Each source must come out as the same single pair, whatever its separator or encoding, so one
  // set of checks serves them all.
  const Kind kinds[] = {
      {"tabs.csv", "Question\tAnswer\nשלום\t1\n", nullptr},
      {"commas.csv", "שלום,1\n", nullptr},  // no header: the first row is a pair
      {"old.csv", cp1255 + ",1\r\n", "read as Windows Hebrew (code page 1255)"},
      {"unicode.txt", utf16, nullptr},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.file);
    vt::write_text(dir / k.file, k.bytes);
    const fs::path lib = dir / (std::string(k.file) + ".lib");
    const vt::ToolRun r =
        vt::run_make({"build", (dir / k.file).string(), "-o", lib.string(), "--number", "42",
                      "--position", "3", "--name", "ברכות", "--description", "מילים"});
    ASSERT_EQ(r.status, 0) << r.all();
    if (k.warning) {
      EXPECT_NE(r.err.find(k.warning), std::string::npos) << r.err;
    }
    const auto pairs = pairs_of(lib, 42);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].question, "שלום");
    EXPECT_EQ(pairs[0].answer, "1");
    EXPECT_EQ(name_of(lib, 42), "ברכות");
    const auto index = vt::read_bytes(lib / "HBINDX.DAT");
    // The index holds a game's list position at its number less one: game 42 is at offset 41.
    EXPECT_EQ(index[41], 3);
  }
}

// The separator is the one that gives two cells on the most rows, whatever the
// first row holds; where rows disagree, the message names the one taken.
TEST(ToolsCsv, TheSeparatorIsTheOneTheRowsUse) {
  const fs::path dir = vt::temp_dir("csv-separator");
  struct Case {
    const char* file;
    std::string bytes;
    const char* first_question;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      // Excel's "Unicode Text": tabs, a question holding commas.
      {"unicode-text.csv", "אחת, שתיים, שלוש\t1\nארבע\t2\n", "אחת, שתיים, שלוש", nullptr},
      {"semicolons.csv", "אחת, שתיים, שלוש;1\nארבע;2\nחמש;3\n", "אחת, שתיים, שלוש", nullptr},
      // A comma inside quotes does not count.
      {"quoted.csv", "\"אחת,שתיים\",1\nארבע,2\n", "אחת,שתיים", nullptr},
      // Two cells on as many rows either way: the tab goes first.
      {"tie.csv", "א,ב\tג\nד\tה,ו\n", "א,ב", nullptr},
      {"mixed.csv", "א;1\nב;2\nג,3\n", "א", "separated by semicolons, as on 2 rows; 1 rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    vt::write_text(dir / c.file, c.bytes);
    const fs::path lib = dir / (std::string(c.file) + ".lib");
    const vt::ToolRun r = vt::run_make({"build", (dir / c.file).string(), "-o", lib.string()});
    if (c.warning) {
      EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err.find("separate"), std::string::npos) << r.err;
      ASSERT_EQ(r.status, 0) << r.all();
    }
    if (r.status != 0) continue;
    const auto pairs = pairs_of(lib, 1);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs[0].question, c.first_question);
  }
}

// A CSV file read as a library of its own is game 1 at place 1, for every
// command that reads one, as for build.
TEST(ToolsCsv, EveryCommandTakesASpreadsheetAsGameOne) {
  const fs::path dir = vt::temp_dir("csv-commands");
  std::string rows;
  for (int i = 1; i <= 9; ++i) rows += "שאלה " + std::to_string(i) + "," + std::to_string(i) + "\n";
  const fs::path csv = dir / "מילים.csv";
  vt::write_text(csv, rows);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"cards", csv.string(), "1", "-o", (dir / "cards.pdf").string()}, 0},
      {{"cards", csv.string(), "@1", "-o", (dir / "cards-row.pdf").string()}, 0},
      {{"preview", csv.string(), "1", "-o", (dir / "board.png").string()}, 0},
      {{"check", csv.string()}, 0},
      // Played headless by this build's player: the script ends on the board.
      {{"play", csv.string(), "1", "--", "--headless", "--keys", "Space Space"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    std::vector<std::string> argv = {"env", "PATH=/usr/bin:/bin", VORUR_MAKE_BIN};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const vt::ToolRun r = vt::run_program(argv);
    EXPECT_EQ(r.status, c.status) << r.all();
    EXPECT_EQ(r.err.find("there is no game"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::exists(dir / "cards.pdf"));
  EXPECT_TRUE(fs::exists(dir / "board.png"));
}

TEST(ToolsCsv, RowsThatAreNotPairsAreNamedByTheirLine) {
  const fs::path dir = vt::temp_dir("csv-faults");
  // The args are added to the build command; the error is a piece of the message expected on the
  // error stream.
  const struct {
    const char* what;
    std::string csv;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"no answer",
       "שאלה,תשובה\nא,ב\nג\n",
       {},
       "line 3: the row \"ג\" has a question but no answer"},
      {"no question", "א,ב\n,ד\n", {}, "line 2: the row of the answer \"ד\" has no question"},
      {"open quote", "א,\"ב\n", {}, "a cell opens a quote that is not closed"},
      {"header only", "\xEF\xBB\xBFquestion,answer\n", {}, "the file holds no pair"},
      {"number 300", "א,ב\n", {"--number", "300"}, "game number 300 is outside 1 to 255"},
      {"position x", "א,ב\n", {"--position", "x"}, "the position \"x\" is not a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vt::write_text(dir / "words.csv", c.csv);
    std::vector<std::string> args = {"build", (dir / "words.csv").string(), "-o",
                                     (dir / "lib").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const vt::ToolRun r = vt::run_make(args);
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // A refused build must not leave a library folder behind. The cases share this path, so a
    // folder left by one would also fail those after it.
    EXPECT_FALSE(fs::exists(dir / "lib"));
  }
  // The game's options belong to a CSV source.
  const vt::ToolRun r =
      vt::run_make({"build", VORUR_SAMPLE_SOURCE, "-o", (dir / "lib").string(), "--number", "3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("are for a CSV source"), std::string::npos) << r.err;
}

TEST(ToolsCsv, DumpWritesOneCsvAGameThatBuildsTheSameGameAgain) {
  const fs::path dir = vt::temp_dir("csv-dump");
  const fs::path csvs = dir / "csv";
  // The folder has to exist before the dump; the last check of this test names one that was not
  // created and expects status 2.
  fs::create_directories(csvs);
  const vt::ToolRun r = vt::run_make({"dump", VORUR_SAMPLE_GAMES, "--csv", csvs.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  // A slide game has no CSV form. The dump says so and still succeeds with the other games.
  EXPECT_NE(r.err.find("game 5 is a slide game"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(csvs / "game5.csv"));
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const fs::path csv = csvs / ("game" + std::to_string(n) + ".csv");
    ASSERT_TRUE(fs::exists(csv));
    const auto bytes = vt::read_bytes(csv);
    // Stops here on a file too short for the byte-order mark, before its first byte is read.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xEF) << "a byte-order mark for spreadsheet programs";
    const fs::path lib = dir / ("lib" + std::to_string(n));
    // The number is passed because the CSV does not carry it, and the game file is named after it.
    ASSERT_EQ(vt::run_make(
                  {"build", csv.string(), "-o", lib.string(), "--number", std::to_string(n), "-q"})
                  .status,
              0);
    const std::string file(library::game_file_name(n).bytes());
    // Only the game file is compared. The catalogue would differ, since the rebuilt game takes its
    // name from the CSV file's name.
    EXPECT_EQ(vt::read_bytes(lib / file), vt::read_bytes(fs::path(VORUR_SAMPLE_GAMES) / file));
  }
  // -o or --csv: one of them.
  EXPECT_EQ(vt::run_make({"dump", VORUR_SAMPLE_GAMES}).status, 2);
  EXPECT_EQ(vt::run_make({"dump", VORUR_SAMPLE_GAMES, "--csv", (dir / "none").string()}).status, 2);
}

}  // namespace
