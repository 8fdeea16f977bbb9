// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_compiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "hebrew_text.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "messages.h"
#include "picture_source.h"
#include "stored_library.h"

namespace tools {

namespace {

Where where_in(const SourceText& t, std::size_t byte_offset) {
  Where w = t.where;
  if (w.line > 0)
    w.line += static_cast<int>(std::count(
        t.utf8.begin(),
        t.utf8.begin() + static_cast<std::ptrdiff_t>(std::min(byte_offset, t.utf8.size())), '\n'));
  return w;
}

// What encode_field needs to know of a field. The capacity counts characters without their vowel
// points, the same measure as StoredText::length.
struct FieldKind {
  bool marks;   // vowel codes allowed
  bool answer;  // the board's two-line layout
  int capacity;
};

// A text of more characters than this many times its field's is refused
// before it is encoded.
constexpr std::size_t kFarTooLong = 2;

// Serves the name and the description alike. With marks false, encode_text drops vowel points with
// a warning, or makes them errors when strict.
constexpr FieldKind kNameField{false, false, library::kNameCapacity};
constexpr FieldKind kQuestionField{true, false, library::kQuestionCapacity};
constexpr FieldKind kAnswerField{true, true, library::kAnswerCapacity};

// A text of the source in its stored form, with its exact codes when the
// source gives them. Problems go to d, prefixed with what the text is.
bool encode_field(const SourceText& t, const std::optional<SourceText>& exact_codes,
                  const FieldKind& kind, const std::string& what, const CompileOptions& options,
                  Diagnostics& d, StoredText& out) {
  // Reports and returns false in one step, so that each length test can end with return
  // too_long(...). The length is passed twice: as a number to choose singular or plural, and as
  // text to fill {2}.
  auto too_long = [&](std::size_t length) {
    d.error(t.where, {trn_later("{1} has {2} character (vowel points not counted); it holds at "
                                "most {3}",
                                "{1} has {2} characters (vowel points not counted); it holds at "
                                "most {3}"),
                      static_cast<unsigned long>(length),
                      {what, std::to_string(length), std::to_string(kind.capacity)}});
    return false;
  };
  // Far too long for the field: refused by a count, before the encoding's
  // work (and memory) for every character. A text near the limit is counted
  // exactly once encoded.
  if (const std::size_t count = character_count(t.utf8);
      count > kFarTooLong * static_cast<std::size_t>(kind.capacity))
    return too_long(count);
  EncodeOptions eo;
  eo.allow_marks = kind.marks;
  eo.strict = options.strict;
  eo.answer_layout = kind.answer;
  EncodedText e = encode_text(t.utf8, eo);
  // Warnings are passed on even when errors follow, so that one run shows both. Each offset into
  // the text becomes a line through where_in.
  for (const auto& w : e.warnings) d.warning(where_in(t, w.byte_offset), what + ": " + w.message);
  for (const auto& err : e.errors) d.error(where_in(t, err.byte_offset), what + ": " + err.message);
  if (!e.ok()) return false;
  out = e.stored;
  // This is the exact test, on the length encode_text counted. That length can exceed what
  // out.text holds, so the size of out.text would not do here. By now out is already filled; a
  // caller may use it only when the result is true.
  if (out.length > kind.capacity) return too_long(static_cast<std::size_t>(out.length));
  // Exact codes replace those that encode_text derived from the niqqud. They are checked on their
  // own: every character must exist in code page 862, and there may be no more of them than the
  // field holds.
  if (exact_codes) {
    const auto codes = cp862_bytes(exact_codes->utf8);
    if (!codes) {
      d.error(exact_codes->where,
              {tr_later("{1}: the vowel codes hold a character outside code page 862"), {what}});
      return false;
    }
    if (codes->length() > kind.capacity) {
      d.error(exact_codes->where,
              {tr_later("{1}: {2} vowel codes, more than the {3} the field holds"),
               {what, std::to_string(codes->length()), std::to_string(kind.capacity)}});
      return false;
    }
    // The niqqud of the text is for reading; the codes are stored as given.
    if (out.has_marks && logical_text(out.text, *codes) != logical_text(out.text, out.codes))
      d.warning(exact_codes->where,
                {tr_later("{1}: the vowel points of the text differ from its vowel codes; the "
                          "codes are stored"),
                 {what}});
    // The warning above does not stop the given codes from winning. has_marks is set even for a
    // text without any niqqud, since compile_library writes codes only for texts that have it set.
    out.codes = *codes;
    out.has_marks = true;
  }
  return true;
}

// The name is split at its first dot and the rest must be exactly ".SLG". FARM.SLG passes;
// FARM.B.SLG fails because its rest is ".B.SLG", and farm.slg fails because small letters are
// refused. One to eight characters must stand before the dot.
bool valid_dos_name(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8) return false;
  if (name.substr(dot) != ".SLG") return false;
  for (std::size_t i = 0; i < dot; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

// The picture that first claimed a slide name. The pointer leads into the LibrarySource, which
// must stay in place while the map of slides is in use. Paths are compared in normal form, so
// art/../farm.png and farm.png are the same picture.
struct SlideUse {
  const PictureSource* source;
  bool same_as(const PictureSource& o) const {
    return source->png.lexically_normal() == o.png.lexically_normal() &&
           source->image.lexically_normal() == o.image.lexically_normal() &&
           source->palette.set == o.palette.set &&
           source->palette.background == o.palette.background &&
           source->palette.intensity == o.palette.intensity && source->dither == o.dither;
  }
};

// The count goes in twice, once to choose the plural form and once as the number shown. The pairs
// of a slide game are called questions, since they have no answers of their own.
std::string plural_pairs(std::size_t count, bool slide) {
  return fill(slide ? trn("{1} question", "{1} questions", static_cast<unsigned long>(count))
                    : trn("{1} pair", "{1} pairs", static_cast<unsigned long>(count)),
              {std::to_string(count)});
}

// What the pupil sees of a game whose pairs do not fill a board (the player
// leaves the squares without a question empty), and what fills one.
std::string empty_squares_warning(const std::string& label, const std::string& pairs,
                                  std::size_t count) {
  // The loop finds the smallest board that holds all pairs and the largest one they more than
  // fill. For 12 pairs, below is 3 and board is 4, so 4 squares stay empty and the hint names 9
  // and 16 pairs. For 5 pairs, below stays 0 and only the 3 x 3 board is named.
  constexpr std::array<std::size_t, 3> kBoards = {3, 4, 5};
  std::size_t board = kBoards.back(), below = 0;
  for (const std::size_t n : kBoards) {
    if (n * n < count) below = n;
    if (n * n >= count) {
      board = n;
      break;
    }
  }
  // The subtraction is unsigned, so count must not exceed 25. compile_library refuses longer lists
  // before it calls this.
  const std::size_t empty = board * board - count;
  const std::string squares = fill(
      trn("the {1} x {1} board will have {2} empty square",
          "the {1} x {1} board will have {2} empty squares", static_cast<unsigned long>(empty)),
      {std::to_string(board), std::to_string(empty)});
  const std::string fills = below == 0
                                ? fill(tr("{1} pairs fill a {2} x {2}"),
                                       {std::to_string(board * board), std::to_string(board)})
                                : fill(tr("{1} pairs fill a {2} x {2}, {3} a {4} x {4}"),
                                       {std::to_string(below * below), std::to_string(below),
                                        std::to_string(board * board), std::to_string(board)});
  return fill(tr("{1} has {2}: {3}; {4}"), {label, pairs, squares, fills});
}

}  // namespace

// The number is shown as written, not as read, so that a game whose number was refused can still
// be named in messages.
std::string game_label(const GameSource& g) {
  // A game without a number (a CSV file's, or a faulty source's) by its name.
  if (g.number_written.empty())
    return g.name.utf8.empty() ? std::string(tr("the game"))
                               : fill(tr("the game \"{1}\""), {g.name.utf8});
  return fill(tr("game {1}"), {g.number_written});
}

// The questions are read back from the finished bytes, so the size follows what the file holds and
// not the list in the source.
int board_size_of(const CompiledGame& game) {
  return library::board_size_for(decode_stored_game(game.file.bytes).questions);
}

std::string board_argument(int board_size) {
  constexpr int kSmallestBoard = 3;
  return std::to_string(board_size - kSmallestBoard + 1);
}

// Three passes: clashes of numbers and positions between games, then the texts and records of each
// game, then the pictures. A fault is reported to d and the work goes on, so that one run finds as
// many faults as it can.
CompiledLibrary compile_library(const FileSystem& files, const LibrarySource& lib,
                                const CompileOptions& options, Diagnostics& d) {
  CompiledLibrary out;
  auto say = [&](const std::string& line) {
    if (!options.quiet && options.progress) options.progress(line);
  };
  // Both maps keep the first game that holds a number or position, because emplace leaves an
  // existing entry alone; the message can then point back to it. Number 0 means no usable number
  // and position 0 means not listed, so zeros never clash.
  std::map<int, const GameSource*> by_number;
  std::map<int, const GameSource*> by_position;
  for (const auto& g : lib.games) {
    if (g.number > 0) {
      auto [it, fresh] = by_number.emplace(g.number, &g);
      if (!fresh)
        d.error(g.where, {tr_later("game number {1} is used again (first at {2})"),
                          {g.number_written, it->second->where.str()}});
    }
    if (g.position > 0) {
      auto [it, fresh] = by_position.emplace(g.position, &g);
      if (!fresh)
        d.error(g.where,
                {tr_later("position {1} is held by {2} already; each listed game needs its own "
                          "position 1 to 20"),
                 {std::to_string(g.position), game_label(*it->second)}});
    }
  }

  // One entry for each slide name, so a picture shared by several games is converted once. The map
  // also puts the slides in order of name.
  std::map<std::string, SlideUse> slides;
  const std::size_t total = lib.games.size();
  std::size_t done = 0;
  for (const auto& g : lib.games) {
    // Counted before anything can skip the game, so the progress numbers have no gaps.
    ++done;
    if (total > 1)
      say("[" + std::to_string(done) + "/" + std::to_string(total) + "] " + game_label(g));
    const std::string label = game_label(g);
    StoredText name, description;
    // Both fields are checked, so that each fault of either is reported.
    const bool name_ok =
        encode_field(g.name, {}, kNameField, fill(tr("{1}, name"), {label}), options, d, name);
    const bool description_ok =
        encode_field(g.description, {}, kNameField, fill(tr("{1}, description"), {label}), options,
                     d, description);
    const bool names_ok = name_ok && description_ok;

    const bool slide = g.slide.has_value();
    // Must come before the loop below, which uses the pair's index in arrays of kPairs elements.
    if (g.pairs.size() > static_cast<std::size_t>(library::kPairs)) {
      d.error(g.where, {tr_later("{1} has {2}; a game holds at most 25"),
                        {label, plural_pairs(g.pairs.size(), slide)}});
      continue;
    }
    // Pairs that the source does not give stay empty texts here and are still written as records.
    std::array<StoredText, library::kPairs> q{}, a{};
    bool ok = names_ok;
    std::set<std::string> answers_seen;
    for (std::size_t i = 0; i < g.pairs.size(); ++i) {
      const PairSource& p = g.pairs[i];
      const std::string what = fill(tr("{1}, question {2}"), {label, std::to_string(i + 1)});
      const bool q_ok =
          encode_field(p.question, p.question_codes, kQuestionField, what, options, d, q[i]);
      // encode_field has already run when this is evaluated, so an earlier fault does not keep
      // later texts from being checked.
      ok = q_ok && ok;
      if (q_ok && (q[i].length == 0 || (q[i].length == 1 && q[i].text[0] == ' ')))
        d.warning(p.question.where,
                  {tr_later("{1} is empty; the player counts it as missing"), {what}});
      // A slide game gives no answers; two of its answer slots are filled further down with the
      // slide's name and colours.
      if (slide) continue;
      const std::string awhat = fill(tr("{1}, answer {2}"), {label, std::to_string(i + 1)});
      const bool a_ok =
          encode_field(p.answer, p.answer_codes, kAnswerField, awhat, options, d, a[i]);
      ok = a_ok && ok;
      if (a_ok && a[i].length == 0) d.warning(p.answer.where, {tr_later("{1} is empty"), {awhat}});
      // Only the first answer is tested, because that is where a slide game keeps its slide's
      // name.
      if (a_ok && i == 0 && a[i].text.bytes().find(".SLG") != std::string_view::npos) {
        d.error(p.answer.where, {tr_later("{1} contains \".SLG\", which would make the player "
                                          "take the game for a slide game"),
                                 {awhat}});
        ok = false;
      }
      // The stored characters are compared, without their vowel codes, so two answers that differ
      // only in vowel points count as the same. Empty answers are left out; they have a warning of
      // their own.
      if (a_ok && a[i].length > 0 && !answers_seen.insert(std::string(a[i].text.bytes())).second)
        d.warning(p.answer.where, {tr_later("{1} is the same as an earlier answer; the pupil "
                                            "cannot tell their squares apart"),
                                   {awhat}});
    }
    const std::size_t count = g.pairs.size();
    // 9, 16 and kPairs pairs fill a board exactly.
    if (count > 0 && count < library::kPairs && count != 9 && count != 16)
      d.warning(g.where, empty_squares_warning(label, plural_pairs(count, slide), count));
    std::string slide_name;
    if (slide) {
      const SlideSource& s = *g.slide;
      if (!valid_dos_name(s.dos_name)) {
        d.error(s.picture.where, {tr_later("{1}: the slide's name \"{2}\" must be a DOS name of "
                                           "up to 8 letters, digits, _ or - followed by .SLG, in "
                                           "capitals (like FARM.SLG)"),
                                  {label, s.dos_name}});
        ok = false;
      } else if (s.dos_name == upper_ascii(library::kTitleFileName)) {
        d.error(s.picture.where,
                {tr_later("{1}: VORUR.SLG is the title picture's name; give the slide another"),
                 {label}});
        ok = false;
      } else {
        // Several games may share a slide name as long as the picture is the same. The first game
        // to use the name claims it, and a later one with another picture is refused.
        auto [it, fresh] = slides.emplace(s.dos_name, SlideUse{&s.picture});
        if (!fresh && !it->second.same_as(s.picture)) {
          d.error(s.picture.where, {tr_later("{1}: the slide name {2} is already used for "
                                             "another picture (at {3})"),
                                    {label, s.dos_name, it->second.source->where.str()}});
          ok = false;
        }
      }
      slide_name = s.dos_name;
      // A slide game is stored in the layout of a text game: the first answer holds the slide's
      // name and the last one holds two digits. Cursor colour 3 and line colour 1 give "31".
      a[0].text = pc::Text(s.dos_name);
      a[library::kPairs - 1].text = pc::Text(std::string{static_cast<char>('0' + s.cursor_colour),
                                                         static_cast<char>('0' + s.line_colour)});
    }
    // Without a number there is no file name to write to. The game is dropped only here, after its
    // texts and slide have been checked.
    if (!ok || g.number == 0) continue;

    CompiledGame cg;
    cg.source = &g;
    cg.number = g.number;
    cg.position = g.position;
    cg.names_record = library::encode_names_record({name.text, description.text});
    cg.slide_name = slide_name;
    std::vector<std::uint8_t>& file = cg.file.bytes;
    // Appends one record, so the order of the calls is the order of the records in the file.
    auto add = [&](const pc::Text& qf, const pc::Text& af) {
      const auto rec = library::encode_game_record({qf, af});
      file.insert(file.end(), rec.begin(), rec.end());
    };
    // All kPairs records are written whatever the number of pairs, so the vowel list, where there
    // is one, has a fixed place right after them.
    for (std::size_t i = 0; i < library::kPairs; ++i) add(q[i].text, a[i].text);
    pc::Text list;
    for (int k = 1; k <= library::kPairs; ++k)
      if (q[static_cast<std::size_t>(k - 1)].has_marks ||
          a[static_cast<std::size_t>(k - 1)].has_marks)
        list.push_back(library::vowel_list_char(k));
    if (!list.empty()) {
      add(list, pc::Text());
      // The codes follow in the order of the list. If pairs 2 and 7 have vowel points, the 25
      // pairs are followed by the list, then the codes of pair 2, then those of pair 7. A text
      // without marks in a listed pair gives empty codes. A game without any marks has neither
      // list nor code records.
      for (int i = 0; i < list.length(); ++i) {
        const auto k = static_cast<std::size_t>(library::vowel_list_pair(list[i]) - 1);
        add(q[k].codes, a[k].codes);
      }
    }
    cg.file.name = std::string(library::game_file_name(g.number).bytes());
    out.games.push_back(std::move(cg));
  }

  auto picture = [&](const std::optional<PictureSource>& p, const char* name,
                     std::optional<OutputFile>& to) {
    if (!p) return;
    say(fill(tr("picture {1}"), {name}));
    // When the conversion fails the output stays unset and the reason is in d.
    if (auto bytes = picture_source_file(files, *p, false, d))
      to = OutputFile{name, std::move(*bytes)};
  };
  picture(lib.title, library::kTitleFileName, out.title);
  picture(lib.splash, library::kSplashFileName, out.splash);
  // Holds also the slides of games that were dropped for some other fault, so the faults of their
  // pictures are reported in the same run.
  for (const auto& [name, s] : slides) {
    say(fill(tr("slide {1}"), {name}));
    if (auto bytes = picture_source_file(files, *s.source, true, d))
      out.slides.push_back({name, std::move(*bytes)});
  }
  return out;
}

}  // namespace tools
