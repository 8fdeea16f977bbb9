// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make cards: the printed cards hold the pool the player deals, each
// card arranged differently, the caller's sheet every question with its
// answer; the PDF's text comes back (through poppler) in logical order with
// the vowel points, the picture game's squares show the slide's tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hebrew_text.h"
#include "stored_library.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// Answers of the 5 x 5 game: one word each, with points, and a number.
const std::vector<std::string> kAnswers = {
    "כֶּלֶב",  "חָתוּל", "סוּס",   "פִּיל",  "דָּג",    "צָב",  "דֹּב",   "קוֹף",    "אַרְיֵה",
    "זְאֵב",  "שוּעָל", "גָּמָל",   "פָּרָה",  "כִּבְשָה",  "עֵז",  "חֲמוֹר", "תַּרְנְגוֹל", "בַּרְוָז",
    "יוֹנָה", "נְמָלָה", "דְּבוֹרָה", "פַּרְפַּר", "צְפַרְדֵּעַ", "נָחָש", "120"};

// 25 different words keep the questions of a game apart. The sheet test looks for a question
// anywhere in a line, so no question may be the beginning of another.
const std::vector<std::string> kQuestionWords = {
    "אֶחָד", "שְנַיִם", "שָלוֹש", "אַרְבַּע", "חָמֵש", "שֵש",  "שֶבַע", "שְמוֹנֶה", "תֵּשַע", "עֶשֶר", "אָדֹם",  "כָּחֹל", "יָרֹק",
    "צָהֹב", "לָבָן",  "שָחֹר",  "סָגֹל",  "כָּתֹם", "וָרֹד", "חוּם", "אָפֹר",   "זָהָב", "כֶּסֶף", "גָּדוֹל", "קָטָן"};

// Nothing is escaped, so the text must hold no quotation mark or backslash.
std::string toml_string(const std::string& s) {
  return "\"" + s + "\"";
}

// Writes the three games the tests share: 25 different answers for a 5 x 5 board, nine nearly
// equal answers for counting arrangements, and nine picture squares.
std::string library_toml() {
  std::string t = "[[game]]\nnumber = 1\nname = \"חיות הבית\"\nposition = 1\npairs = [\n";
  for (std::size_t i = 0; i < kAnswers.size(); ++i)
    t += "[" + toml_string("מַה זֶּה " + kQuestionWords[i]) + ", " + toml_string(kAnswers[i]) + "],\n";
  // Game 2: eight answers alike and one other, so only nine cards differ.
  t += "]\n\n[[game]]\nnumber = 2\nname = \"כמעט שווים\"\nposition = 2\npairs = [\n";
  // The odd answer stands at index 4. Since only its place can vary on a full card of nine
  // squares, there are exactly nine different cards.
  for (int i = 0; i < 9; ++i)
    t += "[" + toml_string("שְאֵלָה " + kQuestionWords[i]) + ", " +
         toml_string(i == 4 ? "אַחֵר" : "שָוֶה") + "],\n";
  t += "]\n\n[[game]]\nnumber = 3\nname = \"תמונות\"\nposition = 3\nquestions = [";
  // The comma left after the last question is allowed in a TOML array.
  for (int i = 0; i < 9; ++i) t += toml_string("תְּמוּנָה " + kQuestionWords[i]) + ", ";
  t += "]\n\n[game.slide]\npicture = \"tiles.png\"\nname = \"TILES.SLG\"\n";
  return t;
}

// The slide's colours (palette 1, bright, on blue) and the nine tiles: each
// tile a blue frame round three upright bands, its left band's colour before
// its right band's in kBands, so no tile is the mirror image of another.
constexpr std::uint32_t kBlue = 0x0000AA;
// TileBands holds indices into this array, so its order decides which tile is which.
constexpr std::uint32_t kBands[3] = {0x55FFFF, 0xFF55FF, 0xFFFFFF};
struct TileBands {
  int left, middle, right;
  // An order is needed because whole cards are kept in a std::set of vectors of tiles. The
  // equality below serves is_permutation.
  friend bool operator<(const TileBands& a, const TileBands& b) {
    return std::tie(a.left, a.middle, a.right) < std::tie(b.left, b.middle, b.right);
  }
  friend bool operator==(const TileBands&, const TileBands&) = default;
};
// t must be 0 to 8. t / 3 picks the two outer bands and t % 3 the middle one, so no two tiles
// agree: tile 5 gives left 0, middle 2, right 2. The left index is always the smaller.
TileBands tile_bands(int t) {
  static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  return {pairs[t / 3][0], t % 3, pairs[t / 3][1]};
}

vt::Picture slide_picture() {
  // Blue is also the ground of the tile places from 9 on, which no question uses.
  vt::Picture p{320, 180, std::vector<std::uint32_t>(320 * 180, kBlue)};
  for (int t = 0; t < 9; ++t) {
    const TileBands b = tile_bands(t);
    for (int y = 4; y < 32; ++y)
      for (int x = 4; x < 60; ++x) {
        // Inside the blue margin of 4 pixels the bands cover x 4 to 22, 23 to 41 and 42 to 59.
        // They are wide enough for a sample near the middle of each to miss the edges.
        const int band = x < 23 ? b.left : x < 42 ? b.middle : b.right;
        p.at(64 * (t % 5) + x, 36 * (t / 5) + y) = kBands[band];
      }
  }
  return p;
}

// The built library together with its source folder, which is kept because one test prints from
// both and compares.
struct Library {
  fs::path dir, src;
  Library() {
    src = vt::temp_dir("cards-src");
    vt::write_text(src / "games.toml", library_toml());
    vt::write_picture(src / "tiles.png", slide_picture());
    dir = vt::temp_dir("cards-lib");
    const auto r = vt::run_make({"build", (src / "games.toml").string(), "-o", dir.string()});
    // A fatal ASSERT cannot be used in a constructor, so a failed build is only recorded here, and
    // the tests that use the library fail after it.
    if (r.status != 0) ADD_FAILURE() << r.all();
  }
};

const Library& library() {
  // Built at the first call and then shared by all tests of the run. No test may change these
  // folders; one that needs a damaged library works on a copy.
  static const Library lib;
  return lib;
}

// What the player shows of game n's pairs (the tool's one conversion).
std::vector<std::string> shown_texts(int game, bool answers) {
  const auto g = tools::decode_stored_game(
      vt::read_bytes(library().dir / ("ZUdud" + std::to_string(game) + ".dat")));
  std::vector<std::string> out;
  // Gives 25 texts whatever the size of the game. For a game of nine pairs the caller has to take
  // the first nine.
  for (std::size_t k = 0; k < 25; ++k)
    out.push_back(answers ? tools::logical_text(g.answers[k], g.answer_vowels[k])
                          : tools::logical_text(g.questions[k], g.question_vowels[k]));
  return out;
}

// The text of one page, as poppler extracts it, without its direction marks.
// With layout, each line of the page is a line of the text.
std::string page_text(const fs::path& pdf, int page, bool layout = false) {
  // The first and the last page are the same, so only one page is extracted. The lone dash at the
  // end sends the text to standard output.
  std::vector<std::string> args = {
      "pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-enc", "UTF-8"};
  if (layout) args.push_back("-layout");
  args.push_back(pdf.string());
  args.push_back("-");
  const auto r = vt::run_program(args);
  // This function returns a value, so a fatal ASSERT could not be used. The test goes on with
  // whatever text came out.
  EXPECT_EQ(r.status, 0) << r.err;
  std::string s;
  // The marks would stick to the words next to them, and a word with a mark on it is not equal to
  // the pool's word. Bytes of any other character are passed on one at a time.
  for (std::size_t i = 0; i < r.out.size(); ++i) {
    // U+200E, U+200F, U+202A..U+202E: E2 80 8E/8F/AA..AE.
    if (i + 2 < r.out.size() && static_cast<unsigned char>(r.out[i]) == 0xE2 &&
        static_cast<unsigned char>(r.out[i + 1]) == 0x80) {
      const auto c = static_cast<unsigned char>(r.out[i + 2]);
      if (c == 0x8E || c == 0x8F || (c >= 0xAA && c <= 0xAE)) {
        // Together with the loop's own step this passes over all three bytes of the mark.
        i += 2;
        continue;
      }
    }
    s += r.out[i];
  }
  return s;
}

// Splits at white space only, so a Hebrew word stays whole with its points, and a full stop stays
// attached to its number.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

int page_count(const fs::path& pdf) {
  const auto r = vt::run_program({"pdfinfo", pdf.string()});
  const auto at = r.out.find("Pages:");
  // The number is read from behind the six characters of "Pages:", and stoi skips the blanks
  // before it. If pdfinfo printed no such line the result is -1, which no expected count equals.
  return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 6));
}

// The words of a page that are answers of the pool, in reading order.
std::vector<std::string> pool_words(const std::string& text, const std::set<std::string>& pool) {
  // Repeats and order are kept, so the result serves both as the count of filled squares and as
  // the arrangement of the card. A word counts only when it equals an answer entirely, so titles
  // used in these tests must not contain one.
  std::vector<std::string> out;
  for (const auto& w : words(text))
    if (pool.count(w) != 0) out.push_back(w);
  return out;
}

TEST(ToolsCards, EachCardHoldsTheDealtPoolArrangedDifferently) {
  const auto answers = shown_texts(1, true);
  const auto questions = shown_texts(1, false);
  const std::set<std::string> pool(answers.begin(), answers.end());
  // All the answers must differ, or comparing sets below could not show that each of them is on
  // the card.
  ASSERT_EQ(pool.size(), 25u);
  // The conversion gives the words back as written, points and all.
  EXPECT_EQ(answers[0], kAnswers[0]);
  // The number is stored reversed and has to be turned back for print.
  EXPECT_EQ(answers[24], "120");

  const fs::path pdf = vt::temp_dir("cards-pdf") / "cards.pdf";
  const auto r = vt::run_make(
      {"cards", library().dir.string(), "1", "-o", pdf.string(), "--cards", "6", "--seed", "11"});
  ASSERT_EQ(r.status, 0) << r.all();
  // One page for each of the six cards and one for the caller's sheet.
  ASSERT_EQ(page_count(pdf), 7);
  std::set<std::vector<std::string>> arrangements;
  for (int page = 1; page <= 6; ++page) {
    const std::string text = page_text(pdf, page);
    EXPECT_NE(text.find("חיות הבית"), std::string::npos) << text;
    const auto squares = pool_words(text, pool);
    // Count and set together mean each answer once: 25 words that cover 25 different answers leave
    // no room for a repeat.
    EXPECT_EQ(squares.size(), 25u) << text;
    EXPECT_EQ(std::set<std::string>(squares.begin(), squares.end()), pool) << text;
    arrangements.insert(squares);
  }
  EXPECT_EQ(arrangements.size(), 6u);

  // The caller's sheet: every question numbered, beside its answer, and the seed.
  const std::string sheet = page_text(pdf, 7, true);
  // The seed is printed in the form of the option, ready to be typed again for the same set.
  EXPECT_NE(sheet.find("--seed 11"), std::string::npos) << sheet;
  std::istringstream lines(sheet);
  std::map<std::string, std::string> answer_of;  // question -> the answer on its line
  std::set<int> numbers;
  for (std::string line; std::getline(lines, line);) {
    // Lines are recognised by their question, so headings and other lines add nothing to the map
    // or the numbers.
    for (std::size_t k = 0; k < 25; ++k) {
      if (line.find(questions[k]) == std::string::npos) continue;
      for (const auto& w : pool_words(line, pool)) answer_of[questions[k]] = w;
      for (auto w : words(line)) {
        // The full stop may stand on either side of a number in the extracted right-to-left line,
        // so dots are removed wherever they are.
        w.erase(std::remove(w.begin(), w.end(), '.'), w.end());
        // 120 is an answer and would otherwise be counted as a row number.
        if (!w.empty() && std::all_of(w.begin(), w.end(), ::isdigit) && w != "120")
          numbers.insert(std::stoi(w));
      }
    }
  }
  // A question that was not found gets an empty string from the map here, which differs from its
  // answer and is reported with its index.
  for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(answer_of[questions[k]], answers[k]) << k;
  // 25 different numbers whose lowest is 1 and highest 25 can only be 1 to 25 without a gap.
  ASSERT_EQ(numbers.size(), 25u);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 25);
}

TEST(ToolsCards, SmallerCardsDrawFromThePoolAndLeaveTheCentreFree) {
  const auto answers = shown_texts(1, true);
  const std::set<std::string> pool(answers.begin(), answers.end());
  const fs::path pdf = vt::temp_dir("cards-small") / "small.pdf";
  // The game is chosen here by its row in the list, @1, not by its number.
  const auto r = vt::run_make({"cards", library().dir.string(), "@1", "-o", pdf.string(), "--cards",
                               "10", "--size", "3", "--free-centre", "--per-page", "4", "--paper",
                               "letter", "--seed", "5"});
  ASSERT_EQ(r.status, 0) << r.all();
  ASSERT_EQ(page_count(pdf), 4);  // 4 + 4 + 2 cards, the sheet
  const auto info = vt::run_program({"pdfinfo", pdf.string()});
  // Letter paper in points of 1/72 inch: 8.5 x 72 = 612 and 11 x 72 = 792.
  EXPECT_NE(info.out.find("612 x 792"), std::string::npos) << info.out;
  std::set<std::string> seen;
  for (int page = 1; page <= 3; ++page) {
    const auto squares = pool_words(page_text(pdf, page), pool);
    // A 3 x 3 card with a free centre shows eight answers, so four cards give 32 words and the two
    // on the third page 16.
    EXPECT_EQ(squares.size(), (page < 3 ? 4u : 2u) * 8u) << page;
    seen.insert(squares.begin(), squares.end());
  }
  EXPECT_GT(seen.size(), 8u);  // the cards do not all take the same eight
  // The sheet still calls the whole pool.
  const auto called = pool_words(page_text(pdf, 4), pool);
  EXPECT_EQ(std::set<std::string>(called.begin(), called.end()), pool);
}

// A game of 10 pairs plays on a 4 x 4 board with 6 empty squares; its cards
// are 3 x 3, the largest its pairs fill, and the sheet calls the 10 pairs.
TEST(ToolsCards, CardsOfAGameThatDoesNotFillItsBoardHaveNoEmptySquares) {
  // Ten different single words, since pool_words could not recognise an answer of two words.
  const std::vector<std::string> animals = {"אריה", "דוב", "זאב", "חתול", "כלב",
                                            "נמר",  "סוס", "פיל", "קוף",  "שועל"};
  const fs::path dir = vt::temp_dir("cards-ten");
  std::string rows;
  for (std::size_t k = 0; k < animals.size(); ++k)
    rows += "שאלה " + std::to_string(k + 1) + "," + animals[k] + "\n";
  const fs::path csv = dir / "חיות.csv";
  vt::write_text(csv, rows);
  const std::set<std::string> pool(animals.begin(), animals.end());

  const fs::path pdf = dir / "cards.pdf";
  // The tool takes the CSV file itself in place of a library folder, and its only game is number
  // 1.
  const auto r = vt::run_make({"cards", csv.string(), "1", "-o", pdf.string(), "--cards", "3"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("10 pairs with a question fill a card of 3 x 3; the player's 4 x 4 board "
                       "has 6 empty squares"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("3 cards of 3 x 3"), std::string::npos) << r.out;
  ASSERT_EQ(page_count(pdf), 4);
  for (int page = 1; page <= 3; ++page) {
    const auto squares = pool_words(page_text(pdf, page), pool);
    EXPECT_EQ(squares.size(), 9u) << page;
    // Nine different answers in nine squares: no pair is used twice to fill a card.
    EXPECT_EQ(std::set<std::string>(squares.begin(), squares.end()).size(), 9u) << page;
  }
  // The sheet: the 10 pairs, numbered 1 to 10, no empty rows.
  const std::string sheet = page_text(pdf, 4, true);
  const auto called = pool_words(sheet, pool);
  EXPECT_EQ(std::set<std::string>(called.begin(), called.end()), pool) << sheet;
  // In the extracted line the full stop comes before the digits. The dot also keeps the 10 of a
  // question's own text from being taken for the row number.
  EXPECT_NE(sheet.find(".10"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find(".11"), std::string::npos) << sheet;

  // A 4 x 4 card needs 16 answers and only 10 exist. Status 2 marks a request that cannot be met.
  const auto bigger = vt::run_make({"cards", csv.string(), "1", "-o", pdf.string(), "--size", "4"});
  EXPECT_EQ(bigger.status, 2) << bigger.all();
  EXPECT_NE(bigger.err.find("10 pairs with a question fill a card of 3 x 3 at most"),
            std::string::npos)
      << bigger.err;
  // The tool says what the pupil will see, and what fills a board.
  const auto built = vt::run_make({"build", csv.string(), "-o", (dir / "lib").string()});
  // The build remarks on the 16 - 10 = 6 empty squares in its messages; the cards avoid them by
  // taking the smaller size.
  EXPECT_NE(built.err.find("has 10 pairs: the 4 x 4 board will have 6 empty squares; 9 pairs fill "
                           "a 3 x 3, 16 a 4 x 4"),
            std::string::npos)
      << built.err;
}

TEST(ToolsCards, AsManyCardsAsDifferMakeEveryArrangementOnce) {
  // Nine squares, eight alike: a card is where the other answer lies.
  const auto answers = shown_texts(2, true);
  // Only the nine pairs of the game are taken, as the unused places that follow would put an empty
  // text into the pool.
  const std::set<std::string> pool(answers.begin(), answers.begin() + 9);
  ASSERT_EQ(pool.size(), 2u);
  const fs::path pdf = vt::temp_dir("cards-all") / "all.pdf";
  const auto r = vt::run_make(
      {"cards", library().dir.string(), "2", "-o", pdf.string(), "--cards", "9", "--seed", "2"});
  ASSERT_EQ(r.status, 0) << r.all();
  std::set<std::vector<std::string>> arrangements;
  for (int page = 1; page <= 9; ++page) {
    // The list of words differs from card to card only in where the odd answer stands.
    const auto squares = pool_words(page_text(pdf, page), pool);
    EXPECT_EQ(squares.size(), 9u);
    arrangements.insert(squares);
  }
  // Nine cards were asked for and nine exist, so each arrangement must have been used, and none
  // twice.
  EXPECT_EQ(arrangements.size(), 9u);
}

TEST(ToolsCards, TheSameSeedMakesTheSameSet) {
  const fs::path dir = vt::temp_dir("cards-seed");
  // Prints four cards and the sheet, choosing the game by its name, and returns the text of all
  // five pages. The form feed keeps text from moving between pages unnoticed.
  auto make = [&](const std::string& name, const std::string& seed) {
    const auto r = vt::run_make({"cards", library().dir.string(), "חיות הבית", "-o",
                                 (dir / name).string(), "--cards", "4", "--seed", seed});
    EXPECT_EQ(r.status, 0) << r.all();
    std::string all;
    for (int page = 1; page <= 5; ++page) all += page_text(dir / name, page) + "\f";
    return all;
  };
  const std::string a = make("a.pdf", "99"), b = make("b.pdf", "99"), c = make("c.pdf", "100");
  // The extracted text is compared, not the bytes of the files.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ToolsCards, ASourcePrintsAsTheLibraryBuiltFromIt) {
  const fs::path dir = vt::temp_dir("cards-source");
  for (const char* game : {"1", "3"}) {
    // Index 0 holds what came from the built library, index 1 what came from the source. Each gets
    // the text of three pages and one picture.
    std::vector<std::string> pages[2];
    const fs::path from[2] = {library().dir, library().src / "games.toml"};
    for (int i = 0; i < 2; ++i) {
      const fs::path pdf = dir / (std::string(game) + "-" + std::to_string(i) + ".pdf");
      const auto r = vt::run_make(
          {"cards", from[i].string(), game, "-o", pdf.string(), "--cards", "2", "--seed", "8"});
      ASSERT_EQ(r.status, 0) << r.all();
      for (int page = 1; page <= 3; ++page) pages[i].push_back(page_text(pdf, page));
      // Text alone would not show a difference between the tiles of game 3, so the first page is
      // also drawn. With -singlefile no page number is added to the name, so the result is p.png
      // each time and has to be read before the next run replaces it.
      const auto ppm = vt::run_program({"pdftoppm", "-r", "30", "-png", "-f", "1", "-l", "1",
                                        "-singlefile", pdf.string(), (dir / "p").string()});
      ASSERT_EQ(ppm.status, 0) << ppm.err;
      const auto png = vt::read_bytes(dir / "p.png");
      // Both pictures come from the same program with the same settings, so their bytes can be
      // compared directly.
      pages[i].push_back(std::string(png.begin(), png.end()));
    }
    EXPECT_EQ(pages[0], pages[1]) << "game " << game;
  }
}

// Colour of the page picture at (x, y).
std::uint32_t at(const vt::Picture& p, double x, double y) {
  // The position is cut down to whole pixels and must lie inside the picture.
  return p.at(static_cast<int>(x), static_cast<int>(y));
}

TEST(ToolsCards, PictureSquaresShowTheSlidesTiles) {
  const fs::path dir = vt::temp_dir("cards-picture");
  const auto r = vt::run_make({"cards", library().dir.string(), "3", "-o", (dir / "p.pdf").string(),
                               "--cards", "2", "--seed", "3"});
  ASSERT_EQ(r.status, 0) << r.all();
  // No answer field is printed: they hold the slide's name and colours.
  EXPECT_EQ(page_text(dir / "p.pdf", 1).find("SLG"), std::string::npos);
  EXPECT_EQ(page_text(dir / "p.pdf", 3).find("SLG"), std::string::npos);

  std::set<std::vector<TileBands>> cards;
  for (int page = 1; page <= 2; ++page) {
    const auto ppm = vt::run_program({"pdftoppm", "-r", "50", "-png", "-f", std::to_string(page),
                                      "-l", std::to_string(page), "-singlefile",
                                      (dir / "p.pdf").string(), (dir / "page").string()});
    ASSERT_EQ(ppm.status, 0) << ppm.err;
    const vt::Picture p = vt::read_picture(dir / "page.png");
    // The squares' extent: where the slide's blue is.
    int x0 = p.width, x1 = -1, y0 = p.height, y1 = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) == kBlue) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GT(x1, x0);
    // The outer tiles have blue edges, so the blue area reaches as far as the grid and a third of
    // it is one cell.
    const double cell_w = (x1 - x0 + 1) / 3.0, cell_h = (y1 - y0 + 1) / 3.0;
    std::vector<TileBands> shown;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        const double cx = x0 + (col + 0.5) * cell_w, cy = y0 + (row + 0.5) * cell_h;
        // Looks up the colour at a distance from the centre given as a part of the cell's width.
        // On the slide, 0.27 of 64 is about 17 pixels, so from the centre at 32 the samples fall
        // at about 15 and 49, inside the left and the right band.
        auto band = [&](double dx) {
          const std::uint32_t c = at(p, cx + dx * cell_w, cy);
          for (int b = 0; b < 3; ++b)
            if (c == kBands[b]) return b;
          // The match is exact, so a blended or altered colour is reported with its square. The -1
          // that follows equals no band and makes the comparison of tiles fail too.
          ADD_FAILURE() << "square " << row << "," << col << ": colour " << std::hex << c;
          return -1;
        };
        shown.push_back({band(-0.27), band(0), band(0.27)});
      }
    std::vector<TileBands> all;
    for (int t = 0; t < 9; ++t) all.push_back(tile_bands(t));
    // Every tile must appear once, in any order. A mirrored tile would have its higher band index
    // on the left and match none of the nine.
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), all.begin(), all.end()));
    cards.insert(shown);
  }
  EXPECT_EQ(cards.size(), 2u);
}

TEST(ToolsCards, PicturesFolderHoldsACardEachAndTheSheet) {
  // The class folder does not exist yet. A name without .pdf makes the tool write a folder of
  // pictures, one for each card and one for the sheet.
  const fs::path out = vt::temp_dir("cards-png") / "class";
  const auto r = vt::run_make(
      {"cards", library().dir.string(), "3", "-o", out.string(), "--cards", "3", "--free-centre"});
  ASSERT_EQ(r.status, 0) << r.all();
  const auto files = vt::read_folder(out);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  // The names are compared in order, so this relies on read_folder giving them sorted.
  EXPECT_EQ(names,
            (std::vector<std::string>{"card-01.png", "card-02.png", "card-03.png", "sheet.png"}));
  const vt::Picture card = vt::read_picture(out / "card-01.png");
  int blue = 0;
  // Each comparison adds 1 or 0, which makes the sum the number of pixels in exactly the slide's
  // blue.
  for (auto c : card.rgb) blue += c == kBlue;
  EXPECT_GT(blue, 1000);  // the tiles, in the slide's colours

  // A smaller set into the same folder replaces the whole earlier set: no
  // card of the old one is left to be printed with the new. A folder that
  // holds anything else is not the cards' (tools_output_paths_test).
  const auto again = vt::run_make(
      {"cards", library().dir.string(), "3", "-o", out.string(), "--cards", "2", "--free-centre"});
  ASSERT_EQ(again.status, 0) << again.all();
  // The list still holds the names of the first run and must be emptied before it is filled again.
  names.clear();
  for (const auto& [name, bytes] : vt::read_folder(out)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"card-01.png", "card-02.png", "sheet.png"}));
}

// A request the tool must refuse, with the exit status and a part of the message expected.
struct BadCase {
  const char* what;
  std::vector<std::string> args;  // after LIBRARY
  // 2 when the request itself cannot be met, 1 when the game, the row or a file it needs is
  // missing or faulty.
  int status;
  const char* message;
};

TEST(ToolsCards, BadRequestsWriteNothing) {
  const fs::path lib = library().dir;
  fs::path damaged = vt::temp_dir("cards-damaged");
  // The damage is done to a copy, because the other tests go on using the shared library.
  vt::copy_folder(lib, damaged);
  auto game1 = vt::read_bytes(damaged / "ZUdud1.dat");
  // 100 bytes are one record of 54 and a part of the next, far short of the 25 a game file needs.
  game1.resize(100);
  vt::write_bytes(damaged / "ZUdud1.dat", game1);
  // Game 3 still names this slide, so its cards have no tiles to show.
  fs::remove(damaged / "TILES.SLG");

  const fs::path faulty = vt::temp_dir("cards-faulty") / "games.toml";
  // The answer has 27 characters where 12 are allowed, so the source fails when it is read, before
  // any card is arranged.
  vt::write_text(faulty,
                 "[[game]]\nnumber = 1\nname = \"שגוי\"\nposition = 1\n"
                 "pairs = [[\"שאלה\", \"תשובה ארוכה מדי בשביל משבצת\"]]\n");

  // With the free centre, game 2 still has nine cards: eight squares are drawn from nine answers,
  // so the odd one lies in one of eight places or is left out. That is 8 + 1 = 9, and ten are
  // refused as on the full card.
  const std::vector<std::pair<fs::path, BadCase>> cases = {
      {lib, {"size larger than the board", {"2", "--size", "4"}, 2, "3 x 3"}},
      {lib, {"no cards", {"1", "--cards", "0"}, 2, "--cards 0"}},
      {lib, {"more cards than arrangements", {"2", "--cards", "10"}, 2, "only 9 different"}},
      {lib,
       {"more cards than arrangements, free centre",
        {"2", "--cards", "10", "--free-centre"},
        2,
        "only 9 different"}},
      {lib, {"free centre on an even board", {"1", "--size", "4", "--free-centre"}, 2, "odd"}},
      {lib, {"a seed below 0", {"1", "--seed", "-1"}, 2, "--seed"}},
      {lib, {"no such game", {"7"}, 1, "7"}},
      {lib, {"no such row", {"@9"}, 1, "@9"}},
      {damaged, {"damaged game file", {"1"}, 1, "ZUdud1.dat"}},
      {damaged, {"missing slide", {"3"}, 1, "TILES.SLG"}},
      {faulty, {"a source with a fault", {"1"}, 1, "games.toml"}},
  };
  for (const auto& [dir, c] : cases) {
    // Each request is tried for a PDF and for a folder of pictures, since the two kinds of output
    // are created in different ways.
    for (const char* out : {"cards.pdf", "pictures"}) {
      const fs::path where = vt::temp_dir("cards-bad");
      std::vector<std::string> args = {"cards", dir.string()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      args.push_back("-o");
      args.push_back((where / out).string());
      const auto r = vt::run_make(args);
      EXPECT_EQ(r.status, c.status) << c.what << ": " << r.all();
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
      // Looking at the folder above the output shows that neither a partial file nor an empty
      // pictures folder was left behind.
      EXPECT_TRUE(fs::is_empty(where)) << c.what;
    }
  }
}

}  // namespace
