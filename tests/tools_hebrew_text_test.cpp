// SPDX-License-Identifier: GPL-3.0-or-later
// The one conversion between a teacher's texts and the stored ones: pointed
// Hebrew as it is typed (both orders of a letter's marks, presentation forms,
// shin dots), mixed directions by the Unicode algorithm, the board's answer
// lines, and every stored vowel code back to a source that builds it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hebrew_text.h"
#include "pc/text.h"

namespace {

using tools::encode_text;
using tools::EncodeOptions;

// What the player shows from left to right: the stored text reversed.
std::string screen(const tools::StoredText& s) {
  pc::Text reversed;
  for (int i = s.text.length(); i-- > 0;) reversed.push_back(s.text[i]);
  return pc::to_utf8(reversed);
}

std::string all_warnings(const tools::EncodedText& e) {
  std::string s;
  for (const auto& w : e.warnings) s += w.message + "\n";
  return s;
}

std::string all_errors(const tools::EncodedText& e) {
  std::string s;
  for (const auto& w : e.errors) s += w.message + "\n";
  return s;
}

struct OrderCase {
  const char* typed;
  const char* shown;  // left to right on the screen
};

TEST(HebrewText, MixedDirectionsAreStoredAsARightToLeftLineShowsThem) {
  const OrderCase cases[] = {
      {"כמה זה 12?", "?12 הז המכ"},
      {"שנת 2024", "2024 תנש"},
      {"ABC-12", "ABC-12"},
      {"ABC 12", "ABC 12"},
      {"3.14 ו-1,000 ב-10:30", "10:30-ב 1,000-ו 3.14"},
      {"טלפון 03-1234567", "03-1234567 ןופלט"},
      {"5% הנחה", "החנה 5%"},
      {"הטמפרטורה -5 מעלות", "תולעמ 5- הרוטרפמטה"},
      {"אני אוהב Python מאוד", "דואמ Python בהוא ינא"},
      {"New York היא עיר", "ריע איה New York"},
      // Brackets are mirrored: the screen draws each glyph as stored.
      {"(א)", "(א)"},
      {"בדיקה (א)", "(א) הקידב"},
      {"[1+2] מה זה?", "?הז המ [1+2]"},
      {"שלום!", "!םולש"},
      {"!שלום", "םולש!"},
      {"«ציטוט»", "«טוטיצ»"},
      // Maqaf, geresh, gershayim and a word processor's quotes in the code page's forms.
      {"בית־ספר", "רפס-תיב"},
      {"צ׳יפס", "ספי'צ"},
      {"צה״ל", "ל\"הצ"},
      {"“שלום”", "\"םולש\""},
      // Direction marks steer and are not stored.
      {"\u200Fשלום\u200F", "םולש"},
  };
  for (const auto& c : cases) {
    const auto e = encode_text(c.typed);
    ASSERT_TRUE(e.ok()) << c.typed << ": " << all_errors(e);
    EXPECT_EQ(screen(e.stored), c.shown) << c.typed;
    // The logical text of the stored one builds the same characters again.
    const std::string back = tools::logical_text(e.stored.text, e.stored.codes);
    EXPECT_EQ(encode_text(back).stored.text, e.stored.text) << c.typed << " came back as " << back;
  }
  // A text a teacher typed comes back as typed.
  for (const char* typed : {"כמה זה 12?", "שנת 2024", "בדיקה (א)", "אני אוהב Python מאוד",
                            "טלפון 03-1234567", "3.14 ו-1,000 ב-10:30"}) {
    const auto e = encode_text(typed);
    EXPECT_EQ(tools::logical_text(e.stored.text, e.stored.codes), typed);
  }
}

struct MarkCase {
  const char* typed;
  const char* stored;  // the letters in stored order
  const char* codes;
};

TEST(HebrewText, MarksInEitherOrderAndPresentationFormsGiveTheSameCodes) {
  const MarkCase cases[] = {
      {"בָּ", "ב", "d"},                   // kamats then dagesh
      {"\u05D1\u05BC\u05B8", "ב", "d"},  // dagesh then kamats
      {"\uFB31\u05B8", "ב", "d"},        // bet with dagesh, presentation form
      {"\uFB2E", "א", "1"},              // alef with patah
      {"\uFB35", "ו", "<"},              // vav with dagesh: shuruk
      {"וּ", "ו", "<"},
      {"\uFB4B", "ו", ";"},                       // holam male
      {"\u05D5\u05BA", "ו", ";"},                 // holam haser for vav
      {"כָּל\u05C7", "כל", "d2"},                   // kamats katan drawn as kamats
      {"\uFB4F", "אל", ""},                       // the alef-lamed ligature
      {"ךְּ", "ך", "i"},                            // final kaf with sheva and dagesh
      {"שָׁלוֹם", "שלום", "2 ; "},                   // the shin dot dropped
      {"\uFB2A\u05B8לוֹם", "שלום", "2 ; "},        // shin with its dot, presentation form
      {"\u05E9\u05C1\u05B8לוֹם", "שלום", "2 ; "},  // the dot before the kamats
  };
  for (const auto& c : cases) {
    const auto e = encode_text(c.typed);
    ASSERT_TRUE(e.ok()) << c.typed << ": " << all_errors(e);
    EXPECT_EQ(pc::to_utf8(e.stored.text), c.stored) << c.typed;
    EXPECT_EQ(std::string(e.stored.codes.bytes()), c.codes) << c.typed;
  }
}

TEST(HebrewText, MarksThePlayerCannotShowAreDroppedWithOneWarningOrAreErrorsWhenStrict) {
  const std::string text = "שָׁלוֹם וּבְרָכָה, שָׂרָה! בָֽרוּךְ";
  const auto e = encode_text(text);
  ASSERT_TRUE(e.ok()) << all_errors(e);
  ASSERT_EQ(e.warnings.size(), 3u) << all_warnings(e);  // shin dot, sin dot, meteg
  const std::string w = all_warnings(e);
  EXPECT_NE(w.find("the shin dot is not shown by the player; dropped (once, in the word "
                   "\"שָׁלוֹם\")"),
            std::string::npos)
      << w;
  EXPECT_NE(w.find("the sin dot is not shown by the player; dropped (once, in the word \"שָׂרָה\")"),
            std::string::npos)
      << w;
  EXPECT_NE(w.find("the meteg"), std::string::npos) << w;
  EXPECT_EQ(e.warnings[0].byte_offset, 0u);

  // The word without the brackets and punctuation around it.
  EXPECT_NE(all_warnings(encode_text("מָה (שָׁלוֹם),")).find("once, in the word \"שָׁלוֹם\")"),
            std::string::npos)
      << all_warnings(encode_text("מָה (שָׁלוֹם),"));

  // Three shin dots: one warning that counts them.
  const auto many = encode_text("שָׁנָה שְׁנֵי שָׁעוֹת");
  ASSERT_EQ(many.warnings.size(), 1u);
  EXPECT_NE(all_warnings(many).find("dropped (3 times, first in the word \"שָׁנָה\")"),
            std::string::npos)
      << all_warnings(many);

  EncodeOptions strict;
  strict.strict = true;
  const auto s = encode_text(text, strict);
  EXPECT_EQ(s.errors.size(), 3u) << all_errors(s);
  EXPECT_NE(all_errors(s).find("the shin dot on the letter shin (ש) in the word \"שָׁלוֹם\" is "
                               "not shown by the player"),
            std::string::npos)
      << all_errors(s);
  EXPECT_EQ(encode_text("שָׁנָה שְׁנֵי שָׁעוֹת", strict).errors.size(), 3u);
  // Cantillation marks by their names too.
  const std::string accent = all_errors(encode_text("בָּרָ\u0591א", strict));
  EXPECT_NE(accent.find("the cantillation mark etnahta (U+0591) on the letter resh (ר)"),
            std::string::npos)
      << accent;

  // Names and descriptions have no codes: their points are dropped too.
  EncodeOptions name;
  name.allow_marks = false;
  const auto n = encode_text("שִׁירִים", name);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(pc::to_utf8(n.stored.text), "שירים");
  EXPECT_TRUE(n.stored.codes.empty());
  EXPECT_NE(all_warnings(n).find("names and descriptions have no vowel points"), std::string::npos)
      << all_warnings(n);
}

TEST(HebrewText, FaultsNameTheLetterTheMarkAndTheWord) {
  const struct {
    const char* typed;
    const char* error;
  } cases[] = {
      {"בַָיִת",
       "the letter bet (ב) has two vowel points, the patah and the kamats, in the word "
       "\"בַָיִת\""},
      {"\u05B8אבא", "the kamats has no letter before it"},
      {"שלום \u05D0\u0301", "the combining mark U+0301 on the letter alef (א) in the word"},
      {"מחיר 5€", "the character \"€\" (U+20AC) in the word \"5€\" is not in code page 862"},
      {"שורה\tשנייה", "a tab in"},
      {"בּּ", "the letter bet (ב) has two dots inside it"},
  };
  for (const auto& c : cases) {
    const auto e = encode_text(c.typed);
    EXPECT_FALSE(e.ok()) << c.typed;
    EXPECT_NE(all_errors(e).find(c.error), std::string::npos) << c.typed << ": " << all_errors(e);
  }
}

struct LayoutCase {
  const char* typed;
  const char* stored;
  const char* warning;  // nullptr: none
};

TEST(HebrewText, AnswersAreLaidOutOnTheBoardsTwoLinesBetweenWords) {
  EncodeOptions answer;
  answer.answer_layout = true;
  const LayoutCase cases[] = {
      {"ראש השנה", "ראש   השנה", nullptr},
      {"יום כפור", "יום   כפור", nullptr},
      {"אבגדהו זח", "אבגדהוזח", nullptr},  // the break already falls between the words
      {"בית ספר", "בית   ספר", nullptr},
      {"אם ואב וילד", "אם ואבוילד", nullptr},  // as full a first line as fits
      {"12 ימים", "21    ימים", nullptr},
      {"ABC DEFG", "CBA   GFED", nullptr},  // each line in its own order
      {"שלום", "שלום", nullptr},
      {"ראש חדש", "ראש   חדש", nullptr},  // not "ראש חד" and "ש"
      {"אבגדהוזח", "אבגדהוזח", "the word \"אבגדהוזח\" has 8 letters"},
      {"אב גדהוז טי", "אב גדהוז טי", "cannot be laid out on two lines of 6"},
  };
  for (const auto& c : cases) {
    const auto e = encode_text(c.typed, answer);
    ASSERT_TRUE(e.ok()) << c.typed;
    EXPECT_EQ(pc::to_utf8(e.stored.text), c.stored) << c.typed;
    if (c.warning)
      EXPECT_NE(all_warnings(e).find(c.warning), std::string::npos) << c.typed << all_warnings(e);
    else
      EXPECT_TRUE(e.warnings.empty()) << c.typed << ": " << all_warnings(e);
  }
  // Vowel codes move with their letters; pads have none.
  const auto pointed = encode_text("רֹאשׁ הַשָּׁנָה", answer);
  EXPECT_EQ(pc::to_utf8(pointed.stored.text), "ראש   השנה");
  EXPECT_EQ(std::string(pointed.stored.codes.bytes()), ";     1d2 ");
  // A question keeps its blanks where they are.
  EXPECT_EQ(pc::to_utf8(encode_text("ראש השנה").stored.text), "ראש השנה");
}

// Every code value on every kind of letter comes back exactly through the
// source form: the text for the letters, the exact codes where niqqud cannot
// spell them.
TEST(HebrewText, EveryStoredCodeOnEveryKindOfLetterSurvivesTheSourceForm) {
  // Ordinary letter, vav, final kaf, shin, Latin letter, digit, blank, bracket.
  const std::vector<std::uint8_t> letters = {0x81, 0x85, 0x8A, 0x99, 'a', '7', ' ', '('};
  int exact = 0, plain = 0;
  for (std::uint8_t letter : letters) {
    for (int code = 0; code < 256; ++code) {
      for (bool answer : {false, true}) {
        // The letter between two others, so that its place in the order matters.
        pc::Text text;
        text.push_back(0x80);
        text.push_back(letter);
        text.push_back(0x82);
        pc::Text codes("   ");
        codes.set(1, static_cast<std::uint8_t>(code));
        const tools::SourceForm form = tools::source_form(text, codes, answer);
        EncodeOptions options;
        options.answer_layout = answer;
        const auto e = encode_text(form.utf8, options);
        ASSERT_TRUE(e.ok()) << form.utf8;
        EXPECT_EQ(e.stored.text, text) << "letter " << int{letter} << " code " << code;
        const pc::Text back = form.exact_codes ? *form.exact_codes : e.stored.codes;
        EXPECT_EQ(back, codes) << "letter " << int{letter} << " code " << code;
        (form.exact_codes ? exact : plain) += 1;
      }
    }
  }
  // The codes a teacher's niqqud gives need no exact field.
  EXPECT_GT(plain, 0);
  for (char32_t letter : {U'\u05D1', U'\u05D5', U'\u05DA', U'\u05E9'}) {
    for (int mark = 0; mark <= 11; ++mark) {
      for (bool dot : {false, true}) {
        if (mark == 0 && !dot) continue;
        pc::Text text;
        text.push_back(*pc::cp862_from_unicode(letter));
        pc::Text codes;
        codes.push_back(static_cast<std::uint8_t>(tools::vowel_code(letter, mark, dot)));
        const auto form = tools::source_form(text, codes, false);
        EXPECT_FALSE(form.exact_codes.has_value())
            << "mark " << mark << " dot " << dot << " on " << static_cast<unsigned>(letter);
      }
    }
  }
  (void)exact;
}

TEST(HebrewText, StoredTextsNoLogicalOrderGivesKeepTheirStoredOrder) {
  // Stored texts of any bytes: the source form always builds them back.
  const std::vector<std::string> stored = {"21-CBA",
                                           "a 1 b 2",
                                           "((",
                                           ")1(",
                                           "  12  ",
                                           "1 \x80 2",
                                           "-5",
                                           "\x80\x20\x31\x2D\x41",
                                           std::string("\x01\x18\x7F\xFF", 4)};
  for (const auto& s : stored) {
    const pc::Text text(s);
    const auto form = tools::source_form(text, {}, false);
    EXPECT_EQ(encode_text(form.utf8).stored.text, text) << form.utf8;
    EXPECT_EQ(encode_text(tools::logical_text(text)).stored.text, text);
  }
  // An answer laid out by an old tool keeps its layout: "אב גדה|וזח" breaks mid-word.
  const pc::Text old_answer = pc::from_utf8("אב גדהוזח");
  const auto form = tools::source_form(old_answer, {}, true);
  EncodeOptions answer;
  answer.answer_layout = true;
  EXPECT_EQ(encode_text(form.utf8, answer).stored.text, old_answer) << form.utf8;
  EXPECT_EQ(form.utf8.rfind("\u202E", 0), 0u) << "kept as stored";
}

TEST(HebrewText, NamesMatchWhateverTheirSpelling) {
  EXPECT_EQ(tools::text_match_key("  צְבָעִים  "), tools::text_match_key("צבעים"));
  EXPECT_EQ(tools::text_match_key("\uFB2Aיר"), tools::text_match_key("שיר"));
  EXPECT_EQ(tools::text_match_key("Animals  and  Birds"),
            tools::text_match_key("animals and birds"));
  EXPECT_NE(tools::text_match_key("צבעים"), tools::text_match_key("צבעי"));
}

}  // namespace
