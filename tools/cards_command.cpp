// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make cards: printed bingo cards and the caller's sheet of a game.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include "card_output.h"
#include "card_tiles.h"
#include "commands.h"
#include "csv_source.h"
#include "diagnostics.h"
#include "exit_status.h"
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
#include "stored_library.h"

namespace tools {

namespace {

// Makes a printable bingo set of one game, from a library folder or from a source. Both readers
// end in read_game_file, which decodes the game's stored bytes into a ChosenGame, so the cards
// follow the same data either way. run_cards turns that into a CardSet, settles the card size,
// checks that enough different cards exist, deals with a seeded generator and writes a PDF or a
// folder of pictures. Failures print a message and come back as a status, and output is written
// after the whole set has been drawn in memory.
constexpr int kSmallestCard = 3;

constexpr std::uint64_t kDefaultSeedLimit = 1'000'000;  // a number a teacher types again easily

// Prints the message and hands back the status, so that a caller can end with one return. This
// status is for options that cannot be met; input_fault is for trouble with the game, the font or
// the files.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), message.c_str());
  return kStatusUsage;
}

// The result is false so that the readers can print and fail in one statement.
bool report(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), message.c_str());
  return false;
}

int input_fault(const std::string& message) {
  report(message);
  return kStatusInputFaults;
}

// The game as the cards need it: its name, the pool the player deals, its
// slide's file for a picture game.
struct ChosenGame {
  std::string name;
  int board = 0;  // the player's board
  // The pairs that have a question, and where each is in the game (0 to 24).
  std::vector<std::string> questions, answers;
  // Runs in step with questions and answers: if places 0, 1 and 3 have questions, this holds 0, 1,
  // 3 and pool index 2 stands for place 3.
  std::vector<std::size_t> pairs;
  bool picture = false;
  std::string slide_name;
  // Empty for a text game and also when the slide was not found; run_cards tells the two apart by
  // picture.
  std::optional<std::vector<std::uint8_t>> slide;
};

using SlideFinder = std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>;

// The game as the player reads its file: the board its questions fill, the
// questions and answers dealt on it as the player shows them, its slide.
bool read_game_file(int number, std::vector<std::uint8_t> bytes, const SlideFinder& slide_of,
                    ChosenGame& out) {
  const std::string file_name(library::game_file_name(number).bytes());
  const StoredGame g = decode_stored_game(std::move(bytes));
  // This has to come before the records are indexed by place below.
  if (g.records < static_cast<std::size_t>(library::kPairs))
    return report(fill(tr("game {1}: {2} is damaged, it holds fewer than 25 records"),
                       {std::to_string(number), file_name}));
  out.board = library::board_size_for(g.questions);
  out.picture = g.has_slide;
  // The board's squares without a question stay empty in the player; the
  // cards leave those pairs out.
  for (int i = 0; i < out.board * out.board; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Skipping the place in all three lists at once keeps them in step.
    if (library::question_missing(g.questions[k])) continue;
    out.pairs.push_back(k);
    out.questions.push_back(logical_text(g.questions[k], g.question_vowels[k]));
    // A picture game gets an empty answer for each question, so the lists keep the same length;
    // its squares show tiles instead.
    out.answers.push_back(out.picture ? std::string()
                                      : logical_text(g.answers[k], g.answer_vowels[k]));
  }
  if (out.picture) {
    out.slide_name = g.slide_name;
    // A slide that is not found is no failure here. run_cards reports it, with the slide's name.
    out.slide = slide_of(g.slide_name);
  }
  return true;
}

// A folder the player reads: its catalogue, the game's file, its slide.
bool read_folder_game(const CardsOptions& o, ChosenGame& out) {
  const StoredCatalogue cat = read_stored_catalogue(o.library);
  // Both catalogue files must be there and the index must hold at least one whole record, or there
  // is no game to choose.
  if (!cat.names || !cat.index || cat.index->size() < library::kIndexRecordBytes)
    return report(fill(tr("{1} holds no catalogue the player can read ({2} and {3})"),
                       {o.library.string(), library::kNamesFileName, library::kIndexFileName}));
  const auto games = game_choices(cat);
  std::string error;
  const auto chosen = choose_game(o.game, games, error);
  if (!chosen) return report(error);
  const int number = games[*chosen].number;
  out.name = games[*chosen].name;
  const std::string file_name(library::game_file_name(number).bytes());
  // File names are matched without regard to case, as a folder may hold them in either.
  const auto file = find_no_case(o.library, file_name);
  auto bytes = file ? read_file(*file) : std::nullopt;
  if (!bytes)
    return report(fill(tr("game {1}: its file {2} is missing or cannot be read"),
                       {std::to_string(number), file_name}));
  return read_game_file(
      number, std::move(*bytes),
      [&](const std::string& name) {
        // The finder borrows the options by reference, which holds because read_game_file calls it
        // before it returns.
        const auto f = find_no_case(o.library, name);
        return f ? read_file(*f) : std::nullopt;
      },
      out);
}

// A source (TOML or CSV): the files a build would write, read as the player
// reads them, so that the cards show what the player will.
bool read_source_game(const CardsOptions& o, ChosenGame& out) {
  // Reading and compiling gather their messages in one place; they are printed together further
  // down, warnings included, before errors end the run.
  Diagnostics d;
  LibrarySource lib = read_library_source(o.library, CsvGameOptions{}, d);
  // A CSV file is game 1 at place 1, as build makes it.
  apply_csv_defaults(lib, CsvGameOptions{});
  // Said when no other error explains the empty source, so that a file that failed to read is not
  // also called empty.
  if (lib.games.empty() && !d.has_errors())
    d.error({o.library.string()}, tr("the source holds no game"));
  CompileOptions co;
  co.quiet = true;
  const CompiledLibrary compiled = compile_library(lib, co, d);
  d.print(stderr);
  if (d.has_errors()) return false;
  std::string error;
  const auto chosen = choose_game(o.game, game_choices(lib), error);
  if (!chosen) return report(error);
  const GameSource* source = &lib.games[*chosen];
  // The compiled game is found by the address of its source, so lib.games must not be changed or
  // moved between compiling and this search.
  const auto game = std::find_if(compiled.games.begin(), compiled.games.end(),
                                 [&](const CompiledGame& g) { return g.source == source; });
  if (game == compiled.games.end())
    return report(fill(tr("{1} has no game file in the source"), {game_label(*source)}));
  // The name is read back from the compiled record, not from the source, so it is the one the
  // catalogue carries.
  out.name = logical_text(library::decode_names_record(game->names_record).name);
  return read_game_file(
      game->number, game->file.bytes,
      [&](const std::string& name) {
        std::optional<std::vector<std::uint8_t>> bytes;
        // Names are compared in upper case, and if two slides match, the later one counts.
        for (const auto& f : compiled.slides)
          if (upper_ascii(f.name) == upper_ascii(name)) bytes = f.bytes;
        return bytes;
      },
      out);
}

// A library folder holds the catalogue's files; anything else is a source.
bool is_library_folder(const std::filesystem::path& p) {
  // With an error code, a path that cannot be examined counts as no folder instead of throwing. A
  // folder that lacks either catalogue file is read as a source.
  std::error_code ec;
  return std::filesystem::is_directory(p, ec) && find_no_case(p, library::kIndexFileName) &&
         find_no_case(p, library::kNamesFileName);
}

// Squares that show the same thing share a look.
std::vector<int> looks_of(const CardSet& set) {
  // The number is the count of looks met so far, and emplace keeps the old one for a look seen
  // before: the answers 4, 6, 4 become 0, 1, 0. Without this, cards that differ just in which of
  // two equal answers they use would count as different.
  std::vector<int> look;
  if (set.picture()) {
    // Tiles are compared by all their pixels, so equal pictures at different places of the slide
    // share a look.
    std::map<std::vector<std::uint32_t>, int> ids;
    for (const auto& t : set.tiles)
      look.push_back(ids.emplace(t.rgb, static_cast<int>(ids.size())).first->second);
  } else {
    std::map<std::string, int> ids;
    for (const auto& a : set.answers)
      look.push_back(ids.emplace(a, static_cast<int>(ids.size())).first->second);
  }
  return look;
}

std::string arrangement_count(std::uint64_t n) {
  // From kManyArrangements up the exact figure is not shown, just that there are more.
  if (n >= kManyArrangements) return fill(tr("more than {1}"), {std::to_string(kManyArrangements)});
  return std::to_string(n);
}

// The pictures an earlier run of cards left in a folder: card-<digits>.png and
// sheet.png. A new set replaces the whole earlier one, so that a teacher who
// prints the folder never prints cards of another set.
bool is_card_picture_name(const std::string& name) {
  // The name is compared in lower case, so CARD-07.PNG counts as well.
  std::string n;
  for (char c : name) n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (n == "sheet.png") return true;
  const std::string head = "card-", tail = ".png";
  // The length test comes first: it refuses card-.png, which has no digits, and keeps head and
  // tail from overlapping in the comparisons.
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
  // A folder that does not exist yet holds nothing to replace.
  if (!std::filesystem::is_directory(dir, ec)) return stale;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !is_card_picture_name(name)) continue;
    // A file that differs from a new one in case alone is left off the list: where the file system
    // ignores case the two are one file, and removing it would remove the new picture. An old
    // card-12.png is listed when the new set stops at card-10.png.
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
  // Anything without this ending, in either case, is taken as a folder for pictures.
  return upper_ascii(out.extension().string()) == ".PDF";
}

}  // namespace

int run_cards(const CardsOptions& o) {
  // The lower bound also matters further down, where the count is converted to an unsigned number.
  if (o.cards < 1 || o.cards > kMaxCards)
    return usage_error(fill(tr("--cards {1}: give a number of cards from 1 to {2}"),
                            {std::to_string(o.cards), std::to_string(kMaxCards)}));
  std::string problem;
  // The font is checked before the game is read, as Pango would otherwise quietly set the cards in
  // some other font.
  if (!card_font_available(problem)) return input_fault(problem);

  ChosenGame game;
  if (!(is_library_folder(o.library) ? read_folder_game(o, game) : read_source_game(o, game)))
    return kStatusInputFaults;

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
    // Tiles are cut for the whole board, empty places included, so that a place in the game is
    // also an index into tiles.
    if (!slide_tiles(*game.slide, game.board * game.board, tiles, error))
      return input_fault(fill(tr("the game's slide {1}: {2}"), {game.slide_name, error}));
    // Picking by place leaves out the squares without a question and puts the tiles in the order
    // of the questions.
    for (const std::size_t k : game.pairs) set.tiles.push_back(tiles[k]);
  }

  // The largest card the pairs fill, no larger than the player's board.
  const int pairs = static_cast<int>(game.pairs.size());
  int fills = 0;
  // Each size that fits replaces the smaller one. With 20 pairs on a 5 x 5 board, 9 and 16 fit and
  // 25 does not, so fills is 4. With 24 pairs and a free centre, 5 x 5 needs 24 and fits. Even
  // sizes have no centre square to save.
  for (int n = kSmallestCard; n <= game.board; ++n)
    if (n * n - (o.free_centre && n % 2 == 1 ? 1 : 0) <= pairs) fills = n;
  if (fills == 0)
    return input_fault(fill(trn("the game has {1} pair with a question; a card of 3 x 3 needs 9",
                                "the game has {1} pairs with a question; a card of 3 x 3 needs 9",
                                static_cast<unsigned long>(pairs)),
                            {std::to_string(pairs)}));
  // The size asked for wins over the largest one, and is then held against it.
  set.spec.size = o.size.value_or(fills);
  set.spec.free_centre = o.free_centre;
  if (set.spec.size > fills)
    return usage_error(fill(
        tr("--size {1}: the game's {2} pairs with a question fill a card of {3} x {3} at most"),
        {std::to_string(set.spec.size), std::to_string(pairs), std::to_string(fills)}));
  // Told when the size was left to the program and came out smaller than the board, so that the
  // user learns why.
  if (!o.size && fills < game.board)
    std::printf("%s\n",
                fill(tr("the game's {1} pairs with a question fill a card of {2} x {2}; "
                        "the player's {3} x {3} board has {4} empty squares"),
                     {std::to_string(pairs), std::to_string(fills), std::to_string(game.board),
                      std::to_string(game.board * game.board - pairs)})
                    .c_str());
  // This covers a size asked for and one chosen above alike: 16 pairs give 4 x 4, which has no
  // centre.
  if (o.free_centre && set.spec.size % 2 == 0)
    return usage_error(fill(tr("--free-centre needs a board of odd size; this one is {1} x {1}"),
                            {std::to_string(set.spec.size)}));
  const std::vector<int> look = looks_of(set);
  const std::uint64_t distinct = distinct_arrangements(look, set.spec);
  // Dealing comes after this test, since a set with more cards than arrangements would have to
  // repeat one.
  if (static_cast<std::uint64_t>(o.cards) > distinct)
    return usage_error(fill(
        tr("--cards {1}: the game's answers make only {2} different cards "
           "of {3} x {3}"),
        {std::to_string(o.cards), arrangement_count(distinct), std::to_string(set.spec.size)}));

  // The remainder runs from 0 to 999,998, so a seed made here lies between 1 and 999,999. A seed
  // given by the user is taken as it is.
  set.seed = o.seed ? *o.seed : 1 + std::random_device{}() % (kDefaultSeedLimit - 1);
  // One generator serves the cards first and the call order after them. The order of these calls
  // is part of what a seed means: swapping them would give another set for the same seed.
  CardRandom random(set.seed);
  set.cards = deal_cards(look, set.spec, o.cards, random);
  set.call_order = random_order(static_cast<int>(set.questions.size()), random);

  std::string error;
  if (wants_pdf(o.out)) {
    const auto pdf = cards_pdf(set, o.paper, o.per_page);
    // An empty result is how a failed drawing shows; it is caught before the file is opened.
    if (pdf.empty()) return input_fault(tr("the PDF could not be made"));
    if (!write_whole_file(o.out, pdf, error)) return input_fault(error);
  } else {
    LibraryChange change;
    change.write = cards_pictures(set, o.paper, o.per_page);
    // All pictures are checked before the folder is touched, so a failed one leaves the earlier
    // set in place.
    for (const auto& f : change.write)
      if (f.bytes.empty())
        return input_fault(fill(tr("the picture {1} could not be made"), {f.name}));
    // Names of card pictures and of leftover temporary files count as this command's own when the
    // folder is checked.
    const auto own = [](const std::string& n) {
      return is_card_picture_name(n) || is_stale_temporary(n);
    };
    if (!host::may_write_folder(o.out, own, error)) return input_fault(error);
    // The old pictures can be listed once the new names are known; writing and removing then go to
    // write_library as one change.
    change.remove = earlier_card_pictures(o.out, change.write);
    const LibraryWriteResult written = write_library(o.out, change);
    if (!written.written()) return input_fault(written.message);
  }
  // The seed is printed, also when it was drawn at random, so that the same set can be made again
  // with --seed.
  std::printf("%s\n", fill(trn("wrote {1}: {2} card of {3} x {3} and the caller's sheet, seed {4}",
                               "wrote {1}: {2} cards of {3} x {3} and the caller's sheet, seed {4}",
                               static_cast<unsigned long>(o.cards)),
                           {o.out.string(), std::to_string(o.cards), std::to_string(set.spec.size),
                            std::to_string(set.seed)})
                          .c_str());
  return kStatusDone;
}

}  // namespace tools
