// SPDX-License-Identifier: GPL-3.0-or-later
// The rules the player and the tool share, tested alone: no files, no screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "library/catalogue_format.h"
#include "library/game_rules.h"

namespace {

using library::kPairs;

// Replaces just question `missing_from`, counted from 1, and fills every other one, the later ones
// included. With 0 nothing is replaced, and the text is not used.
std::array<pc::Text, kPairs> questions_with(int missing_from, const char* missing_text) {
  std::array<pc::Text, kPairs> q{};
  for (int k = 1; k <= kPairs; ++k)
    q[static_cast<std::size_t>(k - 1)] =
        pc::Text(k == missing_from ? missing_text : ("q" + std::to_string(k)).c_str());
  return q;
}

// `text` is what stands in place of the question, so that an empty string and a few blanks can be
// told apart.
struct BoardCase {
  int missing;  // the question that is missing (0: none)
  const char* text;
  int board;
};

class BoardSize : public testing::TestWithParam<BoardCase> {};

TEST_P(BoardSize, OnlyQuestionsTenAndSeventeenDecide) {
  const BoardCase& c = GetParam();
  EXPECT_EQ(library::board_size_for(questions_with(c.missing, c.text)), c.board);
}

// An empty question or a single blank counts as missing, while two blanks count as a question.
// Question 10 missing gives 3, question 17 missing gives 4, and gaps at 1, 9 or 25 leave the board
// at 5.
INSTANTIATE_TEST_SUITE_P(Cases, BoardSize,
                         testing::Values(BoardCase{0, "", 5}, BoardCase{10, "", 3},
                                         BoardCase{10, " ", 3}, BoardCase{10, "  ", 5},
                                         BoardCase{17, "", 4}, BoardCase{17, " ", 4},
                                         BoardCase{9, "", 5}, BoardCase{25, "", 5},
                                         BoardCase{1, "", 5}));

// A plain TEST can share the name BoardSize, because the cases above are registered under
// Cases/BoardSize.
TEST(BoardSize, QuestionTenWinsOverSeventeen) {
  auto q = questions_with(10, "");
  // Index 16 is question 17, so both deciding questions are missing now.
  q[16] = pc::Text("");
  EXPECT_EQ(library::board_size_for(q), 3);
}

TEST(Slide, IsAnAnswerHoldingDotSlgAnywhereAsStored) {
  EXPECT_TRUE(library::is_slide_answer(pc::Text("CAT.SLG")));
  EXPECT_TRUE(library::is_slide_answer(pc::Text("  CAT.SLG  ")));
  // No name is needed before the dot.
  EXPECT_TRUE(library::is_slide_answer(pc::Text(".SLG")));
  EXPECT_FALSE(library::is_slide_answer(pc::Text("cat.slg")));  // case counts
  EXPECT_FALSE(library::is_slide_answer(pc::Text("CAT.SL")));
  EXPECT_FALSE(library::is_slide_answer(pc::Text("")));
}

TEST(Slide, FileNameIsTrimmedUpperCaseAndAtMostTwelve) {
  EXPECT_EQ(library::slide_file_name(pc::Text("  cat.SLG ")), pc::Text("CAT.SLG"));
  // Thirteen characters are cut to twelve, which costs the final G.
  EXPECT_EQ(library::slide_file_name(pc::Text("abcdefghi.SLG")), pc::Text("ABCDEFGHI.SL"));
}

// The first character of the answer gives `cursor`, the second gives `line`.
struct ColourCase {
  const char* answer;
  int cursor, line;
};

class SlideColours : public testing::TestWithParam<ColourCase> {};

TEST_P(SlideColours, ComeFromTheDigitsOfTheLastAnswer) {
  const ColourCase& c = GetParam();
  library::SlideColours colours = library::slide_colours(pc::Text(c.answer));
  EXPECT_EQ(colours.cursor, c.cursor);
  EXPECT_EQ(colours.line, c.line);
}

// Each character falls back by itself, the first to 1 and the second to 3: "x1" gives 1 and 1. The
// answer is not trimmed, as " 0" shows: the blank takes the first place and the 0 is still the
// second digit. Whatever follows the second character is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, SlideColours,
                         testing::Values(ColourCase{"", 1, 3}, ColourCase{"2", 2, 3},
                                         ColourCase{"21", 2, 1}, ColourCase{"x1", 1, 1},
                                         ColourCase{" 0", 1, 0}, ColourCase{"-+", 1, 3},
                                         ColourCase{"97xyz", 9, 7}));

// The cursor colour comes first, the current fill second. A fill that differs from the cursor
// stays; one that equals it goes up by one, and 4 becomes 2, so 3 beside 3 gives 2.
TEST(SlideColours, FillMovesOffTheCursorColourAndWrapsToTwo) {
  EXPECT_EQ(library::fill_colour_beside(1, 2), 2);
  EXPECT_EQ(library::fill_colour_beside(2, 2), 3);
  EXPECT_EQ(library::fill_colour_beside(3, 3), 2);
  EXPECT_EQ(library::fill_colour_beside(9, 2), 2);
}

// The argument is the number of records in the file. The first 25 hold the pairs, and the next one
// holds the list of vowel codes.
TEST(VowelCodes, AFileHasThemWithRecordsPastItsPairs) {
  EXPECT_FALSE(library::has_vowel_records(25));
  EXPECT_TRUE(library::has_vowel_records(26));
}

TEST(VowelCodes, ListCharacterIOfRecordTwentyFiveNamesRecordTwentyFivePlusI) {
  // The characters lie at consecutive codes, with "I" for pair 1. "A" lies below that run, and 26
  // is one past the last pair.
  pc::Text list;
  list.push_back(library::vowel_list_char(3));
  list.push_back(library::vowel_list_char(25));
  list.push_back('A');  // names no pair
  list.push_back(library::vowel_list_char(26));
  auto records = library::vowel_records(list);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].record, 26u);
  EXPECT_EQ(records[0].pair, 3);
  EXPECT_EQ(records[1].record, 27u);
  EXPECT_EQ(records[1].pair, 25);
  // A character that names no pair gets pair 0 but still uses up its record. Dropping it from the
  // result would shift every later record by one.
  EXPECT_EQ(records[2].record, 28u);
  EXPECT_EQ(records[2].pair, 0);
  EXPECT_EQ(records[3].pair, 0);
  EXPECT_TRUE(library::vowel_records(pc::Text("")).empty());
}

TEST(ActiveList, TheLowestNumberAtAPlaceTakesItOnlyWhenInUse) {
  library::IndexRecord index{};
  // Takes the index by reference, so each call below adds one game to the same record.
  auto game = [&index](int n, int place, bool used) {
    library::set_index_position(index, n, static_cast<std::uint8_t>(place));
    library::set_index_in_use(index, n, used ? 1 : 0);
  };
  game(7, 1, true);
  game(3, 2, true);
  game(9, 2, true);   // 3 holds place 2 first
  game(4, 3, false);  // the lowest at place 3 is free: the place stays empty
  game(5, 3, true);
  game(255, 20, true);  // the last number, the last place
  game(100, 0, true);   // in use, not listed
  game(101, 21, true);  // no such place
  const library::ActiveList list = library::active_list(index);
  EXPECT_EQ(list.game_at[0], 7);
  EXPECT_EQ(list.game_at[1], 3);
  // Game 5 is in use at place 3 but does not move up: the lowest number there, 4, decides alone.
  EXPECT_EQ(list.game_at[2], 0);
  EXPECT_EQ(list.game_at[19], 255);
  // Games 7, 3 and 255 are listed. In use are those three and 9, 5, 100 and 101, seven in all,
  // which leaves four dormant. Game 4 counts in neither figure.
  EXPECT_EQ(list.listed, 3);
  EXPECT_EQ(list.in_use, 7);
  EXPECT_EQ(list.dormant(), 4);
}

TEST(ActiveList, AnEmptyIndexListsNothing) {
  const library::ActiveList list = library::active_list(library::IndexRecord{});
  EXPECT_EQ(list.listed, 0);
  EXPECT_EQ(list.in_use, 0);
  for (int g : list.game_at) EXPECT_EQ(g, 0);
}

TEST(ScreenImage, AFileFitsFromItsHeaderToOneBlock) {
  // The smallest and the largest accepted size, 10 and 65535, are each tried together with the
  // neighbour that is refused.
  EXPECT_FALSE(library::screen_image_size_fits(9));
  EXPECT_TRUE(library::screen_image_size_fits(10));
  EXPECT_TRUE(library::screen_image_size_fits(65535));
  EXPECT_FALSE(library::screen_image_size_fits(65536));
  EXPECT_FALSE(library::screen_image_size_fits(1ull << 40));
}

}  // namespace
