/*
 * Turns logical UTF-8 Hebrew into stored code page 862 characters with a parallel row of vowel
 * codes, and back again. Both directions build a list of clusters, each a letter with its marks,
 * so that reordering moves a letter and its points together. logical_text encodes its own result
 * to check that it comes back unchanged; a text that does not is wrapped in direction controls,
 * which tell encode_text to skip the reordering. text_match_key stands apart and builds keys for
 * comparing names.
 */
#include "hebrew_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "pc/text.h"

namespace tools {

namespace {

constexpr char32_t kDagesh = 0x05BC;
constexpr char32_t kVav = 0x05D5;
constexpr char32_t kRightToLeftOverride = 0x202E;
constexpr char32_t kPopDirectional = 0x202C;

// A letter with the marks written after it.
struct Cluster {
  char32_t base = 0;
  std::uint8_t code = 0;  // code page 862
  int mark = 0;           // 0 none, 1..12
  bool dot = false;       // dagesh or the dot of shuruk
  std::size_t offset = 0;
};

// Vowel points the codes can show, by mark number.
int showable_mark(char32_t cp) {
  switch (cp) {
    case 0x05B7:
      return 1;  // patah
    case 0x05B8:
      return 2;  // kamats
    case 0x05C7:
      return 2;  // kamats katan, drawn as kamats
    case 0x05B2:
      return 3;  // hataf patah
    case 0x05B6:
      return 4;  // segol
    case 0x05B5:
      return 5;  // tsere
    case 0x05B1:
      return 6;  // hataf segol
    case 0x05B0:
      return 7;  // sheva
    case 0x05B4:
      return 8;  // hirik
    case 0x05B3:
      return 9;  // hataf kamats
    case 0x05BB:
      return 10;  // kubuts
    case 0x05B9:
      return 11;  // holam
    case 0x05BA:
      return 11;  // holam haser for vav
    default:
      return 0;
  }
}

// Inverse of showable_mark, indexed by mark number. Points that share a number come back as one:
// 0x05C7 gives 2 and returns as 0x05B8, 0x05BA gives 11 and returns as 0x05B9.
constexpr char32_t kMarkPoint[13] = {0,      0x05B7, 0x05B8, 0x05B2, 0x05B6, 0x05B5, 0x05B1,
                                     0x05B0, 0x05B4, 0x05B3, 0x05BB, 0x05B9, kDagesh};

const char* mark_name(char32_t cp) {
  switch (cp) {
    case 0x05BD:
      return "meteg";
    case 0x05BF:
      return "rafe";
    case 0x05C1:
      return "shin dot";
    case 0x05C2:
      return "sin dot";
    case 0x05C4:
      return "upper dot";
    case 0x05C5:
      return "lower dot";
    default:
      break;
  }
  if (cp >= 0x0591 && cp <= 0x05AF) return "cantillation mark";
  return "combining mark";
}

// encode_text looks up a mark only after this test, so each point in showable_mark and the dagesh
// must be covered here. 0x05BE lies just past the first range because it is a character of its
// own, stored as a hyphen.
bool is_combining(char32_t cp) {
  return (cp >= 0x0591 && cp <= 0x05BD) || cp == 0x05BF || cp == 0x05C1 || cp == 0x05C2 ||
         cp == 0x05C4 || cp == 0x05C5 || cp == 0x05C7 || (cp >= 0x0300 && cp <= 0x036F);
}

std::string utf8_of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return s;
}

std::string describe(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  if (is_combining(cp)) return std::string(hex) + " (" + mark_name(cp) + ")";
  return "\"" + utf8_of(cp) + "\" (" + hex + ")";
}

// --- direction of runs ------------------------------------------------------
//
// The player shows a stored text reversed, as a right-to-left line. Hebrew
// letters thus read correctly, but a number or a Latin word would read
// backwards. Runs of them are therefore stored reversed, resolved as a
// right-to-left paragraph: digits joined by a single + - , . : / and a
// # $ % next to digits form one number, blanks and signs between two Latin
// letters belong to the Latin run. Brackets outside those runs are stored
// mirrored so that they open on the right.

enum class Dir { kRight, kLatin, kNumber, kSeparator, kNumberSep, kTerminator, kNeutral };

Dir direction_of(char32_t cp) {
  if (cp >= '0' && cp <= '9') return Dir::kNumber;
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return Dir::kLatin;
  if (cp >= 0x00C0 && cp <= 0x024F && cp != 0x00D7 && cp != 0x00F7) return Dir::kLatin;
  if (cp >= 0x0391 && cp <= 0x03C9) return Dir::kLatin;
  if (cp == '+' || cp == '-') return Dir::kSeparator;
  if (cp == ',' || cp == '.' || cp == ':' || cp == '/') return Dir::kNumberSep;
  if (cp == '#' || cp == '$' || cp == '%') return Dir::kTerminator;
  if (cp >= 0x05D0 && cp <= 0x05EA) return Dir::kRight;
  return Dir::kNeutral;
}

char32_t mirrored(char32_t cp) {
  switch (cp) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '[':
      return ']';
    case ']':
      return '[';
    case '{':
      return '}';
    case '}':
      return '{';
    case '<':
      return '>';
    case '>':
      return '<';
    default:
      return cp;
  }
}

// Reverses the left-to-right runs and mirrors brackets elsewhere. Applied to
// a logical text it gives the stored order, applied to a stored text (in most
// cases) the logical one.
void reorder(std::vector<Cluster>& cs) {
  const std::size_t n = cs.size();
  std::vector<Dir> d(n);
  for (std::size_t i = 0; i < n; ++i) d[i] = direction_of(cs[i].base);
  // A single separator between two digits joins them.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // 1,5 becomes one number, while in 1,,5 neither comma has digits on both sides and both stay
    // separators.
    if ((d[i] == Dir::kSeparator || d[i] == Dir::kNumberSep) && d[i - 1] == Dir::kNumber &&
        d[i + 1] == Dir::kNumber)
      d[i] = Dir::kNumber;
  }
  // Terminators next to digits belong to the number.
  for (bool changed = true; changed;) {
    // Repeated until nothing changes, since a sign can join through its neighbour: in $$5 the
    // first pass takes the second $, the next pass the first.
    changed = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (d[i] != Dir::kTerminator) continue;
      if ((i > 0 && d[i - 1] == Dir::kNumber) || (i + 1 < n && d[i + 1] == Dir::kNumber)) {
        d[i] = Dir::kNumber;
        changed = true;
      }
    }
  }
  for (auto& x : d)
    if (x == Dir::kSeparator || x == Dir::kNumberSep || x == Dir::kTerminator) x = Dir::kNeutral;
  // Neutrals between two Latin letters are Latin, all others right-to-left.
  for (std::size_t i = 0; i < n;) {
    if (d[i] != Dir::kNeutral) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && d[j] == Dir::kNeutral) ++j;
    // A blank between two numbers is therefore right-to-left: 12 34 is stored as 21 43, and the
    // reversed display has 12 on the right, where reading starts.
    const bool latin = i > 0 && j < n && d[i - 1] == Dir::kLatin && d[j] == Dir::kLatin;
    for (std::size_t k = i; k < j; ++k) d[k] = latin ? Dir::kLatin : Dir::kRight;
    i = j;
  }
  for (std::size_t i = 0; i < n;) {
    if (d[i] == Dir::kRight) {
      // Only base changes here; a caller that needs code must work it out again, as encode_text
      // does.
      cs[i].base = mirrored(cs[i].base);
      ++i;
      continue;
    }
    // Latin letters and numbers that touch are reversed as one run, so A4 is stored as 4A.
    std::size_t j = i;
    while (j < n && d[j] != Dir::kRight) ++j;
    std::reverse(cs.begin() + static_cast<std::ptrdiff_t>(i),
                 cs.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
}

}  // namespace

// Without a dot the code is 0x30 plus the mark, with one it is 0x62 plus the mark: patah, mark 1,
// gives 0x31 or 0x63. The letter matters only for a dot without a vowel point, 0x3C on vav and
// 0x62 elsewhere.
char vowel_code(char32_t letter, int mark, bool dot) {
  if (!dot) return mark == 0 ? ' ' : static_cast<char>(0x30 + mark);
  if (mark == 0) return letter == kVav ? '<' : 'b';  // shuruk is a vowel, a dagesh alone is not
  return static_cast<char>(0x62 + mark);
}

bool code_draws_mark(std::uint8_t code) {
  return (code >= 0x31 && code <= 0x3C) || (code >= 0x62 && code <= 0x6E);
}

// Stops at the first fault with its byte offset in error. Text and codes are filled only after the
// whole input has passed, so after a failure they are empty, though has_marks may already be set.
bool encode_text(std::string_view utf8, bool allow_marks, StoredText& out, TextError& error) {
  out = StoredText{};
  std::vector<Cluster> cs;
  bool as_stored = false;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t at = i;
    auto cp = pc::decode_utf8(utf8, i);
    if (!cp) {
      error = {at, "the text is not valid UTF-8"};
      return false;
    }
    if (*cp == 0x200E || *cp == 0x200F) continue;  // direction marks of an editor
    // Only an override at the very first byte says that the text is already in stored order, the
    // form logical_text falls back to.
    if (*cp == kRightToLeftOverride && at == 0) {
      as_stored = true;
      continue;
    }
    if (*cp == kPopDirectional && as_stored && i == utf8.size()) continue;
    if (is_combining(*cp)) {
      const int mark = showable_mark(*cp);
      const bool dot = *cp == kDagesh;
      // This comes before the allow_marks test, so a mark without a code gets this message in
      // names too. Dropping it silently would change the text.
      if (mark == 0 && !dot) {
        error = {at, "the mark " + describe(*cp) +
                         (cs.empty() ? std::string() : " on " + describe(cs.back().base)) +
                         " cannot be shown: the vowel codes hold only patah, kamats, hataf "
                         "patah, segol, tsere, hataf segol, sheva, hirik, hataf kamats, kubuts, "
                         "holam and the dot inside the letter"};
        return false;
      }
      if (!allow_marks) {
        error = {at, "the vowel point " + describe(*cp) +
                         " cannot be stored here: names and descriptions have no vowel codes"};
        return false;
      }
      if (cs.empty()) {
        error = {at, "the vowel point " + describe(*cp) + " has no letter before it"};
        return false;
      }
      Cluster& c = cs.back();
      // Dot and vowel point fill separate fields, so they may come in either order, but each at
      // most once per letter.
      if (dot) {
        if (c.dot) {
          error = {at, "two dots inside the letter " + describe(c.base)};
          return false;
        }
        c.dot = true;
      } else {
        if (c.mark != 0) {
          error = {at, "the letter " + describe(c.base) + " has two vowel points (" +
                           describe(kMarkPoint[c.mark]) + " and " + describe(*cp) +
                           "); a letter takes one"};
          return false;
        }
        c.mark = mark;
      }
      out.has_marks = true;
      continue;
    }
    char32_t ch = *cp;
    if (ch == 0x05BE) ch = '-';   // maqaf
    if (ch == 0x05F3) ch = '\'';  // geresh
    if (ch == 0x05F4) ch = '"';   // gershayim
    if (ch == 0x0A || ch == 0x0D || ch == 0x09) {
      error = {at, "a text must be one line without tabs"};
      return false;
    }
    auto code = pc::cp862_from_unicode(ch);
    if (!code || *code == 0) {
      error = {at, "the character " + describe(*cp) + " is not in code page 862"};
      return false;
    }
    cs.push_back({ch, *code, 0, false, at});
  }
  if (!as_stored) {
    reorder(cs);
    // Needed because reorder mirrors brackets in base but leaves code alone. The lookup has a
    // result: each base passed it above or is the ASCII mirror of one that did.
    for (auto& c : cs) c.code = *pc::cp862_from_unicode(c.base);
  }
  out.length = static_cast<int>(cs.size());
  for (const auto& c : cs) {
    out.text.push_back(c.code);
    // has_marks is final by now, so codes either stays empty or gets one entry per character, a
    // blank for a letter without marks.
    if (out.has_marks)
      out.codes.push_back(static_cast<std::uint8_t>(vowel_code(c.base, c.mark, c.dot)));
  }
  return true;
}

std::string logical_text(const pc::Text& text, const pc::Text& codes) {
  std::vector<Cluster> cs;
  for (int i = 0; i < text.length(); ++i) {
    Cluster c;
    c.code = text[i];
    c.base = pc::kCp862Unicode[c.code];
    // codes may be shorter than text or empty; a missing code reads as 0, no mark.
    const std::uint8_t v = i < codes.length() ? codes[i] : 0;
    if (v >= 0x31 && v <= 0x3C) {
      // vowel_code writes 0x3C for the dot alone on vav, so this is no twelfth vowel point.
      if (v == 0x3C) {
        c.dot = true;
      } else {
        c.mark = v - 0x30;
      }
    } else if (v >= 0x62 && v <= 0x6F) {
      c.dot = true;
      // 0x6F would give 13, one past the end of kMarkPoint, so it is taken as the dot alone, as
      // 0x62 is.
      c.mark = (v - 0x62 == 13) ? 0 : v - 0x62;
    }
    cs.push_back(c);
  }
  auto emit = [](const std::vector<Cluster>& v, bool as_stored) {
    std::string s;
    if (as_stored) s += utf8_of(kRightToLeftOverride);
    for (const auto& c : v) {
      s += utf8_of(c.base);
      if (c.mark != 0) s += utf8_of(kMarkPoint[c.mark]);
      if (c.dot) s += utf8_of(kDagesh);
    }
    if (as_stored) s += utf8_of(kPopDirectional);
    return s;
  };
  // cs keeps the stored order, needed below for the comparison and for the fallback.
  std::vector<Cluster> logical = cs;
  reorder(logical);
  std::string s = emit(logical, false);
  // Keep the text exactly as stored where the reordering would not come back
  // to the same characters and codes.
  StoredText back;
  TextError err;
  const bool has_marks = [&] {
    for (int i = 0; i < codes.length(); ++i)
      if (code_draws_mark(codes[i])) return true;
    return false;
  }();
  // A case that does not come back: stored $A5 reorders to $5A, where the $ now touches a digit
  // and joins the number, so encoding gives A5$.
  const bool ok = encode_text(s, true, back, err);
  bool same = ok && back.text == text;
  // encode_text leaves codes empty for a text without marks, so they are compared only when a
  // stored code draws something.
  if (same && has_marks) {
    for (int i = 0; i < text.length(); ++i) {
      // Compares with the code vowel_code would write, not with the stored byte, so 0 and a blank
      // count as the same.
      const auto want = static_cast<std::uint8_t>(vowel_code(cs[static_cast<std::size_t>(i)].base,
                                                             cs[static_cast<std::size_t>(i)].mark,
                                                             cs[static_cast<std::size_t>(i)].dot));
      if (back.codes[i] != want) same = false;
    }
  }
  if (!same) s = emit(cs, true);
  return s;
}

// For comparing, not for display: accents go too, since the decomposition splits an accented E
// into E and a mark that is then dropped. If normalization fails, the key is built from the text
// as given.
std::string text_match_key(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (U_SUCCESS(status)) {
    icu::UnicodeString n = nfkd->normalize(u, status);
    if (U_SUCCESS(status)) u = n;
  }
  u.foldCase();
  icu::UnicodeString key;
  bool blank = false;
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    i += U16_LENGTH(c);
    const auto category = u_charType(c);
    if (category == U_NON_SPACING_MARK || category == U_FORMAT_CHAR) continue;
    if (u_isUWhiteSpace(c)) {
      blank = true;
      continue;
    }
    // A blank is held back until another character follows, so runs shrink to one and blanks at
    // the ends vanish.
    if (blank && !key.isEmpty()) key.append(static_cast<UChar>(' '));
    blank = false;
    key.append(c);
  }
  std::string out;
  key.toUTF8String(out);
  return out;
}

}  // namespace tools
