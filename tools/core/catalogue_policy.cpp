// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue_policy.h"

#include <algorithm>
#include <set>
#include <span>

#include "library/game_format.h"

namespace tools {

namespace {

// Decides how a disk's catalogue changes when games are added, moved or removed, working on the
// model in memory and writing no file. Adding first reserves the numbers that games can keep, then
// gives numbers and places in placing order, and last applies the rows asked for. Moving edits the
// list of rows and hands it back to the catalogue. Removing clears the game's entry and returns
// the names of the files that the caller must delete.
constexpr int kUnlisted = 1000;  // sorts after every place of the list

// The slide a game file shows, as the disk spells its name.
std::optional<std::string> slide_of(const Disk& disk, int number) {
  const auto it = disk.games.find(number);
  if (it == disk.games.end() || !it->second.bytes ||
      it->second.bytes->size() < library::kGameRecordBytes)
    return std::nullopt;
  // The first record alone decides: its answer either names a slide or the game is taken to have
  // none.
  const auto first =
      library::decode_game_record(std::span<const std::uint8_t, library::kGameRecordBytes>(
          it->second.bytes->data(), library::kGameRecordBytes));
  if (!library::is_slide_answer(first.answer)) return std::nullopt;
  return std::string(library::slide_file_name(first.answer).bytes());
}

}  // namespace

std::vector<std::size_t> placing_order(const std::vector<NewGame>& games) {
  std::vector<std::size_t> order(games.size());
  for (std::size_t i = 0; i < games.size(); ++i) order[i] = i;
  // The sort is stable, so games out of the list keep their request order after the listed ones:
  // source positions 0, 2, 1 give the order 2, 1, 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int pa = games[a].source_position == 0 ? kUnlisted : games[a].source_position;
    const int pb = games[b].source_position == 0 ? kUnlisted : games[b].source_position;
    return pa < pb;
  });
  return order;
}

std::vector<Placement> add_games(DiskCatalogue& catalogue,
                                 const std::vector<std::string>& file_names,
                                 const std::vector<NewGame>& games, bool dormant) {
  std::set<std::string> files;
  for (const auto& f : file_names) files.insert(upper_ascii(f));
  const library::ActiveList before = catalogue.list();
  std::set<int> taken;
  // A number is free when no game in use has it, no game of this request has taken it, and no file
  // on the disk bears its game file's name, whatever the case of the letters.
  auto is_free = [&](int n) {
    return !catalogue.in_use(n) && !taken.count(n) &&
           !files.count(upper_ascii(std::string(library::game_file_name(n).bytes())));
  };
  int listed = before.listed;
  int highest_place = 0;
  for (int k = 1; k <= library::kListPlaces; ++k)
    if (before.game_at[static_cast<std::size_t>(k - 1)] != 0) highest_place = k;
  // Only games in use block a place. One held by an unused number counts as free, and is cleared
  // from that number before the new game takes it.
  auto place_free = [&](int k) {
    for (int n = 1; n <= library::kGameNumbers; ++n)
      if (catalogue.in_use(n) && catalogue.game(n).place == k) return false;
    return true;
  };

  const std::vector<std::size_t> order = placing_order(games);
  std::set<std::size_t> keeps_number;
  // Numbers are reserved before any are handed out. If the first game leaves its number open and
  // the second asks for a free 1, the second keeps 1 and the first gets another. Of two games
  // asking for the same number, the earlier in placing order keeps it.
  for (std::size_t i : order) {
    if (games[i].number != 0 && is_free(games[i].number)) {
      keeps_number.insert(i);
      taken.insert(games[i].number);
    }
  }
  std::vector<Placement> out;
  for (std::size_t i : order) {
    const NewGame& g = games[i];
    Placement p;
    p.game = i;
    p.asked_number = g.number;
    int n = g.number;
    if (!keeps_number.count(i)) {
      int free_number = 0;
      for (int m = 1; m <= library::kGameNumbers && free_number == 0; ++m)
        if (is_free(m)) free_number = m;
      if (free_number == 0) {
        p.outcome = Placement::Outcome::kNoFreeNumber;
        out.push_back(p);
        continue;
      }
      if (g.number != 0) {
        p.renumbered = true;
        p.number_holder_in_use = catalogue.in_use(g.number);
      }
      n = free_number;
    }
    taken.insert(n);
    p.number = n;
    int place = 0;
    // An empty row compares unequal to 0, so a game without a row is listed too; only an explicit
    // 0 or dormant keeps it out.
    if (!dormant && g.row != 0) {
      if (listed >= library::kListPlaces) {
        p.outcome = Placement::Outcome::kListFull;
        out.push_back(p);
        continue;
      }
      // Places 1, 2 and 5 in use give 6. With 1 and 20 in use nothing follows the highest, so the
      // lowest gap, 2, is taken.
      if (highest_place < library::kListPlaces && place_free(highest_place + 1)) {
        place = highest_place + 1;
      } else {
        for (int k = 1; k <= library::kListPlaces && place == 0; ++k)
          if (place_free(k)) place = k;
      }
      highest_place = std::max(highest_place, place);
      ++listed;
    }
    // A number the catalogue does not use may still hold a place: it would
    // keep the new game out of the list.
    for (int m = 1; m <= library::kGameNumbers; ++m)
      if (!catalogue.in_use(m) && place != 0 && catalogue.game(m).place == place)
        catalogue.game(m).place = 0;
    catalogue.game(n).place = static_cast<std::uint8_t>(place);
    catalogue.game(n).in_use = 1;
    catalogue.set_names(n, g.names);
    p.place = place;
    out.push_back(p);
  }

  // Rows asked for, in placing order: each as move puts it.
  for (const Placement& p : out) {
    const auto& row = games[p.game].row;
    if (p.outcome != Placement::Outcome::kAdded || !row || *row == 0 || p.place == 0) continue;
    // Runs once all the games have their places, so a row counts among old and new games alike. A
    // later insertion may push an earlier one down.
    std::vector<int> rows = catalogue.rows();
    rows.erase(std::remove(rows.begin(), rows.end(), p.number), rows.end());
    rows.insert(rows.begin() + std::min<std::ptrdiff_t>(*row - 1, std::ssize(rows)), p.number);
    catalogue.set_rows(rows);
  }
  return out;
}

MoveOutcome move_game(DiskCatalogue& catalogue, int number, int row) {
  std::vector<int> rows = catalogue.rows();
  // The game is taken out before the count, so one of 20 listed games can still move within the
  // full list: only 19 others remain.
  rows.erase(std::remove(rows.begin(), rows.end(), number), rows.end());
  if (row < 0 || row > library::kListPlaces) return MoveOutcome::kRowOutsideList;
  if (row > 0 && rows.size() >= static_cast<std::size_t>(library::kListPlaces))
    return MoveOutcome::kListFull;
  if (row > 0) {
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(row - 1), rows.size());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), number);
  }
  // For row 0 the game was erased and not put back, which is what takes it out of the list.
  catalogue.set_rows(rows);
  return MoveOutcome::kMoved;
}

int list_row_of(const DiskCatalogue& catalogue, int number) {
  const std::vector<int> rows = catalogue.rows();
  const auto at = std::find(rows.begin(), rows.end(), number);
  return at == rows.end() ? 0 : static_cast<int>(at - rows.begin()) + 1;
}

std::vector<std::string> remove_game(Disk& disk, int number) {
  std::vector<std::string> gone;
  CatalogueGame& g = disk.catalogue->game(number);
  g.place = 0;
  g.in_use = 0;
  // The name comes from the disk's entries, so the caller gets the spelling to delete; a game
  // without a file adds nothing.
  if (const auto file = disk.entry_named(std::string(library::game_file_name(number).bytes())))
    gone.push_back(*file);
  // The slide goes too when no game left in the catalogue shows it.
  if (const auto slide = slide_of(disk, number)) {
    bool shared = false;
    // The game's file is still in the model, so its slide can be compared with those of the other
    // games in use.
    for (int n = 1; n <= library::kGameNumbers; ++n)
      if (n != number && disk.catalogue->in_use(n) && slide_of(disk, n) == slide) shared = true;
    const auto file = disk.entry_named(*slide);
    if (file && !shared) gone.push_back(*file);
  }
  return gone;
}

}  // namespace tools
