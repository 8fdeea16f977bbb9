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

constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};

// The file's text as UTF-8; a warning when it was another encoding.
std::string file_text(const std::vector<std::uint8_t>& bytes, const Where& where, Diagnostics& d) {
  DecodedText text = decode_text_file(bytes);
  if (text.windows_hebrew)
    d.warning(where, tr("the file is not UTF-8; it was read as Windows Hebrew (code page 1255). "
                        "Spreadsheet programs write UTF-8 when you save as \"CSV UTF-8\""));
  return std::move(text.utf8);
}

struct Row {
  int line = 0;
  std::vector<std::string> cells;
};

// The separator that the first line uses most, outside quotes.
char separator_of(std::string_view text) {
  std::array<int, kSeparators.size()> counts{};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (quoted) continue;
    for (std::size_t k = 0; k < kSeparators.size(); ++k)
      if (c == kSeparators[k]) ++counts[k];
  }
  const auto best = std::max_element(counts.begin(), counts.end());
  return *best == 0 ? ',' : kSeparators[static_cast<std::size_t>(best - counts.begin())];
}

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
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        cell.push_back(c);
      }
      continue;
    }
    if (c == '"' && cell.empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (c == sep) {
      end_cell();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      end_row();
    } else {
      cell.push_back(c);
    }
  }
  if (quoted) d.error({where.file, row.line}, tr("a cell opens a quote that is not closed"));
  if (!cell.empty() || !row.cells.empty()) end_row();
  return rows;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool header_word(const std::string& cell, std::initializer_list<const char*> words) {
  const std::string key = text_match_key(cell);
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return key == text_match_key(w); });
}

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

GameSource read_csv_game(const FileSystem& files, const std::filesystem::path& file,
                         const CsvGameOptions& options, Diagnostics& d) {
  GameSource g;
  g.from_csv = true;
  const Where whole{file.string(), 0};
  g.where = {file.string(), 1};
  g.name.where = g.description.where = g.where;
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
    return g;
  }
  const std::string text = file_text(*bytes, whole, d);
  const std::vector<Row> rows = parse_rows(text, separator_of(text), whole, d);
  bool first = true;
  for (const Row& r : rows) {
    std::vector<std::string> cells;
    for (const auto& c : r.cells) cells.push_back(trim(c));
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    if (cells.empty()) continue;
    const Where at{file.string(), r.line};
    if (first) {
      first = false;
      if (cells.size() >= 2 && header_word(cells[0], {"question", "questions", "שאלה", "שאלות"}) &&
          header_word(cells[1], {"answer", "answers", "תשובה", "תשובות"}))
        continue;
    }
    if (cells.size() < 2 || cells[1].empty()) {
      d.error(at, fill(tr("the row \"{1}\" has a question but no answer: a row holds the "
                          "question in its first cell and the answer in its second"),
                       {cells[0]}));
      continue;
    }
    if (cells[0].empty()) {
      d.error(at, fill(tr("the row of the answer \"{1}\" has no question"), {cells[1]}));
      continue;
    }
    if (cells.size() > 2) d.warning(at, tr("the cells after the answer are left out"));
    PairSource p;
    p.question = {cells[0], at};
    p.answer = {cells[1], at};
    g.pairs.push_back(p);
  }
  if (g.pairs.empty() && !d.has_errors()) d.error(whole, tr("the file holds no pair"));
  return g;
}

void apply_csv_defaults(LibrarySource& lib, const CsvGameOptions& options) {
  for (auto& g : lib.games) {
    if (!g.from_csv) continue;
    if (!options.number) g.number = 1;
    if (!options.position) g.position = 1;
  }
}

std::string csv_of_game(const GameSource& game) {
  std::string out = "\xEF\xBB\xBF";
  out +=
      game.slide ? std::string(tr("question")) : std::string(tr("question")) + "," + tr("answer");
  out += "\r\n";
  for (const auto& p : game.pairs) {
    out += csv_cell(p.question.utf8);
    if (!game.slide) out += "," + csv_cell(p.answer.utf8);
    out += "\r\n";
  }
  return out;
}

}  // namespace tools
