// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_source.h"

#include <algorithm>
#include <array>
#include <vector>

#include "hebrew_text.h"
#include "messages.h"
#include "text_encoding.h"

namespace tools {

namespace {

// The order decides ties: separate starts with the first and changes only for a strictly larger
// count.
constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};

// The file's text as UTF-8; a warning when it was another encoding.
std::string file_text(const std::vector<std::uint8_t>& bytes, const Where& where, Diagnostics& d) {
  DecodedText text = decode_text_file(bytes);
  if (text.windows_hebrew)
    d.warning(where,
              {tr_later("the file is not UTF-8; it was read as Windows Hebrew (code page 1255). "
                        "Spreadsheet programs write UTF-8 when you save as \"CSV UTF-8\""),
               {}});
  // The text is a member of a local, which a plain return would copy; the move avoids that.
  return std::move(text.utf8);
}

// The line is where the row begins, as a quoted cell can run over several lines.
struct Row {
  int line = 0;
  std::vector<std::string> cells;
};

// Reads one character at a time, inside or outside quotes. Separators and line ends count only
// outside. A blank line still gives a row, with one empty cell, which row_cells later reduces to
// none.
std::vector<Row> parse_rows(std::string_view text, char sep, const Where& where, Diagnostics& d) {
  std::vector<Row> rows;
  Row row;
  std::string cell;
  int line = 1;
  row.line = line;
  bool quoted = false, was_quoted = false;
  auto end_cell = [&] {
    row.cells.push_back(cell);
    cell.clear();
    was_quoted = false;
  };
  auto end_row = [&] {
    end_cell();
    rows.push_back(row);
    row = Row{};
    row.line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside quotes stands for one, and the second is skipped: "a ""b""" is
        // read as a "b".
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        // Line ends inside a cell are counted too, so that later rows keep their true line
        // numbers.
        if (c == '\n') ++line;
        cell.push_back(c);
      }
      continue;
    }
    // A quote opens a quoted cell only at its very start. Elsewhere it is ordinary text, so 5"
    // keeps its mark, and text after a closing quote joins the cell: "ab"c gives abc.
    if (c == '"' && cell.empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (c == sep) {
      end_cell();
    } else if (c == '\r' || c == '\n') {
      // CR LF is taken as one line end; a lone CR or LF also ends the row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Must come before end_row, which gives the next row its line number.
      ++line;
      end_row();
    } else {
      cell.push_back(c);
    }
  }
  // An unclosed quote has swallowed the text to its end, so the start of the row is the useful
  // place to name.
  if (quoted)
    d.error({where.file, row.line}, {tr_later("a cell opens a quote that is not closed"), {}});
  // The last row may lack a line end. When the text does end with one, nothing is pending and no
  // extra row is added.
  if (!cell.empty() || !row.cells.empty()) end_row();
  return rows;
}

// Declared early because row_cells uses it before its definition.
std::string trim(const std::string& s);

// The cells of a row as a pair reads them: trimmed, empty ones at its end left out.
std::vector<std::string> row_cells(const Row& r) {
  // Empty cells at the front or in the middle stay, so positions still tell question from answer:
  // ",x" gives two cells, while "a,b,," also gives two.
  std::vector<std::string> cells;
  for (const auto& c : r.cells) cells.push_back(trim(c));
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// The outcome of reading the text with one separator.
struct Separation {
  char separator = ',';
  std::vector<Row> rows;
  int pairs = 0;  // rows of two cells
  int rows_with_cells = 0;
  std::vector<int> other_lines;  // rows another separator would make pairs of
};

const char* separator_words(char sep) {
  return sep == '\t' ? tr("tabs") : sep == ';' ? tr("semicolons") : tr("commas");
}

// The separator that gives two cells on the most rows (counted outside
// quotes), ties going tab, then semicolon, then comma.
Separation separate(std::string_view text, const Where& where, Diagnostics& d) {
  std::array<Separation, kSeparators.size()> tries;
  // Faults found while trying separators are dropped with this object; those of the chosen one are
  // reported by the last parse below.
  Diagnostics scratch;
  for (std::size_t k = 0; k < kSeparators.size(); ++k) {
    Separation& t = tries[k];
    t.separator = kSeparators[k];
    t.rows = parse_rows(text, t.separator, where, scratch);
    for (const Row& r : t.rows) {
      const std::size_t cells = row_cells(r).size();
      t.rows_with_cells += cells > 0 ? 1 : 0;
      t.pairs += cells == 2 ? 1 : 0;
    }
  }
  std::size_t best = 0;
  // When no separator gives a pair, the first one, tab, stays chosen.
  for (std::size_t k = 1; k < tries.size(); ++k)
    if (tries[k].pairs > tries[best].pairs) best = k;
  // The chosen try is emptied by the move, which is why the next loop must skip it.
  Separation chosen = std::move(tries[best]);
  // Rows another separator makes pairs of, where this one does not.
  for (std::size_t k = 0; k < tries.size(); ++k) {
    if (k == best) continue;
    for (const Row& r : tries[k].rows)
      if (row_cells(r).size() == 2) chosen.other_lines.push_back(r.line);
  }
  // A line that is a pair under the chosen separator is no disagreement. With semicolons, "a;b,c"
  // is the pair a and "b,c", so its being a pair with commas too does not matter.
  std::erase_if(chosen.other_lines, [&](int line) {
    return std::any_of(chosen.rows.begin(), chosen.rows.end(),
                       [&](const Row& r) { return r.line == line && row_cells(r).size() == 2; });
  });
  // Sorting brings equal lines together for unique, and puts the earliest first, where
  // read_csv_game takes it for its warning.
  std::sort(chosen.other_lines.begin(), chosen.other_lines.end());
  chosen.other_lines.erase(std::unique(chosen.other_lines.begin(), chosen.other_lines.end()),
                           chosen.other_lines.end());
  (void)parse_rows(text, chosen.separator, where, d);  // its own faults, said once
  return chosen;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Both sides go through text_match_key, so the cell and the words are compared in the same form.
bool header_word(const std::string& cell, std::initializer_list<const char*> words) {
  const std::string key = text_match_key(cell);
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return key == text_match_key(w); });
}

// Quotes a cell that holds a comma, a quote or a line end, or has blanks at its ends, and doubles
// the quotes within: a "b" becomes "a ""b""".
std::string csv_cell(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos && s == trim(s)) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

}  // namespace

// Fills the game from the options first, then reads the pairs. Faulty rows are reported and left
// out while reading goes on, so the caller must look at d as well as the result.
GameSource read_csv_game(const FileSystem& files, const std::filesystem::path& file,
                         const CsvGameOptions& options, Diagnostics& d) {
  GameSource g;
  g.from_csv = true;
  const Where whole{file.string(), 0};
  g.where = {file.string(), 1};
  g.name.where = g.description.where = g.where;
  // Without a given name the game takes the file's name, less its extension.
  g.name.utf8 = options.name.value_or(file.stem().string());
  if (options.description) g.description.utf8 = *options.description;
  if (options.number) {
    g.number_written = *options.number;
    g.number = game_number_of(*options.number, whole, d);
  }
  if (options.position) g.position = list_place_of(*options.position, whole, d);

  std::string error;
  const auto bytes = files.read(file, error);
  if (!bytes) {
    d.error(whole, error);
    // The game returned here has its name and options but no pairs.
    return g;
  }
  const std::string text = file_text(*bytes, whole, d);
  const Separation sep = separate(text, whole, d);
  if (!sep.other_lines.empty())
    d.warning({file.string(), sep.other_lines.front()},
              {tr_later("the rows disagree on what separates their cells: they are read as "
                        "separated by {1}, as on {2} rows; {3} rows, this one first, are "
                        "separated otherwise"),
               {separator_words(sep.separator), std::to_string(sep.pairs),
                std::to_string(sep.other_lines.size())}});
  // Only the first row with cells can be a heading, and both of its cells must match. The flag is
  // cleared either way, so the same words further down are read as a pair.
  bool first = true;
  for (const Row& r : sep.rows) {
    const std::vector<std::string> cells = row_cells(r);
    if (cells.empty()) continue;
    const Where at{file.string(), r.line};
    if (first) {
      first = false;
      if (cells.size() >= 2 && header_word(cells[0], {"question", "questions", "שאלה", "שאלות"}) &&
          header_word(cells[1], {"answer", "answers", "תשובה", "תשובות"}))
        continue;
    }
    // The second cell can be empty here only when a later one is filled, as in "a,,c"; empty cells
    // at the end are already gone.
    if (cells.size() < 2 || cells[1].empty()) {
      d.error(at, {tr_later("the row \"{1}\" has a question but no answer: a row holds the "
                            "question in its first cell and the answer in its second"),
                   {cells[0]}});
      continue;
    }
    if (cells[0].empty()) {
      d.error(at, {tr_later("the row of the answer \"{1}\" has no question"), {cells[1]}});
      continue;
    }
    // Extra cells cost only a warning: the pair is still taken.
    if (cells.size() > 2) d.warning(at, {tr_later("the cells after the answer are left out"), {}});
    PairSource p;
    p.question = {cells[0], at};
    p.answer = {cells[1], at};
    g.pairs.push_back(p);
  }
  // Said only when there is no other error, since rows refused above already explain the lack of
  // pairs.
  if (g.pairs.empty() && !d.has_errors()) d.error(whole, {tr_later("the file holds no pair"), {}});
  return g;
}

// Games from other sources are left as they are; for those from CSV, a number or place not given
// becomes 1.
void apply_csv_defaults(LibrarySource& lib, const CsvGameOptions& options) {
  for (auto& g : lib.games) {
    if (!g.from_csv) continue;
    if (!options.number) g.number = 1;
    if (!options.position) g.position = 1;
  }
}

std::string csv_of_game(const GameSource& game) {
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
  std::string out = "\xEF\xBB\xBF";
  out +=
      game.slide ? std::string(tr("question")) : std::string(tr("question")) + "," + tr("answer");
  out += "\r\n";
  for (const auto& p : game.pairs) {
    out += csv_cell(p.question.utf8);
    // A game with a slide is written with questions alone, matching its one-column heading.
    if (!game.slide) out += "," + csv_cell(p.answer.utf8);
    out += "\r\n";
  }
  return out;
}

}  // namespace tools
