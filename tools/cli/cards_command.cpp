// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make cards: printed bingo cards and the caller's sheet of a game.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <random>

#include "card_game.h"
#include "card_output.h"
#include "card_pool.h"
#include "commands.h"
#include "csv_source.h"
#include "diagnostics.h"
#include "files.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "host/files/output_path.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "library_source.h"
#include "library_writer.h"
#include "messages.h"
#include "native_file_system.h"
#include "slide_tiles.h"
#include "stored_library.h"
#include "tool_say.h"
#include "tool_status.h"

namespace tools {

namespace {

// Makes a set of bingo cards from one game of a library, as a PDF or as a folder of pictures. The
// run checks the number of cards and the font, reads the game, settles the card size from the
// pairs it has, makes sure that enough different cards exist, deals them from a seed and writes
// the result. A failed check ends the run before anything is written, with one status for options
// that do not fit and another for faults in the input or output.
constexpr std::uint64_t kDefaultSeedLimit = 1'000'000;  // a number a teacher types again easily

int usage_error(const std::string& message) {
  return fault(message, kStatusUsage);
}

bool report(const std::string& message) {
  say_error(message);
  return false;
}

int input_fault(const std::string& message) {
  report(message);
  return kStatusInputFaults;
}

// Squares that show the same thing share a look.
std::vector<int> looks_of(const CardSet& set) {
  // The looks matter to the count and the deal: two cards that differ only in which of two equal
  // squares they hold are the same card on paper.
  return set.picture() ? looks_by_pixels(set.tiles) : looks_by_text(set.answers);
}

std::string arrangement_count(std::uint64_t n) {
  if (n >= kManyArrangements) return fill(tr("more than {1}"), {std::to_string(kManyArrangements)});
  return std::to_string(n);
}

// The pictures an earlier run of cards left in a folder: card-<digits>.png and
// sheet.png. A new set replaces the whole earlier one, so that a teacher who
// prints the folder never prints cards of another set.
bool is_card_picture_name(const std::string& name) {
  std::string n;
  for (char c : name) n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (n == "sheet.png") return true;
  const std::string head = "card-", tail = ".png";
  // At least one character must stand between head and tail: card-1.png has 10 characters against
  // 9 for the two together, while card-.png has just 9 and is not taken.
  if (n.size() <= head.size() + tail.size() || n.compare(0, head.size(), head) != 0 ||
      n.compare(n.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string digits = n.substr(head.size(), n.size() - head.size() - tail.size());
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> earlier_card_pictures(const std::filesystem::path& dir,
                                               const std::vector<OutputFile>& written) {
  std::vector<std::string> stale;
  std::error_code ec;
  // A folder that does not exist yet has nothing to remove.
  if (!std::filesystem::is_directory(dir, ec)) return stale;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !is_card_picture_name(name)) continue;
    // Letter case is ignored because on some file systems Card-1.PNG and card-1.png are one file,
    // and removing the old name would remove the new picture.
    const bool rewritten = std::any_of(written.begin(), written.end(), [&](const OutputFile& f) {
      return is_card_picture_name(f.name) && f.name.size() == name.size() &&
             std::equal(f.name.begin(), f.name.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
             });
    });
    if (!rewritten) stale.push_back(name);
  }
  return stale;
}

bool wants_pdf(const std::filesystem::path& out) {
  // The ending alone decides, in capitals or not: cards.pdf and cards.PDF are files, a name with
  // another ending is a folder for pictures.
  return upper_ascii(out.extension().string()) == ".PDF";
}

}  // namespace

int run_cards(const CardsOptions& o) {
  if (o.cards < 1 || o.cards > kMaxCards)
    return usage_error(fill(tr("--cards {1}: give a number of cards from 1 to {2}"),
                            {std::to_string(o.cards), std::to_string(kMaxCards)}));
  std::string problem;
  if (!card_font_available(problem)) return input_fault(problem);

  CardGame game;
  CardGameReading reading;
  const bool read = read_card_game(native_files(), o.library, o.game, game, reading);
  // Printed whether or not the reading succeeded, so that remarks on a usable game are shown too.
  for (const auto& e : reading.read_errors) std::fprintf(stderr, "vorur-make: %s\n", e.c_str());
  print_diagnostics(reading.diagnostics);
  if (!reading.error.empty()) say_error(reading.error);
  if (!read) return kStatusInputFaults;

  CardSet set;
  set.title = game.name;
  set.questions = game.questions;
  set.answers = game.answers;
  if (game.picture) {
    if (!game.slide)
      return input_fault(
          fill(tr("the game's slide {1} is missing or cannot be read"), {game.slide_name}));
    std::string error;
    std::vector<CardTile> tiles;
    if (!slide_tiles(*game.slide, game.board * game.board, tiles, error))
      return input_fault(fill(tr("the game's slide {1}: {2}"), {game.slide_name, error}));
    // The slide is cut for the whole board, 16 tiles for a board of 4, but only the squares listed
    // in pairs are kept, in the order of that list.
    for (const std::size_t k : game.pairs) set.tiles.push_back(tiles[k]);
  }

  // The largest card the pairs fill, no larger than the player's board.
  const int pairs = static_cast<int>(game.pairs.size());
  const int fills = card_size_filled(game.board, game.pairs.size(), o.free_centre);
  if (fills == 0)
    return input_fault(fill(trn("the game has {1} pair with a question; a card of 3 x 3 needs 9",
                                "the game has {1} pairs with a question; a card of 3 x 3 needs 9",
                                static_cast<unsigned long>(pairs)),
                            {std::to_string(pairs)}));
  // Without a size from the user the largest card is taken; a smaller one may be asked for.
  set.spec.size = o.size.value_or(fills);
  set.spec.free_centre = o.free_centre;
  if (set.spec.size > fills)
    return usage_error(fill(
        tr("--size {1}: the game's {2} pairs with a question fill a card of {3} x {3} at most"),
        {std::to_string(set.spec.size), std::to_string(pairs), std::to_string(fills)}));
  // Said only when the size was left to the program. With a board of 5, 20 pairs and no free
  // centre, the cards are 4 x 4 and the board has 25 - 20 = 5 empty squares.
  if (!o.size && fills < game.board)
    std::printf("%s\n",
                fill(tr("the game's {1} pairs with a question fill a card of {2} x {2}; "
                        "the player's {3} x {3} board has {4} empty squares"),
                     {std::to_string(pairs), std::to_string(fills), std::to_string(game.board),
                      std::to_string(game.board * game.board - pairs)})
                    .c_str());
  // Tests the settled card size, which can be smaller than the player's board.
  if (o.free_centre && !has_middle_square(set.spec.size))
    return usage_error(fill(tr("--free-centre needs a board of odd size; this one is {1} x {1}"),
                            {std::to_string(set.spec.size)}));
  const std::vector<int> look = looks_of(set);
  const std::uint64_t distinct = distinct_arrangements(look, set.spec);
  // The count goes by look, so repeated answers lower it. The cast cannot wrap, because the first
  // check has made sure that cards is at least 1.
  if (static_cast<std::uint64_t>(o.cards) > distinct)
    return usage_error(fill(
        tr("--cards {1}: the game's answers make only {2} different cards "
           "of {3} x {3}"),
        {std::to_string(o.cards), arrangement_count(distinct), std::to_string(set.spec.size)}));

  // The remainder lies between 0 and 999,998, so a drawn seed is 1 to 999,999. A given seed, 0
  // included, is used as it stands. The closing message names the seed, so that it can be given
  // again.
  set.seed = o.seed ? *o.seed : 1 + std::random_device{}() % (kDefaultSeedLimit - 1);
  CardDeal deal = deal_card_set(look, set.spec, o.cards, set.questions.size(), set.seed);
  set.cards = std::move(deal.cards);
  set.call_order = std::move(deal.call_order);

  std::string error;
  if (wants_pdf(o.out)) {
    const auto pdf = cards_pdf(set, o.paper, o.per_page);
    if (pdf.empty()) return input_fault(tr("the PDF could not be made"));
    if (!write_whole_file(o.out, pdf, error)) return input_fault(error);
  } else {
    LibraryChange change;
    change.write = cards_pictures(set, o.paper, o.per_page);
    // All pictures are looked at before the folder is touched, so one that failed leaves an
    // earlier set whole.
    for (const auto& f : change.write)
      if (f.bytes.empty())
        return input_fault(fill(tr("the picture {1} could not be made"), {f.name}));
    // The names that count as this program's own in the folder: card pictures and left-over
    // temporary files.
    const auto own = [](const std::string& n) {
      return is_card_picture_name(n) || is_stale_temporary(n);
    };
    if (!host::may_write_folder(o.out, own, error)) return input_fault(error);
    // If the folder holds card-1.png to card-12.png and the new set writes card-1.png to
    // card-8.png, the last four are listed here. They go to write_library in the same change as
    // the new pictures.
    change.remove = earlier_card_pictures(o.out, change.write);
    const LibraryWriteResult written = write_library(o.out, change);
    if (!written.written()) return input_fault(written.message);
  }
  std::printf("%s\n", fill(trn("wrote {1}: {2} card of {3} x {3} and the caller's sheet, seed {4}",
                               "wrote {1}: {2} cards of {3} x {3} and the caller's sheet, seed {4}",
                               static_cast<unsigned long>(o.cards)),
                           {o.out.string(), std::to_string(o.cards), std::to_string(set.spec.size),
                            std::to_string(set.seed)})
                          .c_str());
  return kStatusDone;
}

}  // namespace tools
