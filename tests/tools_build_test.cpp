// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make build: the player's own reading code finds in the files exactly
// what the source says; every limit and every mark the vowel codes cannot
// show stops the build before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "library/catalogue.h"
#include "library/catalogue_format.h"
#include "library/game_content.h"
#include "library/game_format.h"
#include "library/game_open.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;
using library::game_content;

// Turns a readable UTF-8 literal into the player's own text type, so the expectations below
// compare against what the player holds in memory.
pc::Text t(const char* utf8) {
  return pc::from_utf8(utf8);
}

// A 64 x 36-tiled slide in palette 1 colours: tile t gets a stripe of pixel value t % 4.
vt::Picture slide_picture() {
  // 320 x 180 is five tiles across and five down at 64 x 36 each. The whole picture starts black,
  // so only the stripes differ from the ground.
  vt::Picture p{320, 180, std::vector<std::uint32_t>(320 * 180, 0x000000)};
  const std::uint32_t colours[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
  // Tiles are counted along the rows. Tile 7 is column 2, row 1, so its stripe begins at x = 64 *
  // 2 + 10 = 138, y = 36 + 10 = 46. The colour index is (7 + 1) % 4 = 0, so that stripe is black
  // and cannot be seen, while tile 0 gets index 1.
  for (int tile = 0; tile < 25; ++tile)
    for (int y = 10; y < 20; ++y)
      for (int x = 10; x < 50; ++x)
        p.at(64 * (tile % 5) + x, 36 * (tile / 5) + y) = colours[(tile + 1) % 4];
  return p;
}

// The source order (7, 9, 200) differs from the list order, which the positions alone decide. Game
// 200 has no position and is therefore dormant. In game 7 the first pair carries vowels on both
// sides, the second a number, the third brackets and a lone dot. The rest bring it to the nine
// pairs of a 3 x 3 board.
const char* kLibrary = R"toml(
[[game]]
number = 7
name = "מבחן 2"
description = "בדיקה (א)"
position = 2
pairs = [
  ["כֶּלֶב וּבַיִת", "אִמָּא"],
  ["כמה זה 12?", "12"],
  ["(א)", "בּ"],
  ["ד", "ד"], ["ה", "ה"], ["ו", "ו"], ["ז", "ז"], ["ח", "ח"], ["ט", "ט"],
]

[[game]]
number = 9
name = "תמונות"
position = 1
questions = ["רִאשוֹן", "שני", "שלישי"]

[game.slide]
picture = "tiles.png"
name = "TILES.SLG"
cursor_colour = 2
line_colour = 1

[[game]]
number = 200
name = "רדום"
pairs = [["שאלה", "תשובה"]]
)toml";

// Puts the picture beside every source, even one that never names it, because a game's picture is
// given by a name relative to the source's folder.
fs::path make_source(const std::string& name, const std::string& toml) {
  const fs::path dir = vt::temp_dir(name);
  vt::write_text(dir / "games.toml", toml);
  vt::write_picture(dir / "tiles.png", slide_picture());
  return dir;
}

// Decodes record n, counted from 0, in place. The span is formed without a length check, so a
// caller has to know that the file is long enough.
library::GameRecordFields record(const std::vector<std::uint8_t>& file, std::size_t n) {
  return library::decode_game_record(std::span<const std::uint8_t, library::kGameRecordBytes>(
      file.data() + n * library::kGameRecordBytes, library::kGameRecordBytes));
}

// Builds once with the tool, then lets the player's catalogue and game readers load the result,
// and last looks at the raw bytes for what those readers would not notice.
TEST(ToolsBuild, PlayerReadsWhatTheSourceSays) {
  const fs::path src = make_source("build-src", kLibrary);
  const fs::path out = vt::temp_dir("build-out");
  const vt::ToolRun r = vt::run_make({"build", (src / "games.toml").string(), "-o", out.string()});
  ASSERT_EQ(r.status, 0) << r.all();

  // The catalogue as the list reads it: position 1 is game 9, position 2 game 7, game 200 dormant.
  vt::InProcess pc("", "10:00:00", out);
  std::vector<int> cursor, line;
  ASSERT_EQ(pc.run([&] {
    // The player works with a DOS path, while the folder the build wrote was handed to InProcess
    // above.
    shell::program_state().data_dir = pc::Text("C:\\");
    // Starts as true so that an open_catalogue that never reported its result would fail the test.
    bool failed = true;
    library::open_catalogue(failed);
    // A failing ASSERT inside the lambda leaves only the lambda, not the test, which is why the
    // results are checked again outside.
    ASSERT_FALSE(failed);
    library::read_active_list();
    library::close_catalogue();
  }),
            -1);
  // The list stays in the player's shared state after the file is closed, so it can be read here.
  const auto& cat = library::catalogue();
  ASSERT_EQ(cat.active_count, 2);
  EXPECT_EQ(cat.active_games[0], 9);
  EXPECT_EQ(cat.active_games[1], 7);
  EXPECT_EQ(cat.dormant_count, 1);
  EXPECT_EQ(cat.active_entries[0].name, t("תמונות"));
  EXPECT_EQ(cat.active_entries[1].name, t("מבחן 2"));
  // Brackets are stored mirrored so that the right-to-left line shows "(א)".
  EXPECT_EQ(cat.active_entries[1].description, t("בדיקה )א("));

  // The text game through load_game: typing order, one vowel code per character.
  bool ok = false;
  ASSERT_EQ(pc.run([&] {
    ASSERT_EQ(library::open_game_file(7), 0);
    library::load_game(ok);
  }),
            -1);
  ASSERT_TRUE(ok);
  // A reference to the player's one loaded game, not a copy. After game 9 is loaded further down,
  // the same g shows that game.
  const auto& g = game_content();
  EXPECT_FALSE(g.has_slide);
  EXPECT_TRUE(g.has_vowel_codes);
  // The text comes back without its points. They are held apart in question_vowels, where code k
  // belongs to character k, the blank between the words included.
  EXPECT_EQ(g.questions[0], t("כלב ובית"));
  // kaf segol+dagesh, lamed segol, bet, blank, shuruk, bet patah, yod hirik, tav.
  EXPECT_EQ(g.question_vowels[0], pc::Text("f4  <18 "));
  EXPECT_EQ(g.answers[0], t("אמא"));
  EXPECT_EQ(g.answer_vowels[0], pc::Text("8d "));
  // A number is stored reversed: the player's reversed line shows it left to right.
  EXPECT_EQ(g.questions[1], t("כמה זה 21?"));
  EXPECT_EQ(g.answers[1], t("21"));
  // Pair 2 has no points, so no vowel record was written for it and its codes stay empty instead
  // of becoming a row of blanks.
  EXPECT_TRUE(g.question_vowels[1].empty());
  EXPECT_EQ(g.questions[2], t(")א("));
  EXPECT_EQ(g.answer_vowels[2], pc::Text("b"));  // the dot alone
  EXPECT_EQ(g.questions[8], t("ט"));
  // Nine pairs fill indices 0 to 8, so index 9 is the first unused one. Nine squares also give the
  // board side of 3 checked next.
  EXPECT_TRUE(g.questions[9].empty());
  EXPECT_EQ(shell::program_state().board_size, 3);

  // The file itself: 25 records, the list naming pairs 1 and 3, their two records.
  const auto file = vt::read_bytes(out / "ZUdud7.dat");
  ASSERT_EQ(file.size(), 28 * library::kGameRecordBytes);
  // Each pair with vowels is named by one letter counted from I: pair 1 gives I, pair 3 gives K.
  // Their vowel records follow in the same order, at 26 and 27.
  EXPECT_EQ(record(file, 25).question, pc::Text("IK"));
  EXPECT_TRUE(record(file, 25).answer.empty());
  // A record is a length byte, 40 bytes of text, a second length byte at 41 and 12 bytes of text.
  // Whatever lies behind either text must be zero. For pair 1 the lengths are 8 and 3, so bytes 9
  // to 40 and 45 to 53 are checked. A full field leaves its loop nothing to do.
  for (std::size_t i = 0; i < file.size(); i += library::kGameRecordBytes) {
    for (std::size_t b = 1 + file[i]; b <= 40; ++b)
      EXPECT_EQ(file[i + b], 0) << "record " << i / 54;
    for (std::size_t b = 42 + file[i + 41]; b < 54; ++b)
      EXPECT_EQ(file[i + b], 0) << "record " << i / 54;
  }

  // The slide game: its name, its colours and its picture.
  ASSERT_EQ(pc.run([&] {
    ASSERT_EQ(library::open_game_file(9), 0);
    library::load_game(ok);
  }),
            -1);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(g.has_slide);
  EXPECT_EQ(g.slide_name, pc::Text("TILES.SLG"));
  // The last answer field of a slide game carries the two colours as digits, the cursor's first
  // and the line's second: 2 and 1 give "21". Unlike a number in a text game it is not reversed.
  EXPECT_EQ(g.answers[24], pc::Text("21"));
  EXPECT_EQ(shell::program_state().cursor_colour, 2);
  EXPECT_EQ(shell::program_state().line_colour, 1);
  EXPECT_EQ(g.questions[0], t("ראשון"));
  // One code for each of the five letters: hirik under the resh, two blanks, the holam on the vav,
  // and a blank for the nun.
  EXPECT_EQ(g.question_vowels[0], pc::Text("8  ; "));
  EXPECT_TRUE(fs::exists(out / "TILES.SLG"));
  EXPECT_TRUE(fs::exists(out / "ZUdud200.dat"));
  // The names file has a record for every number up to the highest in use, so three games still
  // make 200 records.
  EXPECT_EQ(vt::read_bytes(out / "HBNAM.DAT").size(), 200 * library::kNamesRecordBytes);
}

// Checks the reversed storage of numbers from the other end, on the screen of the running player.
TEST(ToolsBuild, PlayerShowsNumbersLeftToRight) {
  std::string pairs;
  // All nine pairs are alike, so the expected text appears whichever question the player draws.
  for (int i = 0; i < 9; ++i) pairs += "[\"כמה זה 12?\", \"12\"],";
  const fs::path src = make_source("numbers-src",
                                   "[[game]]\nnumber = 1\nname = \"חשבון\"\nposition = 1\n"
                                   "pairs = [" +
                                       pairs + "]\n");
  const fs::path out = vt::temp_dir("numbers-out");
  ASSERT_EQ(vt::run_make({"build", (src / "games.toml").string(), "-o", out.string()}).status, 0);
  const vt::Run run = vt::run_vorur({"--dir", out.string(), "1", "6", "n", "1"}, "Enter wait=5");
  std::string screen;
  // The line break after each row keeps a match from running over from one row into the next.
  for (int row = 1; row <= 25; ++row) screen += run.row(row) + "\n";
  // Rows are read cell by cell from the left, so the Hebrew letters stand in reverse while the
  // digits must still read 12.
  EXPECT_NE(screen.find("?12 הז המכ"), std::string::npos) << screen;
  EXPECT_NE(screen.find("12"), std::string::npos);
  EXPECT_EQ(screen.find("21"), std::string::npos) << screen;
}

// One faulty library and what the build has to say about it.
struct LimitCase {
  const char* what;
  std::string toml;     // a [[game]] body or a whole library
  const char* message;  // part of the error
  int line;             // line the message names (0: not checked)
  bool strict = false;  // built with --strict
};

std::string game(const std::string& body) {
  return "[[game]]\nnumber = 3\nname = \"משחק\"\nposition = 1\n" + body;
}
std::string nine_pairs(const std::string& first) {
  std::string s = "pairs = [\n" + first + ",\n";
  for (int i = 2; i <= 9; ++i) s += "[\"שאלה\", \"ת" + std::to_string(i) + "\"],\n";
  return s + "]\n";
}

TEST(ToolsBuild, LimitsAndMarksStopTheBuildBeforeAnythingIsWritten) {
  // With one more letter these strings pass the limit by exactly one. A Hebrew letter is two bytes
  // in UTF-8, so the 36 and 41 in the messages also show that characters are counted, not bytes.
  const std::string a35(35, 'a');
  const std::string q40 = std::string(40, 'q');
  const std::vector<LimitCase> cases = {
      {"name of 36",
       "[[game]]\nnumber = 3\nname = \"" + a35 + "ב\"\n" + nine_pairs("[\"q\", \"a\"]"),
       "name has 36 characters", 3},
      {"description of 36", game("description = \"" + a35 + "x\"\n" + nine_pairs("[\"q\", \"a\"]")),
       "description has 36 characters", 5},
      {"question of 41", game(nine_pairs("[\"" + q40 + "ש\", \"a\"]")),
       "question 1 has 41 characters", 6},
      {"answer of 13", game(nine_pairs("[\"q\", \"אבגדהוזחטיכלמ\"]")), "answer 1 has 13 characters",
       6},
      {"26 pairs", game([] {
         // 26 pairs is one more than the 25 text records at the head of a game file.
         std::string s = "pairs = [\n";
         for (int i = 0; i < 26; ++i) s += "[\"q\", \"a" + std::to_string(i) + "\"],\n";
         return s + "]\n";
       }()),
       "has 26 pairs; a game holds at most 25", 0},
      {"game number 0", "[[game]]\nnumber = 0\nname = \"x\"\n" + nine_pairs("[\"q\", \"a\"]"),
       "game number 0 is outside 1 to 255", 2},
      {"game number 256", "[[game]]\nnumber = 256\nname = \"x\"\n" + nine_pairs("[\"q\", \"a\"]"),
       "game number 256 is outside 1 to 255", 2},
      {"position 21",
       "[[game]]\nnumber = 3\nname = \"x\"\nposition = 21\n" + nine_pairs("[\"q\", \"a\"]"),
       "position 21 is outside 1 to 20", 4},
      {"position twice",
       game(nine_pairs("[\"q\", \"a\"]")) + "[[game]]\nnumber = 4\nname = \"y\"\nposition = 1\n" +
           nine_pairs("[\"q\", \"a\"]"),
       "position 1 is held by game 3 already", 0},
      {"number twice",
       game(nine_pairs("[\"q\", \"a\"]")) + "[[game]]\nnumber = 3\nname = \"y\"\n" +
           nine_pairs("[\"q\", \"a\"]"),
       "game number 3 is used again", 0},
      // Marks the player has no shape for are errors only with --strict, one per occurrence.
      {"shin dot", game(nine_pairs("[\"שָׁלוֹם\", \"a\"]")),
       "the shin dot on the letter shin (ש) in the word \"שָׁלוֹם\" is not shown", 6, true},
      {"sin dot in a later pair", game(nine_pairs("[\"q\", \"a\"],\n[\"א\", \"שׂ\"]")),
       "the sin dot on the letter shin", 7, true},
      {"meteg", game(nine_pairs("[\"q\", \"בָֽ\"]")), "the meteg on the letter bet", 6, true},
      {"rafe", game(nine_pairs("[\"בֿ\", \"a\"]")), "the rafe on the letter bet", 6, true},
      {"two vowels", game(nine_pairs("[\"בָּֿ\", \"a\"]")), "the rafe", 6, true},
      {"patah and kamats", game(nine_pairs("[\"בַָ\", \"a\"]")), "has two vowel points", 6},
      {"vowel in a name", "[[game]]\nnumber = 3\nname = \"שָלוֹם\"\n" + nine_pairs("[\"q\", \"a\"]"),
       "names and descriptions have no vowel points", 3, true},
      {"character outside the code page", game(nine_pairs("[\"q€\", \"a\"]")),
       "is not in code page 862", 6},
      // Latin runs are stored reversed, so it is this answer that would read as a slide name.
      {"slide answer in a text game", game(nine_pairs("[\"q\", \"GLS.X\"]")), "contains \".SLG\"",
       6},
      {"cursor colour 4",
       game("questions = [\"a\"]\n[game.slide]\npicture = \"tiles.png\"\ncursor_colour = 4\n"),
       "cursor_colour 4 is not a colour of the screen", 8},
      {"slide name",
       game("questions = [\"a\"]\n[game.slide]\npicture = \"tiles.png\"\nname = \"tiles.slg\"\n"),
       "must be a DOS name", 0},
      {"slide picture too small",
       game("questions = [\"a\"]\n[game.slide]\npicture = \"small.png\"\n"),
       "is 32 x 18 pixels; it must be 320 x 200 or 320 x 180", 0},
      {"unknown key", game("pair = []\n"), "unknown key \"pair\"", 5},
  };

  // The old library the failed builds must leave whole.
  const fs::path old_src = make_source("old-src", kLibrary);
  const fs::path out = vt::temp_dir("old-out");
  ASSERT_EQ(vt::run_make({"build", (old_src / "games.toml").string(), "-o", out.string()}).status,
            0);
  // Every case builds into this same folder, so one snapshot serves for all comparisons.
  const auto before = vt::read_folder(out);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path src = make_source("limit-src", c.toml);
    vt::write_picture(src / "small.png",
                      vt::Picture{32, 18, std::vector<std::uint32_t>(32 * 18, 0)});
    std::vector<std::string> args = {"build", (src / "games.toml").string(), "-o", out.string()};
    // Given only where the case asks for it, so the other cases show that their faults stop a
    // plain build too.
    if (c.strict) args.push_back("--strict");
    const vt::ToolRun r = vt::run_make(args);
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.line > 0) {
      const std::string at =
          (src / "games.toml").string() + " line " + std::to_string(c.line) + ":";
      EXPECT_NE(r.err.find(at), std::string::npos) << "expected " << at << " in\n" << r.err;
    }
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos);
    EXPECT_TRUE(vt::read_folder(out) == before) << "the old library was changed";
    // After a failure the old library is built afresh, so that one faulty case does not make all
    // later ones fail too. The folder is removed first because a build might have left files of
    // its own.
    if (vt::read_folder(out) != before) {
      fs::remove_all(out);
      ASSERT_EQ(
          vt::run_make({"build", (old_src / "games.toml").string(), "-o", out.string()}).status, 0);
    }
  }
}

// The counterpart of the limit cases: the highest number and position and the longest texts must
// pass, and nothing may be cut off.
TEST(ToolsBuild, TextsAtTheirLimitsAreWrittenWhole) {
  // 40 letters, each with a vowel point and a dot: still 40 characters.
  std::string q;
  // Each round adds three code points, bet, kamats and dagesh, 120 in all. They count as 40
  // characters because the points go into the vowel codes.
  for (int i = 0; i < 40; ++i) q += "בָּ";
  const std::string name(35, 'n');
  const fs::path src = make_source(
      "full-src", "[[game]]\nnumber = 255\nname = \"" + name + "\"\ndescription = \"" + name +
                      "\"\nposition = 20\n" + nine_pairs("[\"" + q + "\", \"אבגדהוזחטיכל\"]"));
  const fs::path out = vt::temp_dir("full-out");
  const vt::ToolRun r = vt::run_make({"build", (src / "games.toml").string(), "-o", out.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  const auto file = vt::read_bytes(out / "ZUdud255.dat");
  EXPECT_EQ(record(file, 0).question.length(), 40);
  EXPECT_EQ(record(file, 0).answer, t("אבגדהוזחטיכל"));
  // Record 26 is the first vowel record, right behind the list at 25. Each bet with kamats and
  // dagesh becomes the single code d.
  EXPECT_EQ(record(file, 26).question, pc::Text(std::string(40, 'd')));
  const auto names = vt::read_bytes(out / "HBNAM.DAT");
  ASSERT_EQ(names.size(), 255 * library::kNamesRecordBytes);
  // Records are found by number less one, so game 255 is at index 254, the last of the 255.
  const auto entry =
      library::decode_names_record(std::span<const std::uint8_t, library::kNamesRecordBytes>(
          names.data() + 254 * library::kNamesRecordBytes, library::kNamesRecordBytes));
  EXPECT_EQ(entry.name, pc::Text(name));
  EXPECT_EQ(entry.description, pc::Text(name));
  const auto index = vt::read_bytes(out / "HBINDX.DAT");
  ASSERT_EQ(index.size(), 510u);
  // The index is also addressed by number less one: byte 254 holds position 20 for game 255.
  EXPECT_EQ(index[254], 20);
  EXPECT_EQ(index[509], 1);
}

// A source as Windows editors save it: Notepad's "Unicode" (UTF-16 with a
// byte-order mark) builds what UTF-8 builds; the old Windows Hebrew code page
// too, with a warning that says so.
TEST(ToolsBuild, ASourceSavedAsUtf16OrWindowsHebrewBuildsTheSameGame) {
  // The lines end in CR LF, and the text has no vowel points, which the simple code page
  // conversion below could not carry over.
  std::string toml = "[[game]]\r\nnumber = 2\r\nname = \"חיות\"\r\nposition = 1\r\npairs = [\r\n";
  for (int i = 1; i <= 9; ++i)
    toml += "  [\"מי אומר " + std::to_string(i) + "?\", \"כלב " + std::to_string(i) + "\"],\r\n";
  toml += "]\r\n";
  // FF FE is the byte-order mark of little-endian UTF-16, so the low byte of each unit goes first.
  std::vector<std::uint8_t> utf16 = {0xFF, 0xFE}, windows;
  // The loop has no step of its own, since decode_utf8 moves i past the character it reads.
  for (std::size_t i = 0; i < toml.size();) {
    const char32_t c = *pc::decode_utf8(toml, i);
    // Every character here fits one 16-bit unit, so no surrogate pairs are needed. Het, U+05D7,
    // becomes D7 05, and E7 in the Windows file.
    utf16.push_back(static_cast<std::uint8_t>(c & 0xFF));
    utf16.push_back(static_cast<std::uint8_t>(c >> 8));
    // Code page 1255 holds alef to tav at 0xE0 to 0xFA.
    windows.push_back(static_cast<std::uint8_t>(c >= 0x05D0 ? c - 0x05D0 + 0xE0 : c));
  }
  const fs::path dir = vt::temp_dir("encodings");
  vt::write_text(dir / "utf8.toml", toml);
  vt::write_bytes(dir / "utf16.toml", utf16);
  vt::write_bytes(dir / "windows.toml", windows);
  ASSERT_EQ(vt::run_make({"build", (dir / "utf8.toml").string(), "-o", (dir / "a").string(), "-q"})
                .status,
            0);
  for (const char* name : {"utf16", "windows"}) {
    SCOPED_TRACE(name);
    const vt::ToolRun r = vt::run_make({"build", (dir / (std::string(name) + ".toml")).string(),
                                        "-o", (dir / name).string(), "-q"});
    ASSERT_EQ(r.status, 0) << r.all();
    EXPECT_EQ(vt::read_folder(dir / name), vt::read_folder(dir / "a"));
    // Both sides are truth values, so the warning must appear for the Windows file and must be
    // absent for UTF-16. It is expected even though -q is given.
    EXPECT_EQ(r.err.find("Windows Hebrew (code page 1255)") != std::string::npos,
              std::string(name) == "windows")
        << r.err;
  }
}

}  // namespace
