// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_source.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "csv_source.h"
#include "file_system.h"
#include "host/display/toml_depth.h"
#include "library/game_rules.h"
#include "messages.h"
#include "pc/text.h"
#include "text_encoding.h"

namespace tools {

namespace {

// The messages of game_number_of and read_game spell out 255, and that of list_place_of spells out
// 20. A change of either limit has to change those texts too.
constexpr int kHighestGame = 255;
constexpr int kListRows = 20;

// The known key a mistyped one was meant to be: one at most two edits away
// (case not counted), else none.
std::optional<std::string_view> meant_key(std::string_view key,
                                          std::initializer_list<std::string_view> known) {
  // This is the edit distance, with insertion, deletion and replacement at one edit each. "anser"
  // is one edit from "answer"; two swapped letters, as in "nmae", cost two and still find "name".
  // "Name" is at distance 0 from "name", so a key wrong only in its capitals gets the right
  // suggestion.
  constexpr std::size_t kMostEdits = 2;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::optional<std::string_view> best;
  std::size_t best_edits = kMostEdits + 1;
  for (const std::string_view k : known) {
    // One row of the distance table, reused for each letter of the key. After step i, row[j] is
    // the distance between the first i letters of the key and the first j letters of k.
    std::vector<std::size_t> row(k.size() + 1);
    for (std::size_t j = 0; j <= k.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= key.size(); ++i) {
      // The value up and to the left, saved before row[j] is overwritten; the replacement case
      // below needs it.
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= k.size(); ++j) {
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                           diagonal + (lower(key[i - 1]) == lower(k[j - 1]) ? 0 : 1)});
        diagonal = above;
      }
    }
    // On a tie the key listed first wins. The second condition keeps very short keys from matching
    // anything: a known key of two letters is two edits from any other two letters, which says
    // nothing about what was meant.
    if (row[k.size()] < best_edits && row[k.size()] < k.size()) {
      best_edits = row[k.size()];
      best = k;
    }
  }
  return best;
}

// A teacher's words for what the TOML parser could not read. The parser's
// own description comes last, for anyone who knows TOML.
std::string syntax_message(std::string_view description, const std::string& line_text) {
  // The tests look for phrases in the English wording of the toml++ parser. A description that
  // matches none of them falls through to the general message at the end, so a change of that
  // wording costs clarity but no error is lost.
  auto has = [&](const char* s) { return description.find(s) != std::string_view::npos; };
  // Finds the curly quote that stands first in the line. npos is the largest value, so a quote
  // that is not found never replaces one that is. This test comes before those on the description,
  // since a curly quote can make the parser complain of many different things.
  std::size_t first = std::string::npos;
  std::string curly;
  for (const char* q : {"\u201C", "\u201D", "\u201E", "\u2018", "\u2019"}) {
    const auto at = line_text.find(q);
    if (at < first) {
      first = at;
      curly = q;
    }
  }
  if (!curly.empty())
    return fill(tr("the line uses the curly quote {1}: a text goes between straight quotes "
                   "\"...\" (word processors turn them curly; write the file in a text "
                   "editor)"),
                {curly});
  // A TOML string on one line cannot hold a raw line break, so a missing closing quote reaches the
  // parser as a forbidden control character.
  if (has("parsing string") && has("control characters"))
    return tr("the text is not closed: a quote is missing");
  if (has("literal string") && has("control characters"))
    return tr("the text is not closed: a closing ' is missing");
  if (has("unknown escape sequence"))
    return tr(
        "the text holds a backslash \\ that starts no known escape; write \\\\ for a "
        "backslash");
  if (has("expected '='")) return tr("a = is missing between the key and its value");
  if (has("could not determine value type"))
    return tr(
        "the value after = is not understood: a text goes between quotes \"...\", a "
        "number is written in digits, a list between [ and ]");
  if (has("expected comma or closing ']'"))
    return tr("a comma is missing between two items of a list, or a ] after the last");
  // Both words are needed: the end of the file can also cut off an inline table, which the next
  // test handles.
  if (has("array") && has("end-of-file")) return tr("the file ends inside a list: a ] is missing");
  if (has("inline table") && has("end-of-file"))
    return tr("the file ends inside a table: a } is missing");
  if (has("cannot redefine"))
    return tr("this key was given before in the same table; each key is given once");
  if (has("table header"))
    return tr("a table header such as [[game]] is not closed: a ] is missing");
  if (has("integer") && has("expected digit"))
    return tr("a number holds a character that is not a digit");
  if (has("expected a comment or whitespace"))
    return tr(
        "something follows the value on its line: each key = value stands on a line of "
        "its own");
  if (has("expected keys, tables, whitespace or comments"))
    return tr("the line does not begin with a key: write key = value");
  return fill(tr("the file is not valid TOML ({1})"), {std::string(description)});
}

std::string line_of(const std::string& source, int line) {
  std::istringstream in(source);
  std::string text;
  for (int i = 1; i <= line && std::getline(in, text); ++i) {
  }
  return text;
}

// Reads one TOML file into a LibrarySource that several files may share. read is the entry; it
// passes each game to read_game, which uses picture_of, pair_of and the small typed readers. Those
// report a wrong value to diags and return nothing or an empty text, so reading goes on and one
// run shows many faults. Relative picture paths start from folder.
struct Reader {
  const FileSystem& files;
  std::filesystem::path file;
  std::filesystem::path folder;
  Diagnostics& diags;

  Where where(const toml::node& n) const {
    return {file.string(), static_cast<int>(n.source().begin.line)};
  }

  // The comparison is exact, capitals included. The fault is placed at the value of the key, and
  // meant_key may add a suggestion.
  void unknown_keys(const toml::table& t, std::initializer_list<std::string_view> known,
                    const std::string& what) {
    for (const auto& [k, v] : t) {
      if (std::find(known.begin(), known.end(), k.str()) != known.end()) continue;
      if (const auto meant = meant_key(k.str(), known))
        diags.error(where(v), {tr_later("unknown key \"{1}\" in {2}; is it \"{3}\"?"),
                               {k.str(), what, std::string(*meant)}});
      else
        diags.error(where(v), {tr_later("unknown key \"{1}\" in {2}"), {k.str(), what}});
    }
  }

  // A number or a date is refused, not turned into text. An empty result means that the fault has
  // been reported, so callers add no message of their own.
  std::optional<std::string> string_of(const toml::node& n, const std::string& what) {
    if (auto s = n.value<std::string>(); s && n.is_string()) return *s;
    diags.error(where(n), {tr_later("{1} must be a text between quotes \"...\""), {what}});
    return std::nullopt;
  }

  // A whole number, with the digits as written for messages.
  std::optional<long long> integer_of(const toml::node& n, const std::string& what) {
    // Only a TOML integer passes; 3.0 is refused. A text made of digits alone, such as number =
    // "12", gets a message that shows the line without quotes.
    if (n.is_integer()) return n.as_integer()->get();
    const auto* text = n.as_string();
    if (text && !text->get().empty() &&
        std::all_of(text->get().begin(), text->get().end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
      diags.error(where(n),
                  {tr_later("{1} must be a whole number, written without quotes: {1} = {2}"),
                   {what, text->get()}});
    else
      diags.error(where(n), {tr_later("{1} must be a whole number"), {what}});
    return std::nullopt;
  }

  // A value as the teacher wrote it, for the messages that name it.
  static std::string written_value(const toml::node& n) {
    // A text gets its quotes back, so that a message can show that number = "12" was a text. Other
    // values are printed by toml++.
    if (const auto* s = n.as_string()) return "\"" + s->get() + "\"";
    std::ostringstream os;
    n.visit([&](const auto& v) { os << v; });
    return os.str();
  }

  std::optional<bool> bool_of(const toml::node& n, const std::string& what) {
    if (n.is_boolean()) return n.as_boolean()->get();
    diags.error(where(n), {tr_later("{1} must be true or false"), {what}});
    return std::nullopt;
  }

  // Always returns a text with its place. After a wrong type the text is empty and the error is
  // already in diags, so callers need no case for failure.
  SourceText text_of(const toml::node& n, const std::string& what) {
    SourceText t;
    t.where = where(n);
    if (auto s = string_of(n, what)) t.utf8 = *s;
    return t;
  }

  // A picture is a file name, or a table of its file and palette settings.
  // extra names keys that the caller reads itself.
  std::optional<PictureSource> picture_of(const toml::node& n, const std::string& what,
                                          std::initializer_list<std::string_view> extra = {}) {
    // Paths are joined to the folder of the TOML file, not to the current directory; an absolute
    // path replaces that folder.
    PictureSource p;
    p.where = where(n);
    auto set_file = [&](const std::string& s, bool png) {
      (png ? p.png : p.image) = folder / std::filesystem::path(s);
    };
    // A bare file name is taken as a PNG with no palette settings.
    if (n.is_string()) {
      set_file(n.as_string()->get(), true);
      return p;
    }
    const toml::table* t = n.as_table();
    if (!t) {
      diags.error(where(n),
                  {tr_later("{1} must be a file name or a table with picture = \"...\""), {what}});
      return std::nullopt;
    }
    // The list grows by the caller's own keys, which would otherwise be reported as unknown. Since
    // it is put together at run time it is a vector, and the loop below takes the place of
    // unknown_keys.
    std::vector<std::string_view> known = {"picture",    "image",  "palette", "intensity",
                                           "background", "dither", "fit"};
    known.insert(known.end(), extra.begin(), extra.end());
    for (const auto& [k, v] : *t) {
      if (std::find(known.begin(), known.end(), k.str()) == known.end())
        diags.error(where(v), {tr_later("unknown key \"{1}\" in {2}"), {k.str(), what}});
    }
    const toml::node* pic = t->get("picture");
    const toml::node* img = t->get("image");
    // True when both keys are given or neither is; exactly one is allowed.
    if ((pic != nullptr) == (img != nullptr)) {
      diags.error(where(n), {tr_later("{1} needs either picture = \"FILE.png\" or image = "
                                      "\"FILE\" (a ready screen-image file)"),
                             {what}});
      return std::nullopt;
    }
    // If the value is not a text, the path stays empty and reading goes on, so that faults in the
    // other settings are reported too.
    if (pic) {
      if (auto s = string_of(*pic, "picture")) set_file(*s, true);
    } else if (auto s = string_of(*img, "image")) {
      set_file(*s, false);
    }
    // A value outside the range is reported and the set stays unset; it is not moved to the
    // nearest valid one.
    if (const toml::node* v = t->get("palette")) {
      if (auto i = integer_of(*v, "palette")) {
        if (*i != 0 && *i != 1)
          diags.error(
              where(*v),
              {tr_later("palette must be 0 (green, red, brown) or 1 (cyan, magenta, grey)"), {}});
        else
          p.palette.set = static_cast<int>(*i);
      }
    }
    // The optional is stored as it comes, so an absent or faulty setting stays unset, which
    // differs from false.
    if (const toml::node* v = t->get("intensity")) p.palette.intensity = bool_of(*v, "intensity");
    if (const toml::node* v = t->get("background")) {
      if (auto i = integer_of(*v, "background")) {
        if (*i < 0 || *i > 15)
          diags.error(where(*v), {tr_later("background must be a CGA colour 0 to 15"), {}});
        else
          p.palette.background = static_cast<int>(*i);
      }
    }
    if (const toml::node* v = t->get("dither")) p.dither = bool_of(*v, "dither").value_or(false);
    if (const toml::node* v = t->get("fit")) p.fit = bool_of(*v, "fit").value_or(false);
    // palette = 0 or background = 0 counts as given here, because the test is whether a value is
    // set. dither = false and fit = false pass, as they equal leaving the keys out.
    if (img && (p.palette.set || p.palette.intensity || p.palette.background || p.dither || p.fit))
      diags.error(where(n), {tr_later("{1}: palette, dither and fit apply to a PNG picture, not "
                                      "to a ready image"),
                             {what}});
    return p;
  }

  // A pair (or a slide game's question) written as a table, with the exact
  // vowel codes of its texts.
  PairSource pair_of(const toml::table& t, bool with_answer) {
    // The question of a slide game has no answer, so there "answer" is reported as an unknown key.
    PairSource p;
    if (with_answer)
      unknown_keys(t, {"question", "answer", "question_codes", "answer_codes"}, tr("a pair"));
    else
      unknown_keys(t, {"question", "question_codes"}, tr("a question"));
    // A missing text is reported at the line of the table and stays empty; the pair itself is
    // still returned.
    auto text = [&](const char* key, SourceText& out) {
      if (const toml::node* n = t.get(key))
        out = text_of(*n, key);
      else
        diags.error(where(t), {tr_later("the table needs {1} = \"...\""), {key}});
    };
    // The codes are optional. When they are absent the field stays unset, and the compiler derives
    // the codes from the vowel points of the text.
    auto codes = [&](const char* key, std::optional<SourceText>& out) {
      if (const toml::node* n = t.get(key)) out = text_of(*n, key);
    };
    text("question", p.question);
    codes("question_codes", p.question_codes);
    if (with_answer) {
      text("answer", p.answer);
      codes("answer_codes", p.answer_codes);
    }
    return p;
  }

  // The game is added to lib even when parts of it are faulty. Callers must therefore judge by
  // diags, not by the presence of the game.
  void read_game(const toml::table& t, LibrarySource& lib) {
    GameSource g;
    g.where = where(t);
    unknown_keys(t, {"number", "name", "description", "position", "pairs", "questions", "slide"},
                 tr("a game"));
    if (const toml::node* n = t.get("number")) {
      // The number goes through its written form, so that 300 gives number 0, as it is out of
      // range, while messages can still say "game 300".
      if (auto i = integer_of(*n, "number")) {
        g.number_written = std::to_string(*i);
        g.number = game_number_of(g.number_written, where(*n), diags);
      } else {
        // A value that is no integer is kept as the teacher wrote it, for game_label.
        g.number_written = written_value(*n);
      }
    } else {
      diags.error(g.where, {tr_later("a game needs its number = 1 to 255"), {}});
    }
    if (const toml::node* n = t.get("name")) {
      g.name = text_of(*n, "name");
    } else {
      diags.error(g.where, {tr_later("a game needs a name"), {}});
    }
    if (const toml::node* n = t.get("description")) {
      g.description = text_of(*n, "description");
    } else {
      // A description may be left out. Its place is then that of the game, so that a message about
      // it still has a line.
      g.description.where = g.where;
    }
    if (const toml::node* n = t.get("position")) {
      if (auto i = integer_of(*n, "position"))
        g.position = list_place_of(std::to_string(*i), where(*n), diags);
    }
    // The slide key alone decides which kind of game this is. A list that belongs to the other
    // kind is reported, not silently ignored.
    const toml::node* slide = t.get("slide");
    const toml::node* pairs = t.get("pairs");
    const toml::node* questions = t.get("questions");
    if (slide) {
      if (pairs)
        diags.error(where(*pairs), {tr_later("a slide game has questions = [...], not pairs"), {}});
      SlideSource s;
      // The three extra keys are only let through by picture_of; they are read just below.
      auto pic = picture_of(*slide, tr("the slide"), {"name", "cursor_colour", "line_colour"});
      if (pic) s.picture = *pic;
      // When the slide is a bare file name there is no table, and the name and colours keep their
      // defaults.
      if (const toml::table* st = slide->as_table()) {
        if (const toml::node* v = st->get("name")) {
          if (auto str = string_of(*v, "name")) s.dos_name = *str;
        }
        // A colour outside 0 to 3 is reported and leaves the default in place. Each colour must be
        // one digit, since the compiler stores it as a single character.
        auto colour = [&](const char* k, int& out) {
          if (const toml::node* v = st->get(k)) {
            if (auto i = integer_of(*v, k)) {
              if (*i < 0 || *i > 3)
                diags.error(where(*v), {tr_later("{1} {2} is not a colour of the screen (0 to 3)"),
                                        {k, std::to_string(*i)}});
              else
                out = static_cast<int>(*i);
            }
          }
        };
        colour("cursor_colour", s.cursor_colour);
        colour("line_colour", s.line_colour);
      }
      // Game 12 gets SLIDE12.SLG. Numbers go up to 255, and SLIDE255 has exactly the eight
      // characters a DOS name allows. Without a valid number no name is made up.
      if (s.dos_name.empty() && g.number > 0)
        s.dos_name = "SLIDE" + std::to_string(g.number) + ".SLG";
      g.slide = s;
      if (questions) {
        if (const toml::array* a = questions->as_array()) {
          // A question is a plain text or a table with exact codes. Anything else is reported by
          // text_of and kept as an empty question.
          for (const auto& q : *a) {
            if (const toml::table* qt = q.as_table())
              g.pairs.push_back(pair_of(*qt, false));
            else
              g.pairs.push_back({text_of(q, tr("a question")), {}, {}, {}});
          }
        } else {
          diags.error(where(*questions), {tr_later("questions must be a list of texts"), {}});
        }
      } else {
        diags.error(g.where,
                    {tr_later("a slide game needs questions = [...], one for each tile"), {}});
      }
    } else {
      if (questions)
        diags.error(where(*questions),
                    {tr_later("questions = [...] belong to a slide game; a text game has pairs = "
                              "[[\"question\", \"answer\"], ...]"),
                     {}});
      if (pairs) {
        if (const toml::array* a = pairs->as_array()) {
          for (const auto& p : *a) {
            // The two ways to write a pair: a table, which may carry exact codes, or a list of two
            // texts.
            if (const toml::table* pt = p.as_table()) {
              g.pairs.push_back(pair_of(*pt, true));
              continue;
            }
            const toml::array* qa = p.as_array();
            // The test for null must come first, as size is read through the same pointer. A pair
            // of the wrong shape is left out and the next one is read.
            if (!qa || qa->size() != 2) {
              diags.error(where(p), {tr_later("each pair must be [\"question\", \"answer\"]"), {}});
              continue;
            }
            g.pairs.push_back({text_of(*qa->get(0), tr("a question")),
                               text_of(*qa->get(1), tr("an answer")),
                               {},
                               {}});
          }
        } else {
          diags.error(where(*pairs),
                      {tr_later("pairs must be a list of [\"question\", \"answer\"]"), {}});
        }
      } else {
        diags.error(
            g.where,
            {tr_later("a game needs pairs = [[\"question\", \"answer\"], ...] or a slide"), {}});
      }
    }
    lib.games.push_back(std::move(g));
  }

  // The steps before the games, namely reading, decoding, the depth check and parsing, each end
  // the file on a fault, because the next one needs its result. Faults found after parsing are
  // collected and reading goes on.
  void read(LibrarySource& lib) {
    toml::table root;
    std::string error;
    const auto bytes = files.read(file, error);
    if (!bytes) {
      diags.error({file.string(), 0}, error);
      return;
    }
    const DecodedText decoded = decode_text_file(*bytes);
    if (decoded.windows_hebrew)
      diags.warning(
          {file.string(), 0},
          {tr_later("the file is not UTF-8; it was read as Windows Hebrew (code page 1255). "
                    "Save it as UTF-8 in the text editor"),
           {}});
    const std::string& text = decoded.utf8;
    // The depth is checked before toml::parse sees the text, so a file nested too deeply never
    // reaches the parser.
    int deep_line = 0;
    if (const std::string deep = toml_depth_problem(text, deep_line); !deep.empty()) {
      diags.error({file.string(), deep_line}, deep);
      return;
    }
    try {
      root = toml::parse(text, file.string());
    } catch (const toml::parse_error& e) {
      const int line = static_cast<int>(e.source().begin.line);
      // The line comes from the decoded text, the same one the parser read, so its line number
      // fits.
      diags.error({file.string(), line}, syntax_message(e.description(), line_of(text, line)));
      return;
    }
    unknown_keys(root, {"title", "splash", "game"}, tr("the library"));
    auto picture = [&](const char* k, std::optional<PictureSource>& out, const char* what) {
      if (const toml::node* n = root.get(k)) {
        // The library is shared by all files of a folder, so this also finds a title or splash
        // given in another file.
        if (out)
          diags.error(where(*n), {tr_later("a second {1} picture (one was given before)"), {k}});
        out = picture_of(*n, what);
      }
    };
    picture("title", lib.title, tr("the title picture"));
    picture("splash", lib.splash, tr("the splash picture"));
    if (const toml::node* g = root.get("game")) {
      const toml::array* a = g->as_array();
      if (!a) {
        diags.error(where(*g), {tr_later("games are written as [[game]] tables"), {}});
        return;
      }
      // More games than a library holds are refused before any is read.
      if (lib.games.size() + a->size() > static_cast<std::size_t>(library::kGameNumbers)) {
        // The sum includes the games of files read earlier, so the limit holds for the whole
        // library and not for each file.
        diags.error({file.string(), 0}, {tr_later("{1} games, more than the {2} a library holds"),
                                         {std::to_string(lib.games.size() + a->size()),
                                          std::to_string(library::kGameNumbers)}});
        return;
      }
      for (const auto& e : *a) {
        if (const toml::table* t = e.as_table())
          read_game(*t, lib);
        else
          diags.error(where(e), {tr_later("games are written as [[game]] tables"), {}});
      }
    }
  }
};

// A whole number from its digits; nullopt for anything else.
std::optional<long long> digits_of(const std::string& s) {
  // At most 12 characters, sign included, keep the value far below the limit of a long long, so
  // the sum below cannot overflow.
  if (s.empty() || s.size() > 12) return std::nullopt;
  long long v = 0;
  std::size_t i = 0;
  // A leading sign is accepted so that -5 is read as a number, and the caller can say that it is
  // out of range. A sign without digits is no number.
  const bool negative = s[0] == '-';
  if (negative || s[0] == '+') ++i;
  if (i == s.size()) return std::nullopt;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

// A TOML basic string. Control characters and the invisible direction
// controls are written as escapes, so that a reader sees them.
std::string toml_string(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    // decode_utf8 moves i past the character. The start is kept so that an ordinary character can
    // be copied with its own bytes.
    const std::size_t at = i;
    const auto cp = pc::decode_utf8(s, i);
    if (!cp) {
      // A malformed sequence becomes the escape of U+FFFD, so what is written is valid UTF-8
      // whatever came in.
      out += "\\uFFFD";
      continue;
    }
    // The range from 0x202A to 0x202E includes kAsStoredStart and kAsStoredEnd, so a text kept in
    // its stored order shows its marks in the file. A line break is escaped as well, which keeps
    // the string on one line.
    const bool invisible = *cp < 0x20 || *cp == 0x7F || *cp == 0x200E || *cp == 0x200F ||
                           (*cp >= 0x202A && *cp <= 0x202E) || (*cp >= 0x2066 && *cp <= 0x2069);
    if (*cp == '"') {
      out += "\\\"";
    } else if (*cp == '\\') {
      out += "\\\\";
    } else if (invisible) {
      char buf[16];
      // Four hex digits are enough, because every character caught by the test above lies below
      // 0x10000.
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*cp));
      out += buf;
    } else {
      out += s.substr(at, i - at);
    }
  }
  return out + "\"";
}

// The picture counts as a PNG when its path is set. Only settings that were given are written, so
// that defaults stay defaults when the file is read again. generic_string writes forward slashes,
// which need no escape in TOML.
void write_picture_keys(std::ostringstream& o, const PictureSource& p) {
  if (!p.png.empty()) {
    o << "picture = " << toml_string(p.png.generic_string()) << "\n";
    if (p.palette.set) o << "palette = " << *p.palette.set << "\n";
    if (p.palette.intensity)
      o << "intensity = " << (*p.palette.intensity ? "true" : "false") << "\n";
    if (p.palette.background) o << "background = " << *p.palette.background << "\n";
    if (p.dither) o << "dither = true\n";
  } else {
    o << "image = " << toml_string(p.image.generic_string()) << "\n";
  }
}

}  // namespace

// Returns 0 for anything unusable, after reporting it. The compiler takes 0 as a game without a
// number, leaves it out of the search for clashes and writes no file for it.
int game_number_of(const std::string& written, const Where& where, Diagnostics& diags) {
  const auto v = digits_of(written);
  if (!v) {
    diags.error(where, {tr_later("the game number \"{1}\" is not a whole number"), {written}});
    return 0;
  }
  if (*v < 1 || *v > kHighestGame) {
    diags.error(where, {tr_later("game number {1} is outside 1 to 255"), {written}});
    return 0;
  }
  return static_cast<int>(*v);
}

// Unlike a game number, 0 is valid here and means not listed. A fault gives 0 too, so only diags
// tells the two apart.
int list_place_of(const std::string& written, const Where& where, Diagnostics& diags) {
  const auto v = digits_of(written);
  if (!v) {
    diags.error(where, {tr_later("the position \"{1}\" is not a whole number"), {written}});
    return 0;
  }
  if (*v < 0 || *v > kListRows) {
    diags.error(where, {tr_later("position {1} is outside 1 to 20 of the list (0, or no position, "
                                 "leaves the game out of the list)"),
                        {written}});
    return 0;
  }
  return static_cast<int>(*v);
}

// An empty result means the text may be parsed. line is set in either case and has a use only when
// there is a problem.
std::string toml_depth_problem(std::string_view text, int& line) {
  const host::TomlDepth depth = host::check_toml_depth(text);
  line = static_cast<int>(depth.line);
  if (depth.ok()) return {};
  return depth.fault == host::TomlDepthFault::kLongKey
             ? fill(tr("a key of more than {1} parts: the file cannot be read"),
                    {std::to_string(host::kMaxTomlKeyParts)})
             : fill(tr("tables and lists nested deeper than {1} levels: the file cannot be read"),
                    {std::to_string(host::kMaxTomlNesting)});
}

LibrarySource read_library_source(const FileSystem& fs, const std::filesystem::path& source,
                                  const CsvGameOptions& csv, Diagnostics& diags) {
  LibrarySource lib;
  std::vector<std::filesystem::path> files;
  // Capitals in the extension do not matter, so QUIZ.CSV is taken as a CSV source.
  auto is_csv = [](const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (auto& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".csv" || ext == ".tsv" || ext == ".txt";
  };
  const FileKind kind = fs.kind(source);
  if (kind == FileKind::kFolder) {
    for (const auto& name : fs.list(source))
      if (std::filesystem::path(name).extension() == ".toml") files.push_back(source / name);
    // Sorted so that the order of the games, and which of two clashing ones counts as the first,
    // does not depend on how the folder is listed.
    std::sort(files.begin(), files.end());
    if (files.empty())
      diags.error({source.string()}, {tr_later("the folder holds no .toml file"), {}});
  } else if (kind != FileKind::kMissing) {
    // A CSV source holds one game and returns here, before the test below that refuses the options
    // meant for it.
    if (is_csv(source)) {
      lib.games.push_back(read_csv_game(fs, source, csv, diags));
      return lib;
    }
    files.push_back(source);
  } else {
    diags.error({source.string()}, {tr_later("no such file or folder"), {}});
  }
  if (csv.name || csv.description || csv.number || csv.position)
    diags.error({source.string()},
                {tr_later("--name, --description, --number and --position are for "
                          "a CSV source; a TOML source gives them itself"),
                 {}});
  // Each file gets a Reader of its own but all fill the same library. A fault in one file does not
  // stop the next from being read.
  for (const auto& f : files) {
    Reader r{fs, f, f.parent_path(), diags};
    r.read(lib);
  }
  return lib;
}

// The counterpart of Reader::read: texts pass through toml_string, and tables for pairs are used
// only where exact codes need them. The order of the keys matters, because in TOML a key belongs
// to the last table header above it.
std::string library_source_toml(const LibrarySource& lib) {
  std::ostringstream o;
  o << "# A Vorur game library: build it with  vorur-make build THIS_FILE -o DIR\n";
  if (lib.title) {
    o << "\n[title]\n";
    write_picture_keys(o, *lib.title);
  }
  if (lib.splash) {
    o << "\n[splash]\n";
    write_picture_keys(o, *lib.splash);
  }
  for (const auto& g : lib.games) {
    o << "\n[[game]]\nnumber = " << g.number << "\nname = " << toml_string(g.name.utf8) << "\n";
    if (!g.description.utf8.empty())
      o << "description = " << toml_string(g.description.utf8) << "\n";
    if (g.position != 0) o << "position = " << g.position << "\n";
    if (g.slide) {
      // The questions must stand before [game.slide]; after that header they would become keys of
      // the slide.
      o << "questions = [\n";
      for (const auto& p : g.pairs) {
        // The table form is needed only to carry exact codes. Without them a plain text is enough,
        // and easier to edit.
        if (p.question_codes)
          o << "  {question = " << toml_string(p.question.utf8)
            << ", question_codes = " << toml_string(p.question_codes->utf8) << "},\n";
        else
          o << "  " << toml_string(p.question.utf8) << ",\n";
      }
      o << "]\n\n[game.slide]\n";
      // From here on every key belongs to the slide, including name, which is the slide's DOS name
      // and not that of the game.
      write_picture_keys(o, g.slide->picture);
      o << "name = " << toml_string(g.slide->dos_name) << "\n";
      o << "cursor_colour = " << g.slide->cursor_colour << "\n";
      o << "line_colour = " << g.slide->line_colour << "\n";
    } else {
      o << "pairs = [\n";
      for (const auto& p : g.pairs) {
        // One text with exact codes is enough to turn the pair into a table, as a list of two
        // texts has no room for them. Only the codes that exist are written, so the other text
        // still gets its codes from its vowel points.
        if (p.question_codes || p.answer_codes) {
          o << "  {question = " << toml_string(p.question.utf8)
            << ", answer = " << toml_string(p.answer.utf8);
          if (p.question_codes) o << ", question_codes = " << toml_string(p.question_codes->utf8);
          if (p.answer_codes) o << ", answer_codes = " << toml_string(p.answer_codes->utf8);
          o << "},\n";
        } else {
          o << "  [" << toml_string(p.question.utf8) << ", " << toml_string(p.answer.utf8)
            << "],\n";
        }
      }
      o << "]\n";
    }
  }
  return o.str();
}

}  // namespace tools
