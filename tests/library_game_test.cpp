// SPDX-License-Identifier: GPL-3.0-or-later
// Game files: load_game reads the 25 pairs, the board size, the slide and its
// colours and the vowel-code records. In-process, through game_content().
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "library/game_content.h"
#include "library/game_format.h"
#include "library/game_open.h"
#include "pc/machine.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

using library::game_content;
using shell::program_state;
using vt::FixtureGame;

// Writes a game file into a temporary directory, opens and loads it as game 7 through the library,
// and checks what arrives in game_content() and program_state(). Tests that need a known start set
// the colours or the board size after building the InProcess and before loading. Colours carry
// over from one load to the next, whereas texts and vowel codes are replaced. Damaged files must
// be refused with ok false, the file closed, and the board size and colours untouched.
FixtureGame filled(int questions) {
  FixtureGame g;
  for (int i = 1; i <= questions; ++i) g.pairs.push_back({"שאלה " + std::to_string(i), "תשובה"});
  return g;
}

// open_error is 0 after a good open and stays -1 if the open never gave a result. status is -1
// when the run reached its end and 3 when it stopped in a message box without a key.
struct Loaded {
  int open_error = -1;
  bool ok = false;
  int status = 0;
};

// Writes the game as game 7 of C:\, opens it as the list does and loads it.
Loaded load(vt::InProcess& pc) {
  Loaded r;
  r.status = pc.run([&] {
    program_state().data_dir = pc::Text("C:\\");
    r.open_error = library::open_game_file(7);
    // load_game reads the file that open_game_file left open and closes it itself. After a failed
    // open it is not called, and ok stays false.
    if (r.open_error == 0) library::load_game(r.ok);
  });
  return r;
}

// Takes the name from the library, so the file written here is the one that open_game_file(7)
// looks for.
std::filesystem::path game_path(const std::filesystem::path& dir) {
  return dir / std::string(library::game_file_name(7).bytes());
}

// Replaces the file each time, so one InProcess can load several games in a row and show what
// carries over between them.
Loaded write_and_load(vt::InProcess& pc, const std::filesystem::path& dir, const FixtureGame& g) {
  vt::write_game_file(game_path(dir), g);
  return load(pc);
}

TEST(GameFormat, FileNameAndRecordLayout) {
  EXPECT_EQ(library::game_file_name(7), pc::Text("ZUdud7.dat"));
  EXPECT_EQ(library::game_file_name(123), pc::Text("ZUdud123.dat"));
  // Three digits give the longest name: eight characters, the dot and three more, the full length
  // of a DOS file name.
  EXPECT_EQ(library::game_file_name(255).length(), 12);

  // The question has its length in byte 0 and up to 40 characters after it; the answer has its
  // length in byte 41 and up to 12 characters from byte 42.
  library::GameRecord r = library::encode_game_record({pc::Text("abc"), pc::Text("xy")});
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], 'a');
  EXPECT_EQ(r[41], 2);
  EXPECT_EQ(r[42], 'x');

  // Damaged lengths are taken as the capacity; long texts are cut on writing.
  library::GameRecord d{};
  d[0] = 250;
  // 13 is the smallest answer length that no longer fits.
  d[41] = 13;
  auto f = library::decode_game_record(d);
  EXPECT_EQ(f.question.length(), 40);
  EXPECT_EQ(f.answer.length(), 12);
  auto w =
      library::encode_game_record({pc::Text(std::string(60, 'q')), pc::Text(std::string(20, 'a'))});
  EXPECT_EQ(w[0], 40);
  EXPECT_EQ(w[41], 12);
}

struct BoardCase {
  const char* what;
  std::vector<std::string> questions;  // question n at index n - 1
  int board_size;
};

// There are always 25 entries, and those past filled_count stay empty. set replaces single
// questions by their number from 1, so {10, " "} changes index 9.
std::vector<std::string> questions(int filled_count,
                                   std::vector<std::pair<int, std::string>> set = {}) {
  std::vector<std::string> q(25);
  for (int i = 0; i < filled_count; ++i)
    q[static_cast<std::size_t>(i)] = "q" + std::to_string(i + 1);
  // Comes after the filling, so that a filled question can be blanked again.
  for (auto& [n, text] : set) q[static_cast<std::size_t>(n - 1)] = text;
  return q;
}

class BoardSize : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardSize, FollowsQuestionsTenAndSeventeen) {
  auto dir = vt::temp_dir("game_board");
  FixtureGame g;
  // Empty questions get an answer too, so the board size can only follow from the questions.
  for (const std::string& q : GetParam().questions) g.pairs.push_back({q, "a"});
  vt::InProcess pc("", "10:00:00", dir);
  Loaded r = write_and_load(pc, dir, g);
  ASSERT_EQ(r.open_error, 0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(program_state().board_size, GetParam().board_size);
  EXPECT_TRUE(pc.machine().files.empty()) << "load_game closes the file";
}

// Question 10 missing gives 3; otherwise question 17 missing gives 4, and with both present it is
// 5. Missing means empty or a single blank, while two blanks count as a question. The other
// questions do not matter: with 10 empty the size is 3 although 17 is there, and with only 5 empty
// it is still 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardSize,
    ::testing::Values(BoardCase{"nine", questions(9), 3},
                      BoardCase{"ten_a_blank", questions(25, {{10, " "}}), 3},
                      BoardCase{"ten_two_blanks", questions(25, {{10, "  "}}), 5},
                      BoardCase{"sixteen", questions(16), 4},
                      BoardCase{"seventeen", questions(17), 5},
                      BoardCase{"ten_empty_rest_filled", questions(25, {{10, ""}}), 3},
                      BoardCase{"five_missing_only", questions(25, {{5, ""}}), 5},
                      BoardCase{"seventeen_a_blank", questions(25, {{17, " "}}), 4},
                      // One character that is not a blank is a question.
                      BoardCase{"ten_one_letter", questions(25, {{10, "x"}}), 5},
                      BoardCase{"seventeen_one_letter", questions(25, {{17, "?"}}), 5}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(LoadGame, QuestionsAndAnswersInTypingOrder) {
  auto dir = vt::temp_dir("game_texts");
  FixtureGame g = filled(25);
  g.pairs[0] = {"מה שם החיה?", "כלב"};
  g.pairs[24] = {"last", "z"};
  vt::InProcess pc("", "10:00:00", dir);
  ASSERT_TRUE(write_and_load(pc, dir, g).ok);
  EXPECT_EQ(game_content().questions[0], pc::from_utf8("מה שם החיה?"));
  EXPECT_EQ(game_content().answers[0], pc::from_utf8("כלב"));
  EXPECT_EQ(game_content().questions[24], pc::Text("last"));
  // The first answer names no slide, and the file ends after its 25 pairs, so neither extra is
  // present.
  EXPECT_FALSE(game_content().has_slide);
  EXPECT_FALSE(game_content().has_vowel_codes);
}

// Answer 1 names the slide. In answer 25 the first character is the cursor colour and the second
// the line colour.
FixtureGame slide_game(const std::string& answer1, const std::string& answer25) {
  FixtureGame g = filled(25);
  g.pairs[0].second = answer1;
  g.pairs[24].second = answer25;
  return g;
}

TEST(LoadGame, SlideNameAndColoursAcrossGames) {
  auto dir = vt::temp_dir("game_slides");
  vt::InProcess pc("", "10:00:00", dir);
  // The fill colour is not stored in the game; it only moves away from the cursor colour, so the
  // results below depend on these starting values.
  program_state().cursor_colour = 1;
  program_state().line_colour = 3;
  program_state().fill_colour = 2;

  // The cursor becomes 2 and meets fill 2, so fill moves on to 3. That it now equals the line
  // colour is allowed.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game(" farm.SLG ", "23")).ok);
  EXPECT_TRUE(game_content().has_slide);
  EXPECT_EQ(game_content().slide_name, pc::Text("FARM.SLG"));
  EXPECT_EQ(program_state().cursor_colour, 2);
  EXPECT_EQ(program_state().line_colour, 3);
  EXPECT_EQ(program_state().fill_colour, 3);

  // Cursor 3 meets fill 3: fill goes to 4, which wraps to 2.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("zoo.SLG", "33")).ok);
  EXPECT_EQ(program_state().cursor_colour, 3);
  EXPECT_EQ(program_state().line_colour, 3);
  EXPECT_EQ(program_state().fill_colour, 2);

  // A game without a slide keeps the colours of the one before.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("farm.slg", "99")).ok);
  EXPECT_FALSE(game_content().has_slide);
  EXPECT_EQ(program_state().cursor_colour, 3);
  EXPECT_EQ(program_state().line_colour, 3);
  EXPECT_EQ(program_state().fill_colour, 2);

  // Digits 0 to 9 pass unchanged; anything else falls back to 1 and 3.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("A.SLG", "90")).ok);
  EXPECT_EQ(program_state().cursor_colour, 9);
  EXPECT_EQ(program_state().line_colour, 0);
  // A character that is not a digit and one that is absent are treated alike, each falling back to
  // its own default.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("A.SLG", "x")).ok);
  EXPECT_EQ(program_state().cursor_colour, 1);
  EXPECT_EQ(program_state().line_colour, 3);
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("A.SLG", "")).ok);
  EXPECT_EQ(program_state().cursor_colour, 1);
  EXPECT_EQ(program_state().line_colour, 3);
  // The two characters are judged separately: 5 is kept and only the line colour falls back to 3.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("A.SLG", "5+")).ok);
  EXPECT_EQ(program_state().cursor_colour, 5);
  EXPECT_EQ(program_state().line_colour, 3);
}

TEST(LoadGame, SlideNameIsTrimmedAndUpperCased) {
  auto dir = vt::temp_dir("game_slide_name");
  vt::InProcess pc("", "10:00:00", dir);
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("  a.SLG", "1")).ok);
  EXPECT_EQ(game_content().slide_name, pc::Text("A.SLG"));
  // This name takes all 12 characters of the answer field, the longest a game file can store.
  ASSERT_TRUE(write_and_load(pc, dir, slide_game("longname.SLG", "1")).ok);
  EXPECT_EQ(game_content().slide_name, pc::Text("LONGNAME.SLG"));
}

TEST(LoadGame, VowelRecordsNamedByTheList) {
  auto dir = vt::temp_dir("game_vowels");
  FixtureGame g = filled(25);
  g.vowel_list = "IJa";
  g.vowels = {{"q1", "a1"}, {"q2", "a2"}, {"q25", "a25"}};
  vt::InProcess pc("", "10:00:00", dir);
  ASSERT_TRUE(write_and_load(pc, dir, g).ok);
  const auto& c = game_content();
  EXPECT_TRUE(c.has_vowel_codes);
  EXPECT_EQ(c.question_vowels[0], pc::Text("q1"));
  EXPECT_EQ(c.answer_vowels[0], pc::Text("a1"));
  EXPECT_EQ(c.question_vowels[1], pc::Text("q2"));
  EXPECT_EQ(c.answer_vowels[24], pc::Text("a25"));
  for (int k = 3; k <= 24; ++k)
    EXPECT_TRUE(c.question_vowels[static_cast<std::size_t>(k - 1)].empty());
}

TEST(LoadGame, VowelListSkipsPairsOutsideTheGameAndTakesTheLaterOfTwo) {
  auto dir = vt::temp_dir("game_vowels_skip");
  FixtureGame g = filled(25);
  g.vowel_list = "HKbK";  // pair 0, pair 3, pair 26, pair 3 again
  // A pair outside 1 to 25 still uses up its record. If it did not, "zero" would go to pair 3, and
  // the records after it would be matched with the wrong pairs.
  g.vowels = {{"zero", "z"}, {"first", "f"}, {"over", "o"}, {"second", "s"}};
  vt::InProcess pc("", "10:00:00", dir);
  ASSERT_TRUE(write_and_load(pc, dir, g).ok);
  const auto& c = game_content();
  EXPECT_EQ(c.question_vowels[2], pc::Text("second"));
  EXPECT_EQ(c.answer_vowels[2], pc::Text("s"));
  for (int k = 1; k <= 25; ++k) {
    if (k == 3) continue;
    EXPECT_TRUE(c.question_vowels[static_cast<std::size_t>(k - 1)].empty()) << k;
    EXPECT_TRUE(c.answer_vowels[static_cast<std::size_t>(k - 1)].empty()) << k;
  }
}

TEST(LoadGame, TwentySixRecordsWithAnEmptyListHaveVowelCodesButNone) {
  auto dir = vt::temp_dir("game_vowels_empty");
  FixtureGame g = filled(25);
  g.vowel_list = "";
  vt::InProcess pc("", "10:00:00", dir);
  ASSERT_TRUE(write_and_load(pc, dir, g).ok);
  EXPECT_TRUE(game_content().has_vowel_codes);
  for (const auto& v : game_content().question_vowels) EXPECT_TRUE(v.empty());
}

TEST(LoadGame, EveryGameStartsFromEmptyVowelCodes) {
  auto dir = vt::temp_dir("game_vowels_refill");
  FixtureGame with = filled(25);
  with.with_vowel_records = true;
  with.vowels.resize(25);
  // Index 4 is pair 5, the one that must be empty again after the next load.
  with.vowels[4] = {"codes", "c"};
  vt::InProcess pc("", "10:00:00", dir);
  ASSERT_TRUE(write_and_load(pc, dir, with).ok);
  EXPECT_EQ(game_content().question_vowels[4], pc::Text("codes"));
  // This file has no vowel records that could overwrite the old ones, so load_game has to clear
  // them itself.
  ASSERT_TRUE(write_and_load(pc, dir, filled(25)).ok);
  EXPECT_FALSE(game_content().has_vowel_codes);
  EXPECT_TRUE(game_content().question_vowels[4].empty());
}

// --- files that cannot be played as stored -------------------------------------

std::string screen(vt::InProcess& pc) {
  std::string all;
  for (int row = 1; row <= 25; ++row) all += pc.row(row) + "\n";
  return all;
}

TEST(LoadGameFailure, FileShorterThanTwentyFiveRecordsIsReported) {
  auto dir = vt::temp_dir("game_short");
  vt::write_game_file(game_path(dir), filled(25));
  // The 25th record is begun but not whole, which counts as missing.
  std::filesystem::resize_file(game_path(dir), 24 * library::kGameRecordBytes + 10);
  vt::InProcess pc("", "10:00:00", dir);
  // No game gives size 0, so finding it unchanged shows that the failed load did not set a size.
  program_state().board_size = 0;
  Loaded r = load(pc);
  EXPECT_EQ(r.open_error, 0);
  EXPECT_EQ(r.status, 3) << "the read error waits in its message box";
  EXPECT_NE(screen(pc).find("ןוטילקתמ האירק תויעב"), std::string::npos) << screen(pc);
  EXPECT_EQ(program_state().board_size, 0);
}

TEST(LoadGameFailure, ShortFileGivesOkFalseAndIsClosed) {
  auto dir = vt::temp_dir("game_short_ok");
  vt::write_game_file(game_path(dir), filled(25));
  std::filesystem::resize_file(game_path(dir), 3 * library::kGameRecordBytes);
  // Enter answers the message box, so load_game can return and its result and closing can be
  // checked.
  vt::InProcess pc("Enter", "10:00:00", dir);
  Loaded r = load(pc);
  EXPECT_EQ(r.status, -1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(pc.machine().files.empty());
}

TEST(LoadGameFailure, VowelListLongerThanItsRecordsIsReportedAndChangesNoColours) {
  auto dir = vt::temp_dir("game_vowels_short");
  FixtureGame g = slide_game("A.SLG", "20");
  g.vowel_list = "IJK";
  g.vowels = {{"one", "1"}};  // two records missing
  vt::InProcess pc("Enter", "10:00:00", dir);
  program_state().cursor_colour = 1;
  program_state().line_colour = 3;
  program_state().fill_colour = 2;
  program_state().board_size = 0;
  vt::write_game_file(game_path(dir), g);
  Loaded r = load(pc);
  EXPECT_EQ(r.status, -1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(pc.machine().files.empty());
  EXPECT_EQ(program_state().cursor_colour, 1);
  EXPECT_EQ(program_state().line_colour, 3);
  EXPECT_EQ(program_state().fill_colour, 2);
  EXPECT_EQ(program_state().board_size, 0);
}

TEST(LoadGameFailure, RandomFilesAreReadWholeOrRefusedNeverPastTheirEnd) {
  // Run under the sanitizers this also catches any read outside a buffer.
  // Whether a file can be played follows from its size and vowel list alone:
  // 25 whole records, and the records its list announces.
  auto dir = vt::temp_dir("game_random");
  std::mt19937 rng(2024);
  for (int round = 0; round < 200; ++round) {
    // Gives 0 to 39 whole records and up to 53 bytes of an unfinished one.
    const std::size_t records = rng() % 40;
    std::vector<std::uint8_t> bytes(records * library::kGameRecordBytes + rng() % 54);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    // A random length byte mostly asks for more records than the file has. Every third round it is
    // set to 0 to 7, so that games with vowel codes also get loaded.
    if (round % 3 == 0 && bytes.size() > 25 * library::kGameRecordBytes)
      bytes[25 * library::kGameRecordBytes] = static_cast<std::uint8_t>(rng() % 8);
    std::ofstream(game_path(dir), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    const std::size_t whole = bytes.size() / library::kGameRecordBytes;
    // An unfinished 26th record does not matter: with exactly 25 whole records the game is played
    // as one without a vowel list.
    bool playable = whole >= 25;
    if (whole > 25) {
      // The list is stored as a question, so a larger length counts as 40. A length of 5 needs 31
      // whole records; one of 200 needs 66, more than any file here has.
      const std::size_t listed = std::min<std::size_t>(bytes[25 * library::kGameRecordBytes], 40);
      playable = whole >= 26 + listed;
    }
    vt::InProcess pc("Enter", "10:00:00", dir);
    program_state().board_size = 0;
    Loaded r = load(pc);
    // Enter answers the report on a refused file, so both outcomes reach the end and only ok tells
    // them apart.
    ASSERT_EQ(r.status, -1) << round;
    EXPECT_EQ(r.ok, playable) << round << ": " << bytes.size() << " bytes";
    EXPECT_EQ(pc.beeps(), 0u);
    EXPECT_TRUE(pc.machine().files.empty()) << round;
    if (playable) {
      EXPECT_TRUE(program_state().board_size >= 3 && program_state().board_size <= 5);
      // The whole 26th record decides this, whatever its list names.
      EXPECT_EQ(game_content().has_vowel_codes, whole > 25) << round;
      // The stored length bytes are random up to 255, so these limits hold only because decoding
      // cuts them.
      for (const auto& q : game_content().questions) EXPECT_LE(q.length(), 40);
      for (const auto& a : game_content().answers) EXPECT_LE(a.length(), 12);
      EXPECT_LE(game_content().slide_name.length(), 12);
    } else {
      EXPECT_EQ(program_state().board_size, 0) << round;
    }
  }
}

TEST(OpenGameFile, MissingFileGivesItsErrorNumber) {
  auto dir = vt::temp_dir("game_missing");
  vt::InProcess pc("", "10:00:00", dir);
  Loaded r = load(pc);
  // 2 is the DOS error number for a file that was not found.
  EXPECT_EQ(r.open_error, 2);
  EXPECT_TRUE(pc.machine().files.empty());
  EXPECT_EQ(pc.machine().file_mode, 0x20) << "opened read-only, others denied write";
}

}  // namespace
