// SPDX-License-Identifier: GPL-3.0-or-later
#include "hebrew_text.h"

#include <algorithm>
#include <map>

#include "hebrew_chars.h"
#include "hebrew_names.h"
#include "messages.h"
#include "play/vowels.h"
#include "services.h"

namespace tools {

namespace {

constexpr int kLineCells = 6;               // an answer line on the board
constexpr int kAnswerCells = 12;            // two lines
constexpr int kDotMark = play::kDotInside;  // mark number of the dot inside a letter
constexpr int kLastMark = play::kNoMark;

// A letter with its marks, or a direction control that steers the order.
struct Cluster {
  char32_t base = 0;  // the character to store, before mirroring
  int mark = 0;       // 0 none, 1..11
  bool dot = false;   // dagesh or the dot of shuruk
  bool control = false;
  std::size_t offset = 0, end = 0;  // bytes of the source
};

// Vowel points the codes can show, by mark number.
int vowel_mark(char32_t cp) {
  switch (cp) {
    case 0x05B7:
      return play::kPatah;
    case 0x05B8:
    case 0x05C7:
      return play::kKamats;  // and kamats katan drawn as kamats
    case 0x05B2:
      return play::kHatafPatah;
    case 0x05B6:
      return play::kSegol;
    case 0x05B5:
      return play::kTsere;
    case 0x05B1:
      return play::kHatafSegol;
    case 0x05B0:
      return play::kSheva;
    case 0x05B4:
      return play::kHirik;
    case 0x05B3:
      return play::kHatafKamats;
    case 0x05BB:
      return play::kKubuts;
    case 0x05B9:
    case 0x05BA:
      return play::kHolam;  // and holam haser for vav
    default:
      return 0;
  }
}

constexpr char32_t kMarkPoint[kDotMark] = {0,      0x05B7, 0x05B8, 0x05B2, 0x05B6, 0x05B5,
                                           0x05B1, 0x05B0, 0x05B4, 0x05B3, 0x05BB, 0x05B9};

// Marks of pointed and cantillated text that the player has no shape for:
// dropped with a warning.
bool droppable_mark(char32_t cp) {
  return (cp >= 0x0591 && cp <= 0x05AF) || cp == 0x05BD || cp == 0x05BF || cp == 0x05C1 ||
         cp == 0x05C2 || cp == 0x05C4 || cp == 0x05C5;
}

bool direction_control(char32_t cp) {
  return cp == 0x200E || cp == 0x200F || cp == 0x061C || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// Characters a keyboard or a word processor types that the code page holds
// in a plainer form.
char32_t plain_form(char32_t cp) {
  switch (cp) {
    case kMaqaf:
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
      return '-';
    case kGeresh:
    case 0x2018:
    case 0x2019:
      return '\'';
    case kGershayim:
    case 0x201C:
    case 0x201D:
    case 0x201E:
      return '"';
    default:
      return cp;
  }
}

// NFC of a letter and its marks, with the Hebrew presentation forms unfolded
// first (NFC keeps them: they are excluded from composition).
std::u32string normalised(const std::u32string& cluster) {
  const UnicodeService& unicode = unicode_service();
  std::u32string u;
  for (char32_t cp : cluster) {
    if (cp >= kFirstPresentationForm && cp <= kLastPresentationForm)
      u += unicode.normalise(std::u32string(1, cp), UnicodeService::Normal::kNfkc);
    else
      u.push_back(cp);
  }
  return unicode.normalise(u, UnicodeService::Normal::kNfc);
}

// The most of a text a message quotes on either side of a fault: a word of
// thousands of letters is no word, and quoting it whole in each of its
// messages would make them as long as the square of its length.
constexpr std::size_t kQuotedBytes = 60;

bool continues_utf8(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text at most kQuotedBytes either side of offset (whole characters),
// with "..." where it was cut.
std::string quoted_part(std::string_view utf8, std::size_t from, std::size_t to,
                        std::size_t offset) {
  std::string head, tail;
  if (offset - from > kQuotedBytes) {
    from = offset - kQuotedBytes;
    while (from < offset && continues_utf8(utf8[from])) ++from;
    head = "...";
  }
  if (to - offset > kQuotedBytes) {
    to = offset + kQuotedBytes;
    while (to > offset && to < utf8.size() && continues_utf8(utf8[to])) --to;
    tail = "...";
  }
  return head + std::string(utf8.substr(from, to - from)) + tail;
}

// A whole text as a message quotes it.
std::string quoted_text(std::string_view utf8) {
  if (utf8.size() <= 2 * kQuotedBytes) return std::string(utf8);
  std::size_t to = 2 * kQuotedBytes;
  while (to > 0 && continues_utf8(utf8[to])) --to;
  return std::string(utf8.substr(0, to)) + "...";
}

// The word of the text at offset: between blanks, without the punctuation
// around it ("(שָׁלוֹם)," is the word שָׁלוֹם), unless the fault lies there.
// A long one is cut around the fault (quoted_part).
std::string word_around(std::string_view utf8, std::size_t offset) {
  offset = std::min(offset, utf8.size());
  const std::size_t far_back = offset > kQuotedBytes + 1 ? offset - kQuotedBytes - 1 : 0;
  const std::size_t far_on = std::min(utf8.size(), offset + kQuotedBytes + 1);
  std::size_t from = offset;
  while (from > far_back && utf8[from - 1] != ' ') --from;
  std::size_t to = offset;
  while (to < far_on && utf8[to] != ' ') ++to;
  constexpr std::string_view kPunctuation = "()[]{}<>.,;:!?\"'";
  auto punctuation = [&](std::size_t i) {
    return kPunctuation.find(utf8[i]) != std::string_view::npos;
  };
  while (from < offset && punctuation(from)) ++from;
  while (to > offset + 1 && punctuation(to - 1)) --to;
  return quoted_part(utf8, from, to, offset);
}

bool wrapped_as_stored(std::string_view utf8) {
  const std::string start = utf8_of(kAsStoredStart), end = utf8_of(kAsStoredEnd);
  return utf8.size() >= start.size() + end.size() && utf8.substr(0, start.size()) == start &&
         utf8.substr(utf8.size() - end.size()) == end;
}

// The stored order of a line: the bidirectional algorithm for a right-to-left
// paragraph gives the screen's order from left to right; the files hold it
// from right to left. Characters at right-to-left levels are mirrored, and
// direction controls, which only steer, are left out.
std::vector<Cluster> stored_order(const std::vector<Cluster>& logical) {
  if (logical.empty()) return {};
  std::u32string chars;
  for (const Cluster& c : logical) chars.push_back(c.base);
  const BidiService& bidi = bidi_service();
  std::vector<BidiService::Place> order;
  std::vector<Cluster> out;
  if (!bidi.right_to_left_line(chars, order)) {
    // Out of memory in the library: the plain right-to-left order.
    for (auto it = logical.begin(); it != logical.end(); ++it)
      if (!it->control) out.push_back(*it);
    return out;
  }
  for (auto v = order.rbegin(); v != order.rend(); ++v) {
    Cluster c = logical[v->logical];
    if (c.control) continue;
    if (v->right_to_left)
      if (const auto mirror = bidi.mirror(c.base)) c.base = *mirror;
    out.push_back(c);
  }
  return out;
}

bool blank(const Cluster& c) {
  return !c.control && c.base == ' ';
}

std::string source_bytes(std::string_view utf8, const std::vector<Cluster>& cs, std::size_t from,
                         std::size_t to) {
  if (from >= to) return {};
  return std::string(utf8.substr(cs[from].offset, cs[to - 1].end - cs[from].offset));
}

// An answer of 7 to 12 characters on the board's two lines of six: the break
// between two words, the first line padded with blanks, each line in its own
// order. nullopt where no break between words fits, with the reason.
std::optional<std::vector<Cluster>> answer_lines(std::string_view utf8,
                                                 const std::vector<Cluster>& logical,
                                                 std::vector<TextProblem>& warnings) {
  for (std::size_t k = logical.size(); k-- > 0;) {
    if (!blank(logical[k])) continue;
    const std::vector<Cluster> first(logical.begin(), logical.begin() + static_cast<long>(k));
    const std::vector<Cluster> second(logical.begin() + static_cast<long>(k) + 1, logical.end());
    auto has_letter = [](const std::vector<Cluster>& v) {
      return std::any_of(v.begin(), v.end(),
                         [](const Cluster& c) { return !c.control && !blank(c); });
    };
    if (!has_letter(first) || !has_letter(second)) continue;
    auto line1 = stored_order(first);
    auto line2 = stored_order(second);
    if (line1.size() > kLineCells || line2.size() > kLineCells) continue;
    Cluster pad;
    pad.base = ' ';
    while (line1.size() < kLineCells) line1.push_back(pad);
    line1.insert(line1.end(), line2.begin(), line2.end());
    return line1;
  }
  // Why not: the longest word, or words that fit no two lines.
  std::size_t best_from = 0, best_to = 0, longest = 0;
  for (std::size_t i = 0; i < logical.size();) {
    if (blank(logical[i])) {
      ++i;
      continue;
    }
    std::size_t j = i, count = 0;
    for (; j < logical.size() && !blank(logical[j]); ++j) count += logical[j].control ? 0 : 1;
    if (count > longest) {
      longest = count;
      best_from = i;
      best_to = j;
    }
    i = j;
  }
  const std::size_t at = logical.empty() ? 0 : logical[best_from].offset;
  if (longest > kLineCells)
    warnings.push_back(
        {at, fill(trn("the word \"{1}\" has {2} letter, more than the {3} of a line on the "
                      "board, so it breaks after the sixth",
                      "the word \"{1}\" has {2} letters, more than the {3} of a line on the "
                      "board, so it breaks after the sixth",
                      static_cast<unsigned long>(longest)),
                  {source_bytes(utf8, logical, best_from, best_to), std::to_string(longest),
                   std::to_string(kLineCells)})});
  else
    warnings.push_back(
        {0, fill(tr("\"{1}\" cannot be laid out on two lines of {2} between its "
                    "words within {3} cells, so it breaks after the sixth "
                    "character"),
                 {std::string(utf8), std::to_string(kLineCells), std::to_string(kAnswerCells)})});
  return std::nullopt;
}

struct DroppedMarks {
  int count = 0;
  std::size_t first_offset = 0;
};

}  // namespace

char vowel_code(char32_t letter, int mark, bool dot) {
  if (!dot) return mark == 0 ? ' ' : static_cast<char>(play::kMarkCodeBase + mark);
  // Shuruk is a vowel, a dagesh alone is not.
  if (mark == 0) return letter == kVav ? '<' : static_cast<char>(play::kDottedCodeBase);
  return static_cast<char>(play::kDottedCodeBase + mark);
}

bool code_draws_mark(std::uint8_t code) {
  return (code > play::kMarkCodeBase && code <= play::kMarkCodeBase + kDotMark) ||
         (code >= play::kDottedCodeBase && code <= play::kDottedCodeBase + kDotMark);
}

std::size_t character_count(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    const auto cp = pc::decode_utf8(utf8, i);
    if (!cp) i = at + 1;
    if (!cp || !is_combining_mark(*cp)) ++n;
  }
  return n;
}

EncodedText encode_text(std::string_view utf8, const EncodeOptions& options) {
  EncodedText result;
  // Code points with their places in the source.
  struct Point {
    char32_t cp;
    std::size_t offset, end;
  };
  std::vector<Point> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    const auto cp = pc::decode_utf8(utf8, i);
    if (!cp) {
      result.errors.push_back({at, tr("the text is not valid UTF-8")});
      return result;
    }
    points.push_back({*cp, at, i});
  }
  // Letters with the marks that follow them, normalised.
  std::vector<Cluster> logical;
  std::map<char32_t, DroppedMarks> dropped;
  bool dropped_points = false;
  std::size_t dropped_points_at = 0;
  for (std::size_t i = 0; i < points.size();) {
    std::size_t j = i + 1;
    while (j < points.size() && is_combining_mark(points[j].cp)) ++j;
    if (is_combining_mark(points[i].cp)) {
      result.errors.push_back(
          {points[i].offset, fill(tr("{1} has no letter before it"), {mark_name(points[i].cp)})});
      i = j;
      continue;
    }
    std::u32string cluster;
    for (std::size_t k = i; k < j; ++k) cluster.push_back(points[k].cp);
    const std::u32string n = normalised(cluster);
    const std::size_t offset = points[i].offset, end = points[j - 1].end;
    const auto word = [&] { return word_around(utf8, offset); };
    for (char32_t cp : n) {
      if (!is_combining_mark(cp)) {
        Cluster c;
        c.base = plain_form(cp);
        c.control = direction_control(cp);
        c.offset = offset;
        c.end = end;
        if (!c.control) {
          if (cp == '\t' || cp == '\n' || cp == '\r') {
            result.errors.push_back({offset, fill(tr("{1} in \"{2}\": a text is one line"),
                                                  {character_name(cp), quoted_text(utf8)})});
            continue;
          }
        }
        logical.push_back(c);
        continue;
      }
      const int mark = vowel_mark(cp);
      const bool dot = cp == kDagesh;
      if (logical.empty() || logical.back().offset != offset || logical.back().control) {
        result.errors.push_back({offset, fill(tr("{1} has no letter before it"), {mark_name(cp)})});
        continue;
      }
      Cluster& c = logical.back();
      if (mark == 0 && !dot) {
        if (!droppable_mark(cp)) {
          result.errors.push_back(
              {offset, fill(tr("{1} on {2} in the word \"{3}\" cannot be shown by the player"),
                            {mark_name(cp), character_name(c.base), word()})});
        } else if (options.strict) {
          result.errors.push_back(
              {offset, fill(tr("{1} on {2} in the word \"{3}\" is not shown by the player"),
                            {mark_name(cp), character_name(c.base), word()})});
        } else {
          auto& d = dropped[cp];
          if (d.count++ == 0) d.first_offset = offset;
        }
        continue;
      }
      if (!options.allow_marks) {
        if (options.strict)
          result.errors.push_back(
              {offset, fill(tr("{1} in the word \"{2}\": names and descriptions have no vowel "
                               "points"),
                            {mark_name(cp), word()})});
        else if (!dropped_points) {
          dropped_points = true;
          dropped_points_at = offset;
        }
        continue;
      }
      if (dot) {
        if (c.dot) {
          result.errors.push_back(
              {offset, fill(tr("{1} has two dots inside it in the word \"{2}\""),
                            {character_name(c.base), word()})});
          continue;
        }
        c.dot = true;
      } else {
        if (c.mark != 0) {
          result.errors.push_back(
              {offset, fill(tr("{1} has two vowel points, {2} and {3}, in the word \"{4}\"; a "
                               "letter takes one"),
                            {character_name(c.base), mark_name(kMarkPoint[c.mark]), mark_name(cp),
                             word()})});
          continue;
        }
        c.mark = mark;
      }
      result.stored.has_marks = true;
    }
    i = j;
  }
  std::vector<std::pair<char32_t, DroppedMarks>> by_place(dropped.begin(), dropped.end());
  std::sort(by_place.begin(), by_place.end(), [](const auto& a, const auto& b) {
    return a.second.first_offset < b.second.first_offset;
  });
  for (const auto& [cp, d] : by_place)
    result.warnings.push_back(
        {d.first_offset,
         fill(trn("{1} is not shown by the player; dropped (once, in the word \"{2}\")",
                  "{1} is not shown by the player; dropped ({3} times, first in the word "
                  "\"{2}\")",
                  static_cast<unsigned long>(d.count)),
              {mark_name(cp), word_around(utf8, d.first_offset), std::to_string(d.count)})});
  if (dropped_points)
    result.warnings.push_back(
        {dropped_points_at,
         tr("names and descriptions have no vowel points; the points were dropped")});

  std::vector<Cluster> stored = stored_order(logical);
  const bool as_stored = wrapped_as_stored(utf8);
  if (options.answer_layout && !as_stored && stored.size() > kLineCells &&
      stored.size() <= kAnswerCells) {
    if (auto lines = answer_lines(utf8, logical, result.warnings)) stored = std::move(*lines);
  }
  result.stored.length = static_cast<int>(stored.size());
  for (const auto& c : stored) {
    const auto code = pc::cp862_from_unicode(c.base);
    if (!code)
      result.errors.push_back(
          {c.offset,
           fill(tr("{1} in the word \"{2}\" is not in code page 862, the characters of the "
                   "old disks"),
                {character_name(c.base), word_around(utf8, c.offset)})});
    result.stored.text.push_back(code.value_or('?'));
    if (result.stored.has_marks)
      result.stored.codes.push_back(static_cast<std::uint8_t>(vowel_code(c.base, c.mark, c.dot)));
  }
  return result;
}

namespace {

// The marks a stored code draws, as niqqud: the mark and whether a dot is
// drawn inside the letter.
void read_code(std::uint8_t code, int& mark, bool& dot) {
  mark = 0;
  dot = false;
  if (code > play::kMarkCodeBase && code <= play::kMarkCodeBase + kLastMark) {
    const int m = code - play::kMarkCodeBase;
    if (m == kDotMark)
      dot = true;
    else if (m < kDotMark)
      mark = m;
  } else if (code >= play::kDottedCodeBase && code <= play::kDottedCodeBase + kLastMark) {
    const int m = code - play::kDottedCodeBase;
    dot = true;
    if (m < kDotMark) mark = m;
  }
}

std::string emit(const std::vector<Cluster>& cs) {
  std::string s;
  for (const auto& c : cs) {
    s += utf8_of(c.base);
    if (c.mark != 0) s += utf8_of(kMarkPoint[c.mark]);
    if (c.dot) s += utf8_of(kDagesh);
  }
  return s;
}

// The character of a stored code: as the screen shows it, or (exact) with
// code 0 as U+0000 rather than the blank the screen shows, so that the source
// form keeps the byte.
char32_t unicode_of(std::uint8_t code, bool exact) {
  return exact && code == 0 ? U'\0' : pc::kCp862Unicode[code];
}

std::vector<Cluster> stored_clusters(const pc::Text& text, const pc::Text& codes, bool exact) {
  std::vector<Cluster> cs;
  for (int i = 0; i < text.length(); ++i) {
    Cluster c;
    c.base = unicode_of(text[i], exact);
    read_code(codes[i], c.mark, c.dot);
    cs.push_back(c);
  }
  return cs;
}

std::string as_stored_text(std::vector<Cluster> cs) {
  // Mirrored where the override's right-to-left level mirrors them back.
  for (auto& c : cs)
    if (const auto mirror = bidi_service().mirror(c.base)) c.base = *mirror;
  return utf8_of(kAsStoredStart) + emit(cs) + utf8_of(kAsStoredEnd);
}

bool same_text(const EncodedText& e, const pc::Text& text) {
  return e.ok() && e.stored.text == text;
}

}  // namespace

std::string logical_text(const pc::Text& text, const pc::Text& codes) {
  const std::vector<Cluster> cs = stored_clusters(text, codes, false);
  // The order is its own inverse for the lines a teacher types: applied to
  // the stored order it gives the logical one back. Where it does not, the
  // stored order is kept as it stands.
  const std::string candidate = emit(stored_order(cs));
  if (same_text(encode_text(candidate), text)) return candidate;
  return as_stored_text(cs);
}

SourceForm source_form(const pc::Text& text, const pc::Text& codes, bool answer) {
  SourceForm form;
  const std::vector<Cluster> cs = stored_clusters(text, codes, true);
  EncodeOptions options;
  options.answer_layout = answer;
  form.utf8 = emit(stored_order(cs));
  EncodedText back = encode_text(form.utf8, options);
  if (!same_text(back, text)) {
    form.utf8 = as_stored_text(cs);
    back = encode_text(form.utf8, options);
  }
  if (back.stored.codes != codes) form.exact_codes = codes;
  return form;
}

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto cp = pc::decode_utf8(utf8, i);
    out.push_back(cp ? *cp : U'\uFFFD');
  }
  return out;
}

std::string text_match_key(std::string_view utf8) {
  std::u32string u = code_points(utf8);
  const UnicodeService& unicode = unicode_service();
  u = unicode.fold_case(unicode.normalise(u, UnicodeService::Normal::kNfkd));
  std::u32string key;
  bool pending_blank = false;
  for (char32_t c : u) {
    const auto category = unicode.category(c);
    if (category == UnicodeService::Category::kNonSpacingMark ||
        category == UnicodeService::Category::kFormat)
      continue;
    if (unicode.is_white_space(c)) {
      pending_blank = true;
      continue;
    }
    if (pending_blank && !key.empty()) key.push_back(U' ');
    pending_blank = false;
    key.push_back(c);
  }
  std::string out;
  for (char32_t c : key) pc::append_utf8(out, c);
  return out;
}

std::string cp862_chars(const pc::Text& bytes) {
  std::string s;
  for (int i = 0; i < bytes.length(); ++i) s += utf8_of(unicode_of(bytes[i], true));
  return s;
}

std::optional<pc::Text> cp862_bytes(std::string_view utf8) {
  pc::Text t;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto cp = pc::decode_utf8(utf8, i);
    if (!cp) return std::nullopt;
    const auto code = *cp == 0 ? std::optional<std::uint8_t>(0) : pc::cp862_from_unicode(*cp);
    if (!code || t.length() == pc::Text::kMaxLength) return std::nullopt;
    t.push_back(*code);
  }
  return t;
}

}  // namespace tools
