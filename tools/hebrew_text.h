// Texts of a game library source: UTF-8 in logical order, vowel points as
// Unicode niqqud, turned into the characters and vowel codes the files hold
// and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pc/text.h"

namespace tools {

struct StoredText {
  pc::Text text;   // code page 862, in the order the files hold (the player reverses it)
  pc::Text codes;  // one vowel code per character, blank where none; empty when no marks
  int length = 0;  // characters of the text (it may be longer than a Text can hold)
  bool has_marks = false;
};

struct TextError {
  std::size_t byte_offset = 0;  // where in the UTF-8 source the fault lies
  std::string message;
};

// Converts a source text. With allow_marks false any vowel point is an error
// (catalogue names have no vowel codes). Runs of digits and Latin letters are
// stored so that the player's right-to-left display shows them left to right.
bool encode_text(std::string_view utf8, bool allow_marks, StoredText& out, TextError& error);

// The logical text (UTF-8, vowel points as Unicode niqqud) of stored
// characters and their vowel codes: what the player shows, for people to read
// and for other programs to lay out (cards, previews, messages). encode_text
// of the result gives the same characters back; it is wrapped in U+202E ...
// U+202C (the stored order as it stands) where no logical order would.
std::string logical_text(const pc::Text& text, const pc::Text& codes = {});

// A key under which two spellings of a name are the same: Unicode
// compatibility forms unfolded, vowel points and direction marks left out,
// Latin case folded, runs of blanks made one, blanks at the ends dropped.
std::string text_match_key(std::string_view utf8);

// Vowel code of a letter: mark number 0..12 (0 none) and the dot inside.
char vowel_code(char32_t letter, int mark, bool dot);

// Whether a vowel code draws anything.
bool code_draws_mark(std::uint8_t code);

}  // namespace tools
