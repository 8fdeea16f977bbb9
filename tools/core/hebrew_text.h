// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the game files and their readable form. A source text is UTF-8 in
// logical order (as typed) with vowel points as Unicode niqqud; the files hold
// code page 862 characters in the order the player shows from right to left,
// with a parallel text of vowel codes. This is the one conversion between the
// two: build and add, dump, check, the cards and the previews all use it.
//
// Logical to stored: Unicode normalisation (ICU: both orders of a letter's
// marks, the presentation forms U+FB1D to U+FB4F), the bidirectional
// algorithm for a right-to-left line (GNU FriBidi, brackets mirrored, since
// the screen draws every glyph as stored), marks the codes cannot show
// dropped with a warning (or errors when strict). Stored to logical: the
// reverse, with a form that keeps the exact stored order where no logical
// order would give it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text.h"

namespace tools {

// A right-to-left override at the start and a pop at the end: the text
// between is the stored order as it stands.
inline constexpr char32_t kAsStoredStart = 0x202E;
inline constexpr char32_t kAsStoredEnd = 0x202C;

struct StoredText {
  pc::Text text;   // code page 862, in the order the files hold (the player reverses it)
  pc::Text codes;  // one vowel code per character, blank where none; empty when no marks
  int length = 0;  // characters of the text (it may be longer than a Text can hold)
  bool has_marks = false;
};

struct TextProblem {
  std::size_t byte_offset = 0;  // where in the UTF-8 source the fault lies
  std::string message;          // in the user's language
};

struct EncodeOptions {
  // false for names and descriptions: the catalogue has no vowel codes, so
  // vowel points are dropped with a warning (errors when strict).
  bool allow_marks = true;
  // Marks the codes cannot show (shin and sin dots, meteg, rafe,
  // cantillation) are errors, one per occurrence, instead of one warning.
  bool strict = false;
  // An answer of 7 to 12 characters is laid out on the board's two lines of
  // six so that the break falls between words; a warning where it cannot.
  bool answer_layout = false;
};

struct EncodedText {
  StoredText stored;
  std::vector<TextProblem> errors, warnings;
  bool ok() const { return errors.empty(); }
};

// A source text in the stored form.
EncodedText encode_text(std::string_view utf8, const EncodeOptions& options = {});
// The characters of a source text, its marks not counted, in one pass and
// without the work of encode_text: a text far longer than its field is
// refused by this before it is encoded. Bytes that are no UTF-8 count one
// each.
std::size_t character_count(std::string_view utf8);

// The logical text (UTF-8, vowel points as Unicode niqqud) of stored
// characters and their vowel codes: what the player shows, for people to read
// and for other programs to lay out (cards, previews, messages). encode_text
// of the result gives the same characters back; where no logical order would,
// the result is the stored order between kAsStoredStart and kAsStoredEnd,
// with mirrored characters written mirrored, so that a Unicode renderer shows
// the glyphs the screen shows. Codes that no niqqud spells exactly are shown
// as the marks they draw.
std::string logical_text(const pc::Text& text, const pc::Text& codes = {});

// The source form of a stored text: a text for which encode_text gives the
// same characters (in the answer layout for an answer), and the exact vowel
// codes when the text's niqqud would not give them back.
struct SourceForm {
  std::string utf8;
  std::optional<pc::Text> exact_codes;
};
SourceForm source_form(const pc::Text& text, const pc::Text& codes, bool answer);

// A key under which two spellings of a name are the same: Unicode
// compatibility forms unfolded, vowel points and direction marks left out,
// Latin case folded, runs of blanks made one, blanks at the ends dropped.
std::string text_match_key(std::string_view utf8);

// The code points of a UTF-8 text; each malformed sequence is U+FFFD.
std::u32string code_points(std::string_view utf8);

// Vowel code of a letter: mark number 0..12 (0 none) and the dot inside.
char vowel_code(char32_t letter, int mark, bool dot);

// Whether a vowel code draws anything.
bool code_draws_mark(std::uint8_t code);

// A text of exact bytes written as UTF-8 of their code page 862 characters
// (vowel codes in a source), and back; nullopt for a character outside it.
std::string cp862_chars(const pc::Text& bytes);
std::optional<pc::Text> cp862_bytes(std::string_view utf8);

}  // namespace tools
