// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's messages as a teacher reads them: a TOML mistake in plain words
// at its line, curly quotes named, marks and letters by their names, the game
// number as written, plurals, the order of the source; in Hebrew when the
// locale is Hebrew (whether or not the machine has that locale installed),
// in English otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// vorur-make with LANG (and optionally LANGUAGE) set and the other locale
// variables unset.
vt::ToolRun make_in(const std::string& lang, const std::vector<std::string>& args,
                    const std::string& language = "") {
  // env takes its -u options first, then NAME=value pairs, then the program. LC_ALL and
  // LC_MESSAGES outrank LANG, so one left over from the tester's own shell would decide the
  // language instead of the argument.
  std::vector<std::string> argv = {"env",         "-u", "LC_ALL",   "-u",
                                   "LC_MESSAGES", "-u", "LANGUAGE", "LANG=" + lang};
  // LANGUAGE was unset above, so it reaches the tool only when a test asks for it; an empty
  // argument leaves it unset rather than set to nothing.
  if (!language.empty()) argv.push_back("LANGUAGE=" + language);
  // The first word without an equals sign is what env runs, so the assignments have to be in the
  // list before this and the tool's own arguments after it.
  argv.push_back(VORUR_MAKE_BIN);
  argv.insert(argv.end(), args.begin(), args.end());
  return vt::run_program(argv);
}

// Returns the path of the file, not of its folder; the tests take parent_path() of it to put the
// output folder "out" beside the source.
fs::path source(const std::string& name, const std::string& toml) {
  const fs::path dir = vt::temp_dir(name);
  vt::write_text(dir / "games.toml", toml);
  return dir / "games.toml";
}

std::string nine_pairs(const std::string& first) {
  std::string s = "pairs = [\n  " + first + ",\n";
  for (int i = 2; i <= 9; ++i) s += "  [\"שאלה\", \"ת" + std::to_string(i) + "\"],\n";
  return s + "]\n";
}

// One broken source and the start of what the tool says about it. The message is looked for as a
// substring, so it may stop before the tool's sentence does.
struct SyntaxCase {
  const char* what;
  std::string toml;
  const char* message;  // after "games.toml line N: "
  int line;
};

// Each source holds a mistake in a place of its own, and the message must carry the source's full
// path, the line and the plain wording in one unbroken piece.
TEST(ToolMessages, TomlMistakesInPlainWordsAtTheirLine) {
  const std::string head = "[[game]]\nnumber = 1\n";
  const SyntaxCase cases[] = {
      {"unclosed text", head + "name = \"שלום\n", "the text is not closed: a quote is missing", 3},
      {"curly quotes", head + "name = \u201Dשלום\u201C\n",
       "the line uses the curly quote \u201D: a text goes between straight quotes", 3},
      {"missing =", head + "name \"שלום\"\n", "a = is missing between the key and its value", 3},
      {"text without quotes", head + "name = שלום\n",
       "the value after = is not understood: a text goes between quotes", 3},
      {"missing comma", head + "name = \"א\"\npairs = [[\"א\", \"ב\"] [\"ג\", \"ד\"]]\n",
       "a comma is missing between two items of a list", 4},
      {"list not closed", head + "name = \"א\"\npairs = [[\"א\", \"ב\"],\n",
       "the file ends inside a list: a ] is missing", 4},
      {"key twice", head + "name = \"א\"\nname = \"ב\"\n",
       "this key was given before in the same table", 4},
      {"table header", "[[game]\nnumber = 1\n",
       "a table header such as [[game]] is not closed: a ] is missing", 1},
      {"mistyped key", head + "nmae = \"א\"\n", "unknown key \"nmae\" in a game; is it \"name\"?",
       3},
      {"number in quotes", "[[game]]\nnumber = \"7\"\nname = \"א\"\n",
       "number must be a whole number, written without quotes: number = 7", 2},
      // A game whose number is missing is named by its name, never "game 0".
      {"no number", "[[game]]\nname = \"אב\"\npairs = [[\"א\", \"ב\"]]\n",
       "the game \"אב\" has 1 pair", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path src = source("syntax", c.toml);
    const vt::ToolRun r =
        make_in("C.UTF-8", {"build", src.string(), "-o", (src.parent_path() / "out").string()});
    // Status 1 stands for a mistake in the source; mistakes on the command line give 2, as the
    // last test checks.
    EXPECT_EQ(r.status, 1) << r.all();
    const std::string want = src.string() + " line " + std::to_string(c.line) + ": " + c.message;
    EXPECT_NE(r.err.find(want), std::string::npos) << "expected\n" << want << "\nin\n" << r.err;
    // Finding the plain sentence is not enough: a parser's own English wording must not appear
    // anywhere around it.
    EXPECT_EQ(r.err.find("Error while parsing"), std::string::npos) << r.err;
  }
}

// One source with five findings, two of them about marks that are merely left out. The first game
// has 1 + 1 + 1 + 4 + 2 = 9 pairs, the same count that builds without error in the Hebrew test, so
// the number of pairs adds no finding to the total.
TEST(ToolMessages, NumbersAsWrittenPluralsAndTheOrderOfTheSource) {
  // Line 3: the number; line 6: a shin dot (a warning); line 7: a meteg; line
  // 8: a letter with two vowels (an error); line 14 the second game's name.
  const std::string toml =
      "[[game]]\nname = \"א\"\nnumber = 300\nposition = 1\npairs = [\n"
      "  [\"שָׁלוֹם\", \"א\"],\n  [\"ב\", \"בָֽ\"],\n  [\"בַָ\", \"ג\"],\n"
      "  [\"ד\", \"ה\"], [\"ו\", \"ז\"], [\"ח\", \"ט\"], [\"י\", \"כ\"],\n"
      "  [\"ל\", \"מ\"], [\"נ\", \"ס\"],\n]\n"
      "[[game]]\nnumber = 2\nname = \"" +
      std::string(36, 'x') + "\"\n" + nine_pairs("[\"a\", \"b\"]");
  const fs::path src = source("order", toml);
  const vt::ToolRun r =
      make_in("C.UTF-8", {"build", src.string(), "-o", (src.parent_path() / "out").string()});
  EXPECT_EQ(r.status, 1) << r.all();
  const std::string& e = r.err;
  // The offsets in the error output are kept, since comparing them below shows the order in which
  // the messages were printed.
  const auto number = e.find("line 3: game number 300 is outside 1 to 255");
  const auto shin = e.find("line 6: game 300, question 1: the shin dot is not shown by the player");
  const auto meteg = e.find("line 7: game 300, answer 2: the meteg is not shown");
  const auto vowels = e.find(
      "line 8: game 300, question 3: the letter bet (ב) has two vowel "
      "points, the patah and the kamats, in the word \"בַָ\"");
  const auto name = e.find("line 14: game 2, name has 36 characters");
  // These must stop the test before the comparisons: npos is the largest value of its type, so a
  // missing last message would still pass as coming after the others.
  ASSERT_NE(number, std::string::npos) << e;
  ASSERT_NE(shin, std::string::npos) << e;
  ASSERT_NE(meteg, std::string::npos) << e;
  ASSERT_NE(vowels, std::string::npos) << e;
  ASSERT_NE(name, std::string::npos) << e;
  EXPECT_LT(number, shin);
  EXPECT_LT(shin, meteg);
  EXPECT_LT(meteg, vowels);
  EXPECT_LT(vowels, name);
  // The number 300 is refused, yet the later messages must still call the game 300 and not fall
  // back to a zero.
  EXPECT_EQ(e.find("game 0"), std::string::npos) << e;
  // Hebrew letters and points have code points that begin with U+05, so this catches a mark given
  // by its code.
  EXPECT_EQ(e.find("U+05"), std::string::npos) << "marks by their names: " << e;
  // Five messages but three errors: the number, the two vowels and the long name. The shin dot and
  // the meteg do not count.
  EXPECT_NE(e.find("3 errors; nothing was written"), std::string::npos) << e;
  // One error is one.
  const fs::path one =
      source("one", "[[game]]\nnumber = 0\nname = \"א\"\n" + nine_pairs("[\"a\", \"b\"]"));
  // The number 0 is just below the range 1 to 255 and is the sole error. The semicolon in the
  // expected text matters: "1 errors;" would not match.
  EXPECT_NE(make_in("C.UTF-8", {"build", one.string(), "-o", (one.parent_path() / "out").string()})
                .err.find("1 error; nothing was written"),
            std::string::npos);
}

TEST(ToolMessages, HebrewWhenTheLocaleIsHebrewEnglishOtherwise) {
  const fs::path src =
      source("hebrew", "[[game]]\nnumber = 1\nname = \"שלום\"\nposition = 1\n" +
                           nine_pairs("[\"שָׁלוֹם\", \"א\"]") + "[[game]]\nnumber = 2\nname = \"ב\n");
  const std::vector<std::string> args = {"build", src.string(), "-o",
                                         (src.parent_path() / "out").string()};
  // The Hebrew locale need not be installed: the messages follow the language.
  for (const char* lang : {"he_IL.UTF-8", "he"}) {
    SCOPED_TRACE(lang);
    const vt::ToolRun r = make_in(lang, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("שורה 18: הטקסט אינו סגור: חסרות מירכאות"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("שגיאה: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("שגיאה אחת; דבר לא נכתב"), std::string::npos) << r.err;
  }
  // LANGUAGE chooses among the languages of a locale that is set.
  const vt::ToolRun lang_he = make_in("en_US.UTF-8", args, "he:en");
  EXPECT_NE(lang_he.err.find("הטקסט אינו סגור"), std::string::npos) << lang_he.err;
  for (const auto& r :
       {make_in("C", args), make_in("en_US.UTF-8", args), make_in("C", args, "he")}) {
    EXPECT_NE(r.err.find("line 18: the text is not closed: a quote is missing"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 error; nothing was written"), std::string::npos) << r.err;
  }
  // Warnings and names of marks, and the help.
  const fs::path ok = source("hebrew-ok", "[[game]]\nnumber = 1\nname = \"שלום\"\nposition = 1\n" +
                                              nine_pairs("[\"שָׁלוֹם\", \"א\"]"));
  // With -q the build still has to print its warnings; the status stays 0 because a mark that is
  // left out does not stop it.
  const vt::ToolRun w = make_in(
      "he_IL.UTF-8", {"build", ok.string(), "-o", (ok.parent_path() / "out").string(), "-q"});
  EXPECT_EQ(w.status, 0) << w.all();
  EXPECT_NE(w.err.find("אזהרה: "), std::string::npos) << w.err;
  EXPECT_NE(w.err.find("הנגן אינו מציג את נקודת השי״ן; הושמט (פעם אחת, במילה \"שָׁלוֹם\")"),
            std::string::npos)
      << w.err;
  // The help is an answer and not a complaint, so it is looked for in the standard output, with
  // status 0.
  const vt::ToolRun help = make_in("he_IL.UTF-8", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("בניית ספריית משחקים מהמקור שלה"), std::string::npos) << help.out;
  EXPECT_NE(make_in("C", {"--help"}).out.find("build a game library from its source"),
            std::string::npos);
}

// Mistakes on the command line in the teacher's language too: a mistyped
// command, a missing argument, a file that is not there, one too many.
TEST(ToolMessages, CommandLineMistakesInPlainWordsInEitherLanguage) {
  const fs::path dir = vt::temp_dir("command-line");
  // Nothing creates drawing.png, so the path is sure to be absent, while dir itself serves as the
  // folder given where a file is wanted.
  const std::string missing = (dir / "drawing.png").string();
  // The two texts are parts of the error output expected for the same arguments, one for each
  // language.
  struct Case {
    std::vector<std::string> args;
    const char* english;
    const char* hebrew;
  };
  // A wrong option value must be reported even where the rest could not work either: the cards
  // cases name a folder in which this test puts no library.
  const Case cases[] = {
      {{"bild", "games.toml"},
       "bild is not a command of vorur-make; the commands are build, add, remove",
       "bild אינו פקודה של vorur-make; הפקודות הן build, add, remove"},
      {{"build", "games.toml"}, "--out is missing", "חסר --out"},
      {{"build", "games.toml", "-o"}, "--out needs a value after it", "אחרי --out צריך לבוא ערך"},
      {{"picture", missing, "X.SLG"}, "drawing.png does not exist", "drawing.png אינו קיים"},
      {{"check", missing}, "drawing.png does not exist", "drawing.png אינו קיים"},
      {{"picture", dir.string(), "X.SLG"}, "is a folder, not a file", "הוא תיקייה, לא קובץ"},
      {{"build", "games.toml", "-o", "out", "--bogus"},
       "not expected here: --bogus",
       "לא צפוי כאן: --bogus"},
      {{"cards", dir.string(), "1", "-o", "c.pdf", "--size", "7"},
       "7 is not a whole number from 3 to 5",
       "7 אינו מספר שלם מ־3 עד 5"},
      {{"cards", dir.string(), "1", "-o", "c.pdf", "--paper", "a3"},
       "a3 is not one of a4, letter",
       "a3 אינו אחד מאלה: a4, letter"},
      {{"picture", VORUR_SAMPLE_SOURCE, "X.SLG", "--background", "x"},
       "x is not a whole number from 0 to 15",
       "x אינו מספר שלם מ־0 עד 15"},
  };
  for (const Case& c : cases) {
    // The last argument is in the trace because several cases share a command: "cards 7" and
    // "cards a3" can be told apart.
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const vt::ToolRun en = make_in("C", c.args);
    EXPECT_EQ(en.status, 2) << en.all();
    EXPECT_NE(en.err.find(c.english), std::string::npos) << en.err;
    const vt::ToolRun he = make_in("he_IL.UTF-8", c.args);
    EXPECT_EQ(he.status, 2) << he.all();
    EXPECT_NE(he.err.find(c.hebrew), std::string::npos) << he.err;
    // The Hebrew sentence must replace the English one, not be added to it.
    EXPECT_EQ(he.err.find("is required"), std::string::npos) << he.err;
  }
}

}  // namespace
