// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_choice.h"

#include <algorithm>
#include <cstdint>

#include "disk.h"
#include "hebrew_text.h"
#include "library_source.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

// Turns what a user typed into an index into a list of games, or into a message saying why it
// names none. The three game_choices overloads reduce a source or a catalogue to the same plain
// entries of number, list row and name, so choose_game needs to know nothing of where the games
// come from. It tries the typed text as a row, then as a number, then as a name, and the first
// form that fits decides: a number that no game holds is an error and is not looked up as a name.
constexpr int kMaxListRows = 20;

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// A whole number of decimal digits only, or nullopt.
std::optional<long> whole_number(std::string_view s) {
  // Nine digits at most keep the value within 999999999, which fits even a 32-bit long. Longer
  // digit strings give nullopt, so choose_game goes on to treat them as a name.
  if (s.empty() || s.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// The games a message can offer instead: number and name of each.
std::string game_roster(const std::vector<GameChoiceEntry>& games) {
  std::string out;
  for (const auto& g : games) {
    if (!out.empty()) out += ", ";
    out += std::to_string(g.number) + " " + quoted(g.name);
  }
  return out;
}

}  // namespace

// Entries are made in source order first and only their rows are filled in afterwards, through
// sorted indices, so out[i] stays the entry of lib.games[i].
std::vector<GameChoiceEntry> game_choices(const LibrarySource& lib) {
  std::vector<GameChoiceEntry> out;
  for (const auto& g : lib.games) out.push_back({g.number, 0, g.name.utf8});
  // Rows follow the positions; a position held twice goes to the lower number.
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < lib.games.size(); ++i)
    if (lib.games[i].position >= 1 && lib.games[i].position <= kMaxListRows) listed.push_back(i);
  // With positions 3, 1, 3 and numbers 4, 9, 2 the order becomes games 9, 2, 4: game 9 gets row 1,
  // game 2 gets row 2, and game 4 is skipped below and keeps row 0.
  std::sort(listed.begin(), listed.end(), [&](std::size_t a, std::size_t b) {
    const auto& ga = lib.games[a];
    const auto& gb = lib.games[b];
    return ga.position != gb.position ? ga.position < gb.position : ga.number < gb.number;
  });
  int row = 0;
  // 0 matches no listed position, since those start at 1, so the first game is never taken for a
  // repeat.
  int last_position = 0;
  for (std::size_t i : listed) {
    if (lib.games[i].position == last_position) continue;
    last_position = lib.games[i].position;
    out[i].list_row = ++row;
  }
  return out;
}

std::vector<GameChoiceEntry> game_choices(const StoredCatalogue& catalogue) {
  std::vector<GameChoiceEntry> out;
  int row = 0;
  std::array<int, 256> row_of{};
  // Empty places take no row: with game 5 in place 1, nothing in place 2 and game 7 in place 3,
  // game 7 is in row 2. Place 0 is not read.
  for (int k = 1; k <= kMaxListRows; ++k) {
    const int n = catalogue.listed[static_cast<std::size_t>(k)];
    if (n != 0) row_of[static_cast<std::size_t>(n)] = ++row;
  }
  for (int n = 1; n <= 255; ++n) {
    if (!catalogue.in_use(n)) continue;
    GameChoiceEntry e{n, row_of[static_cast<std::size_t>(n)], {}};
    // A game in use whose entry cannot be had stays in the result with an empty name, and can
    // still be chosen by number or row.
    if (auto entry = catalogue.entry(n)) e.name = logical_text(entry->name);
    out.push_back(e);
  }
  return out;
}

std::vector<GameChoiceEntry> game_choices(const DiskCatalogue& catalogue) {
  std::vector<GameChoiceEntry> out;
  const std::vector<int> rows = catalogue.rows();
  for (int n = 1; n <= library::kGameNumbers; ++n) {
    if (!catalogue.in_use(n)) continue;
    const auto row = std::find(rows.begin(), rows.end(), n);
    // Rows count from 1, hence the added one; 0 marks a game that is in use but not in the list.
    GameChoiceEntry e{n, row == rows.end() ? 0 : static_cast<int>(row - rows.begin()) + 1, {}};
    if (catalogue.game(n).names) e.name = logical_text(catalogue.game(n).entry().name);
    out.push_back(e);
  }
  return out;
}

std::optional<std::size_t> choose_game(std::string_view choice,
                                       const std::vector<GameChoiceEntry>& games,
                                       std::string& error) {
  const std::string text = trimmed(choice);
  if (text.empty()) {
    error = tr("no game was named: give its number, @ and its row in the game list, or its name");
    return std::nullopt;
  }
  // Settled before any lookup, so the messages below that list the games have at least one to
  // show.
  if (games.empty()) {
    error = tr("there is no game to choose from");
    return std::nullopt;
  }
  if (text[0] == '@') {
    // Trimmed again after the @, so "@ 3" works like "@3".
    const auto row = whole_number(trimmed(std::string_view(text).substr(1)));
    int rows = 0;
    for (const auto& g : games) rows = std::max(rows, g.list_row);
    // Only text that is not a number ends here; the upper bound is raised to 1 so that an empty
    // list does not read "from 1 to 0".
    if (!row) {
      error = fill(tr("\"{1}\": after @ comes the row of the game list, a number from 1 to {2}"),
                   {text, std::to_string(std::max(rows, 1))});
      return std::nullopt;
    }
    // Unlisted games carry row 0, so without the test for a positive row "@0" would pick the first
    // of them.
    for (std::size_t i = 0; i < games.size(); ++i)
      if (games[i].list_row == *row && *row > 0) return i;
    if (rows == 0)
      error = fill(tr("\"{1}\": the game list is empty, no game has a place in it"), {text});
    else
      error =
          fill(trn("\"{1}\": the game list has only {2} row",
                   "\"{1}\": the game list has only {2} rows", static_cast<unsigned long>(rows)),
               {text, std::to_string(rows)});
    return std::nullopt;
  }
  // Leading zeros do not matter: "007" finds game 7.
  if (const auto number = whole_number(text)) {
    for (std::size_t i = 0; i < games.size(); ++i)
      if (games[i].number == *number) return i;
    error = fill(tr("there is no game number {1}; the games are {2}"),
                 {std::to_string(*number), game_roster(games)});
    return std::nullopt;
  }
  // A name: as written first, then without vowel points and regardless of
  // the case of Latin letters and of repeated blanks.
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < games.size(); ++i)
    if (trimmed(games[i].name) == text) found.push_back(i);
  // The looser comparison runs only when no name matches exactly, so of two games "Dag" and "dag"
  // each can be reached by its exact spelling, while "DAG" matches both and is reported as
  // ambiguous.
  if (found.empty()) {
    const std::string key = text_match_key(text);
    for (std::size_t i = 0; i < games.size(); ++i)
      if (text_match_key(games[i].name) == key) found.push_back(i);
  }
  if (found.size() == 1) return found.front();
  if (found.empty()) {
    error = fill(tr("no game is named \"{1}\"; the games are {2}"), {text, game_roster(games)});
    return std::nullopt;
  }
  std::string numbers;
  for (std::size_t i : found) {
    if (!numbers.empty()) numbers += ", ";
    numbers += std::to_string(games[i].number);
  }
  error = fill(tr("the name \"{1}\" is held by the games {2}; choose one by its number"),
               {text, numbers});
  return std::nullopt;
}

}  // namespace tools
