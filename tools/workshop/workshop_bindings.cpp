// SPDX-License-Identifier: GPL-3.0-or-later
// The teachers' workshop's module, run in the page's Worker: a disk held in
// memory and the tool's core working on it, reached from the page as
// requests and answers in JSON.
//
//   ws_put_file(path, bytes, size)   a file for the next request that reads
//                                     files ("open" takes those under disk/,
//                                     "import" those under import/)
//   ws_call(request)                  an answer (malloc'ed; the page frees it)
//   ws_file_data/ws_file_size(path)   a file of the disk in memory
//   ws_frame()                        the preview's board, 320 x 200 RGBA
//
// Every message of an answer is the tool's, in the language the page set.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "add_games.h"
#include "card_game.h"
#include "card_pool.h"
#include "catalogue_edits.h"
#include "catalogue_policy.h"
#include "cga_picture.h"
#include "csv_source.h"
#include "disk.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "library_source.h"
#include "memory_file_system.h"
#include "messages.h"
#include "play/board_geometry.h"
#include "slide_tiles.h"
#include "stored_library.h"
#include "web_services.h"
#include "workshop_preview.h"

namespace tools {

namespace {

using json = nlohmann::json;

constexpr const char* kDiskDir = "disk";
constexpr const char* kImportDir = "import";
constexpr const char* kPreviewDir = "/preview";
// The form's game as the CSV file that vorur-make add would be given.
constexpr const char* kFormFile = "form.csv";
// A picture game's form as the TOML source vorur-make add would be given,
// and its slide (the screen image of its picture) beside it.
constexpr const char* kFormToml = "form.toml";
constexpr const char* kSlideFile = "slide.SLG";
// Where a form's fields lie, for the diagnostics beside them: the name, the
// description, then row k (1..25) at kFirstRowLine + k - 1.
constexpr int kNameLine = 1;
constexpr int kDescriptionLine = 2;
constexpr int kFirstRowLine = 10;

// The tool's messages in the page's language, from the table the page gives.
class TableTranslator final : public Translator {
 public:
  const char* text(const char* english) const override {
    const auto it = texts_.find(english);
    return it == texts_.end() ? english : it->second.c_str();
  }
  const char* plural(const char* singular, const char* plural, unsigned long count) const override {
    const auto it = plurals_.find(singular);
    if (it == plurals_.end()) return count == 1 ? singular : plural;
    return count == 1 ? it->second.first.c_str() : it->second.second.c_str();
  }
  void set(const json& table) {
    texts_.clear();
    plurals_.clear();
    if (table.contains("texts"))
      for (const auto& [k, v] : table["texts"].items()) texts_[k] = v.get<std::string>();
    if (table.contains("plurals"))
      for (const auto& [k, v] : table["plurals"].items())
        plurals_[k] = {v.at(0).get<std::string>(), v.at(1).get<std::string>()};
  }

 private:
  // Kept for the life of the module: tr() hands out their texts.
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> plurals_;
};

struct Workshop {
  MemoryFileSystem files;
  std::map<std::string, std::vector<std::uint8_t>> staged;
  // The disk's files as last saved (or opened), to say what a save writes.
  std::map<std::string, std::vector<std::uint8_t>> saved;
  bool open = false;
  host::Frame board;
  std::vector<std::uint8_t> board_rgba;
  std::vector<std::uint8_t> picture_rgb;  // pixels the page decoded, for "picture"
  int picture_width = 0, picture_height = 0;
  TableTranslator translator;
};

// PNG files are not read here: the browser decodes a picture
// (createImageBitmap) and the page hands its pixels to "picture".
class BrowserPictures final : public PngService {
 public:
  std::optional<Size> size(const std::vector<std::uint8_t>&, std::string& error) const override {
    error = tr("it is not a picture the page can read");
    return std::nullopt;
  }
  bool decode(const std::vector<std::uint8_t>&, RgbPixels&, std::string& error) const override {
    error = tr("it is not a picture the page can read");
    return false;
  }
  std::vector<std::uint8_t> encode(const std::uint32_t*, int, int, std::size_t) const override {
    return {};
  }
};

Workshop& workshop() {
  static Workshop w;
  return w;
}

std::string disk_path(const std::string& name) {
  return std::string(kDiskDir) + "/" + name;
}

// The disk's files by name (in the folder's top; folders below as they came).
std::map<std::string, std::vector<std::uint8_t>> disk_files() {
  std::map<std::string, std::vector<std::uint8_t>> out;
  const std::string prefix = std::string(kDiskDir) + "/";
  for (const auto& [path, bytes] : workshop().files.files()) {
    const auto at = path.find(prefix);
    if (at == 0) out[path.substr(prefix.size())] = bytes;
  }
  return out;
}

json diagnostics_json(const Diagnostics& d) {
  json out = json::array();
  for (const auto& item : d.items)
    out.push_back({{"error", item.error()},
                   {"line", item.where.line},
                   {"where", item.where.file.empty() ? std::string() : item.where.str()},
                   {"text", item.message.text()}});
  return out;
}

json fault(const std::string& text) {
  return {{"ok", false}, {"error", text}};
}

std::string logical(const pc::Text& t) {
  return logical_text(t);
}

// The games of the disk as the player's list shows them, then the dormant.
json list_json(const Disk& disk) {
  json games = json::array();
  if (!disk.catalogue) return games;
  const DiskCatalogue& cat = *disk.catalogue;
  const std::vector<int> rows = cat.rows();
  auto game = [&](int n, int row) {
    const library::CatalogueEntry e = cat.game(n).entry();
    const auto file = disk.games.find(n);
    json g = {{"number", n},
              {"row", row},
              {"name", logical(e.name)},
              {"description", logical(e.description)},
              {"file", file != disk.games.end()}};
    if (file != disk.games.end() && !file->second.bytes) g["damaged"] = file->second.error;
    return g;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) games.push_back(game(rows[i], int(i) + 1));
  for (int n = 1; n <= library::kGameNumbers; ++n)
    if (cat.in_use(n) && std::find(rows.begin(), rows.end(), n) == rows.end())
      games.push_back(game(n, 0));
  return games;
}

Disk current_disk() {
  return read_disk(workshop().files, kDiskDir);
}

json disk_answer(const Disk& disk) {
  return {{"ok", true}, {"games", list_json(disk)}, {"changed", disk_files() != workshop().saved}};
}

std::string no_catalogue_text() {
  return fill(tr("{1} holds no catalogue the player can read ({2} and {3})"),
              {tr("the disk"), library::kNamesFileName, library::kIndexFileName});
}

bool readable(const Disk& disk, std::string& error) {
  if (disk.holds_catalogue()) return true;
  error = no_catalogue_text();
  return false;
}

bool known_game(const Disk& disk, int number, std::string& error) {
  if (number >= 1 && number <= library::kGameNumbers && disk.catalogue->in_use(number)) return true;
  std::vector<GameChoiceEntry> games;
  for (int n = 1; n <= library::kGameNumbers; ++n)
    if (disk.catalogue->in_use(n))
      games.push_back(
          {n, list_row_of(*disk.catalogue, n), logical(disk.catalogue->game(n).entry().name)});
  choose_game(std::to_string(number), games, error);
  return false;
}

// --- a game of the form ------------------------------------------------------------

SourceText source_text(const json& j, const char* key, int line) {
  return {j.value(key, std::string()), {"", line}};
}

// The form's game as a source: its name, description and rows, each row's
// place kept in where so that its problems are shown beside it. Rows left
// empty are not pairs.
GameSource form_game(const json& form, int number) {
  GameSource g;
  g.number = number == 0 ? 1 : number;
  if (number != 0) g.number_written = std::to_string(number);
  g.name = source_text(form, "name", kNameLine);
  g.description = source_text(form, "description", kDescriptionLine);
  g.position = 1;
  g.where = {"", 0};
  const json rows = form.value("rows", json::array());
  const bool slide = form.contains("slide") && form["slide"].is_object();
  if (slide) {
    SlideSource s;
    s.picture.image = std::filesystem::path(kImportDir) / kSlideFile;
    s.picture.where = {"", kDescriptionLine};
    s.dos_name = form["slide"].value("name", std::string());
    if (s.dos_name.empty()) s.dos_name = "SLIDE" + std::to_string(g.number) + ".SLG";
    g.slide = s;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string q = rows[i].value("question", std::string());
    const std::string a = slide ? std::string() : rows[i].value("answer", std::string());
    if (q.empty() && a.empty()) continue;
    const int line = kFirstRowLine + static_cast<int>(i);
    PairSource p;
    p.question = {q, {"", line}};
    p.answer = {a, {"", line}};
    g.pairs.push_back(std::move(p));
  }
  return g;
}

struct CompiledForm {
  LibrarySource lib;
  CompiledLibrary compiled;
  Diagnostics diagnostics;
};

std::unique_ptr<CompiledForm> compile_form(const json& form, int number) {
  auto out = std::make_unique<CompiledForm>();
  out->lib.games.push_back(form_game(form, number));
  if (out->lib.games[0].pairs.empty())
    out->diagnostics.error({"", 0}, tr("the source holds no game"));
  CompileOptions options;
  options.quiet = true;
  out->compiled = compile_library(workshop().files, out->lib, options, out->diagnostics);
  return out;
}

// The game file of the disk as the form shows it.
json game_form(const Disk& disk, int number) {
  const auto file = disk.games.find(number);
  const library::CatalogueEntry e = disk.catalogue->game(number).entry();
  json form = {{"number", number},
               {"name", source_form(e.name, {}, false).utf8},
               {"description", source_form(e.description, {}, false).utf8},
               {"rows", json::array()}};
  if (file == disk.games.end() || !file->second.bytes) return form;
  const StoredGame g = decode_stored_game(*file->second.bytes);
  form["slide"] = g.has_slide ? g.slide_name : "";
  const std::size_t n = std::min<std::size_t>(g.records, library::kPairs);
  for (std::size_t k = 0; k < n; ++k) {
    const SourceForm q = source_form(g.questions[k], g.question_vowels[k], false);
    const SourceForm a =
        g.has_slide ? SourceForm{} : source_form(g.answers[k], g.answer_vowels[k], true);
    form["rows"].push_back({{"question", q.utf8}, {"answer", a.utf8}});
  }
  return form;
}

// The outcome of one of the core's edits: the disk's list again, or what
// stopped it (nothing changed).
json edit_answer(bool done, const Diagnostics& d, const std::optional<Message>& message,
                 const LibraryWriteResult& written, bool no_catalogue) {
  if (done) {
    json answer = disk_answer(current_disk());
    answer["diagnostics"] = diagnostics_json(d);
    return answer;
  }
  json answer = {{"ok", false}, {"diagnostics", diagnostics_json(d)}};
  if (message)
    answer["error"] = message->text();
  else if (no_catalogue)
    answer["error"] = no_catalogue_text();
  else if (!written.message.empty())
    answer["error"] = written.message;
  else if (!d.items.empty())
    answer["error"] = d.items.front().message.text();
  return answer;
}

// Puts the form's game on the disk as vorur-make add puts a CSV game of
// those rows, name and description: a new game takes a free number and the
// next place; an edited one is removed and added again at its number and row.
// Either is whole: on any fault the disk stays as it was.
json save_game(const json& form, int number) {
  Workshop& w = workshop();
  MemoryFileSystem edited = w.files;
  const bool picture_game = form.contains("slide") && form["slide"].is_object();
  // A new picture game takes the number add would give it, so that its
  // slide's name follows that number.
  int own_number = number;
  if (picture_game && number == 0) {
    const Disk disk = current_disk();
    for (int n = 1; n <= library::kGameNumbers && own_number == 0 && disk.catalogue; ++n)
      if (!disk.catalogue->in_use(n) &&
          !disk.entry_named(std::string(library::game_file_name(n).bytes())))
        own_number = n;
  }
  GameSource game = form_game(form, own_number);
  std::string source_name = kFormFile;
  if (picture_game) {
    game.slide->picture.image = kSlideFile;
    LibrarySource lib;
    lib.games.push_back(game);
    const std::string toml = library_source_toml(lib);
    source_name = kFormToml;
    edited.add_file(std::string(kImportDir) + "/" + kFormToml,
                    std::vector<std::uint8_t>(toml.begin(), toml.end()));
  } else {
    const std::string csv = csv_of_game(game);
    edited.add_file(std::string(kImportDir) + "/" + kFormFile,
                    std::vector<std::uint8_t>(csv.begin(), csv.end()));
  }
  AddRequest request;
  request.source = std::filesystem::path(kImportDir) / source_name;
  request.disk = kDiskDir;
  if (!picture_game) {
    request.csv.name = game.name.utf8;
    request.csv.description = game.description.utf8;
  }
  int row = 0;
  if (number != 0) {
    const Disk disk = current_disk();
    row = disk.catalogue ? list_row_of(*disk.catalogue, number) : 0;
    const EditResult removed = remove_from_disk(edited, kDiskDir, std::to_string(number));
    if (removed.outcome != EditResult::Outcome::kDone)
      return edit_answer(false, removed.diagnostics, removed.message, removed.written,
                         removed.outcome == EditResult::Outcome::kNoCatalogue);
    if (picture_game) {
      request.dormant = row == 0;
    } else {
      request.csv.number = std::to_string(number);
      request.csv.position = std::to_string(row);
    }
  }
  const AddResult added = add_to_disk(edited, request);
  if (added.outcome != AddResult::Outcome::kAdded)
    return edit_answer(false, added.diagnostics, std::nullopt, added.written,
                       added.outcome == AddResult::Outcome::kNoCatalogue);
  const int added_number = added.added.empty() ? 0 : added.added.front().number;
  if (picture_game && number != 0 && added_number == number) {
    // A TOML game takes the list's next place: an edited one goes back to its row.
    if (row != 0) move_on_disk(edited, kDiskDir, std::to_string(number), row);
  }
  edited.write_library(kImportDir, {{}, {kFormFile, kFormToml}, false});
  w.files = std::move(edited);
  json answer = edit_answer(true, added.diagnostics, std::nullopt, added.written, false);
  answer["number"] = added_number;
  return answer;
}

json check_form(const json& form, bool preview) {
  auto c = compile_form(form, form.value("number", 0));
  json answer = {
      {"ok", !c->diagnostics.has_errors()},
      {"diagnostics", diagnostics_json(c->diagnostics)},
      {"lines",
       {{"name", kNameLine}, {"description", kDescriptionLine}, {"firstRow", kFirstRowLine}}}};
  if (c->compiled.games.empty()) return answer;
  const CompiledGame& g = c->compiled.games[0];
  answer["board"] = board_size_of(g);
  if (!preview) return answer;
  std::string error;
  Workshop& w = workshop();
  if (!preview_board(kPreviewDir, c->compiled, g, w.board, error)) {
    answer["previewError"] = error;
    return answer;
  }
  w.board_rgba.resize(w.board.rgb.size() * 4);
  for (std::size_t i = 0; i < w.board.rgb.size(); ++i) {
    const std::uint32_t p = w.board.rgb[i];
    w.board_rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
    w.board_rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    w.board_rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
    w.board_rgba[i * 4 + 3] = 255;
  }
  answer["width"] = w.board.width;
  answer["height"] = w.board.height;
  return answer;
}

// --- a disk opened, and its files ---------------------------------------------------

json open_disk(bool empty) {
  Workshop& w = workshop();
  w.files = MemoryFileSystem();
  w.files.make_folder(kDiskDir);
  if (empty) {
    w.files.add_file(disk_path(library::kNamesFileName), {});
    w.files.add_file(disk_path(library::kIndexFileName),
                     std::vector<std::uint8_t>(library::kIndexRecordBytes, 0));
  }
  for (auto& [path, bytes] : w.staged) w.files.add_file(disk_path(path), std::move(bytes));
  w.staged.clear();
  const Disk disk = current_disk();
  std::string error;
  if (!readable(disk, error)) {
    w.open = false;
    return fault(error);
  }
  w.open = true;
  w.saved = empty ? std::map<std::string, std::vector<std::uint8_t>>{} : disk_files();
  return disk_answer(disk);
}

// What a save changes on the disk as it was saved last, in the order that
// keeps it whole: new and changed files first (the catalogue's names file
// after the games, its index file last), then the files no longer there.
json changes() {
  const auto now = disk_files();
  const auto& was = workshop().saved;
  auto catalogue_rank = [](const std::string& name) {
    const std::string up = upper_ascii(name);
    return up == library::kIndexFileName ? 2 : up == library::kNamesFileName ? 1 : 0;
  };
  std::vector<std::string> write;
  for (const auto& [name, bytes] : now) {
    const auto old = was.find(name);
    if (old == was.end() || old->second != bytes) write.push_back(name);
  }
  std::stable_sort(write.begin(), write.end(), [&](const std::string& a, const std::string& b) {
    return catalogue_rank(a) < catalogue_rank(b);
  });
  json out = {{"write", write}, {"remove", json::array()}, {"files", json::array()}};
  for (const auto& [name, bytes] : was)
    if (!now.count(name)) out["remove"].push_back(name);
  for (const auto& [name, bytes] : now) out["files"].push_back(name);
  return out;
}

// A CSV or TOML file given under import/: its games as forms.
json import_source(const std::string& name) {
  Workshop& w = workshop();
  for (auto& [path, bytes] : w.staged)
    w.files.add_file(std::string(kImportDir) + "/" + path, std::move(bytes));
  w.staged.clear();
  Diagnostics d;
  CsvGameOptions csv;
  const LibrarySource lib =
      read_library_source(w.files, std::filesystem::path(kImportDir) / name, csv, d);
  json games = json::array();
  for (const auto& g : lib.games) {
    json form = {
        {"name", g.name.utf8}, {"description", g.description.utf8}, {"rows", json::array()}};
    for (const auto& p : g.pairs)
      form["rows"].push_back({{"question", p.question.utf8}, {"answer", p.answer.utf8}});
    games.push_back(form);
  }
  return {{"ok", !d.has_errors()}, {"games", games}, {"diagnostics", diagnostics_json(d)}};
}

// The pool of a game of the disk for its cards; false with the fault.
bool read_card_pool(int number, CardGame& pool, json& answer) {
  CardGameReading reading;
  if (read_card_game(workshop().files, kDiskDir, std::to_string(number), pool, reading))
    return true;
  answer = fault(!reading.error.empty()         ? reading.error
                 : !reading.read_errors.empty() ? reading.read_errors.front()
                                                : no_catalogue_text());
  return false;
}

std::string no_card_text(std::size_t pairs) {
  return fill(trn("the game has {1} pair with a question; a card of 3 x 3 needs 9",
                  "the game has {1} pairs with a question; a card of 3 x 3 needs 9",
                  static_cast<unsigned long>(pairs)),
              {std::to_string(pairs)});
}

// The card sizes a game's pairs fill, without a free centre and with one,
// as vorur-make cards accepts them; with none, the tool's message.
json card_sizes_of(int number) {
  CardGame pool;
  json answer;
  if (!read_card_pool(number, pool, answer)) return answer;
  answer = {{"ok", true},
            {"sizes", card_sizes_filled(pool.board, pool.pairs.size(), false)},
            {"freeCentreSizes", card_sizes_filled(pool.board, pool.pairs.size(), true)}};
  if (answer["sizes"].empty()) answer["note"] = no_card_text(pool.pairs.size());
  return answer;
}

// The cards of a game of the disk as vorur-make cards deals them for the
// same seed, count, size and free centre: each card's squares (row by row,
// null for the free centre) and the caller's sheet in its order.
json deal_cards_of(int number, const json& r) {
  CardGame pool;
  if (json answer; !read_card_pool(number, pool, answer)) return answer;
  // A picture game's squares are the slide's tiles of its pairs.
  std::vector<SlideTile> tiles;
  if (pool.picture) {
    if (!pool.slide)
      return fault(
          fill(tr("the game's slide {1} is missing or cannot be read"), {pool.slide_name}));
    std::vector<SlideTile> cut;
    std::string error;
    if (!slide_tiles(*pool.slide, pool.board * pool.board, cut, error))
      return fault(fill(tr("the game's slide {1}: {2}"), {pool.slide_name, error}));
    for (const std::size_t k : pool.pairs) tiles.push_back(cut[k]);
  }
  CardSpec spec;
  spec.free_centre = r.value("freeCentre", false);
  const int fills = card_size_filled(pool.board, pool.pairs.size(), spec.free_centre);
  if (fills == 0) return fault(no_card_text(pool.pairs.size()));
  spec.size = r.value("size", 0) == 0 ? fills : r.value("size", 0);
  const int count = r.value("count", 30);
  const std::uint64_t seed = r.value("seed", std::uint64_t{1});
  if (spec.size < 3 || spec.size > fills)
    return fault(fill(tr("the game's questions fill a board of {1} x {1} at most"),
                      {std::to_string(fills)}));
  if (spec.free_centre && !has_middle_square(spec.size))
    return fault(tr("a free centre needs a board of odd size"));
  const std::vector<int> look = pool.picture ? looks_by_pixels(tiles) : looks_by_text(pool.answers);
  const std::uint64_t distinct = distinct_arrangements(look, spec);
  if (count < 1 || static_cast<std::uint64_t>(count) > distinct)
    return fault(fill(tr("the game's answers make only {1} different cards of {2} x {2}"),
                      {std::to_string(distinct), std::to_string(spec.size)}));
  const CardDeal deal = deal_card_set(look, spec, count, pool.questions.size(), seed);
  // A picture game's square is its tile's number on the slide (1 to 25).
  auto square = [&](int k) {
    if (k == kFreeSquare) return json();
    const auto at = static_cast<std::size_t>(k);
    return pool.picture ? json(pool.pairs[at] + 1) : json(pool.answers[at]);
  };
  json cards = json::array();
  for (const auto& card : deal.cards) {
    json squares = json::array();
    for (int k : card) squares.push_back(square(k));
    cards.push_back(squares);
  }
  json sheet = json::array();
  for (int k : deal.call_order)
    sheet.push_back({{"question", pool.questions[static_cast<std::size_t>(k)]},
                     {"answer", square(k)},
                     {"number", pool.pairs[static_cast<std::size_t>(k)] + 1}});
  json answer = {{"ok", true},     {"name", pool.name}, {"board", pool.board},
                 {"fills", fills}, {"size", spec.size}, {"seed", seed},
                 {"cards", cards}, {"sheet", sheet},    {"picture", pool.picture}};
  if (pool.picture) {
    // Each tile's pixels by its number, row by row, six hex digits (RRGGBB) each.
    json pictures = json::object();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      std::string hex;
      hex.reserve(tiles[i].rgb.size() * 6);
      char digits[8];
      for (const std::uint32_t p : tiles[i].rgb) {
        std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(p & 0xffffffu));
        hex += digits;
      }
      pictures[std::to_string(pool.pairs[i] + 1)] = hex;
    }
    answer["tiles"] = {
        {"width", play::kSquareWidth}, {"height", play::kSquareHeight}, {"pixels", pictures}};
  }
  return answer;
}

// A picture the page decoded (RGBA pixels staged as "picture.rgba") turned
// into a screen image as vorur-make picture turns a PNG of those pixels: a
// wrong size fitted with a note, the palette that fits best (or the one
// asked for), dithered when asked. The answer holds the file's bytes (as
// "picture"), its colours, the colours merged, the slide's tiles, and the
// CGA picture as the player shows it (the frame).
json convert_picture_of(const json& r) {
  Workshop& w = workshop();
  const auto staged = w.staged.find("picture.rgba");
  const int width = r.value("width", 0), height = r.value("height", 0);
  if (staged == w.staged.end() || width <= 0 || height <= 0 ||
      staged->second.size() !=
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return fault(tr("it is not a picture the page can read"));
  RgbImage img;
  img.width = width;
  img.height = height;
  img.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto& rgba = staged->second;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // Transparency is laid over black, as the tool reads a PNG.
    const unsigned a = rgba[i + 3];
    img.pixels.push_back({static_cast<std::uint8_t>(rgba[i] * a / 255),
                          static_cast<std::uint8_t>(rgba[i + 1] * a / 255),
                          static_cast<std::uint8_t>(rgba[i + 2] * a / 255)});
  }
  w.staged.erase(staged);
  json notes = json::array();
  if (img.width != kScreenWidth || (img.height != kScreenHeight && img.height != 180)) {
    notes.push_back(fill(tr("{1} x {2} pixels scaled to fit 320 x 200"),
                         {std::to_string(img.width), std::to_string(img.height)}));
    img = fit_picture(img, kScreenWidth, kScreenHeight);
  }
  PaletteChoice choice;
  if (r.contains("set")) choice.set = r["set"].get<int>();
  if (r.contains("intensity")) choice.intensity = r["intensity"].get<bool>();
  if (r.contains("background")) choice.background = r["background"].get<int>();
  const bool dither = r.value("dither", false);
  const Mode4Picture pic = convert_picture(img, choice, dither);
  const std::vector<std::uint8_t> file = picture_file(pic);
  w.files.add_file("picture/picture", file);
  const host::Frame frame = render_screen_image(picture_header(pic.palette), picture_video(pic));
  w.board_rgba.resize(frame.rgb.size() * 4);
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    w.board_rgba[i * 4] = static_cast<std::uint8_t>(frame.rgb[i] >> 16);
    w.board_rgba[i * 4 + 1] = static_cast<std::uint8_t>(frame.rgb[i] >> 8);
    w.board_rgba[i * 4 + 2] = static_cast<std::uint8_t>(frame.rgb[i]);
    w.board_rgba[i * 4 + 3] = 255;
  }
  json merged = json::array();
  const auto colours = pic.palette.colours();
  for (const auto& m : merged_colours(img, pic)) {
    const int cga = colours[static_cast<std::size_t>(m.to)];
    const Rgb to = cga_colour(cga);
    merged.push_back({{"from", {m.from.r, m.from.g, m.from.b}},
                      {"to", {to.r, to.g, to.b}},
                      {"toName", cga_colour_name(cga)},
                      {"pixels", m.pixels}});
  }
  return {{"ok", true},
          {"notes", notes},
          {"palette",
           {{"set", pic.palette.set},
            {"intensity", pic.palette.intensity},
            {"background", pic.palette.background},
            {"backgroundName", cga_colour_name(pic.palette.background)}}},
          {"merged", merged},
          {"tiles",
           {{"width", play::kSquareWidth},
            {"height", play::kSquareHeight},
            {"perRow", play::kLargestBoard}}},
          {"width", frame.width},
          {"height", frame.height},
          {"size", file.size()}};
}

// The last picture converted: the slide of the game in the form, or the
// disk's title or splash picture (the disk's own file of that name replaced).
json use_picture(const std::string& as) {
  Workshop& w = workshop();
  const auto* picture = w.files.file("picture/picture");
  if (!picture) return fault(tr("it is not a picture the page can read"));
  if (as == "slide") {
    w.files.add_file(std::string(kImportDir) + "/" + kSlideFile, *picture);
    return {{"ok", true}};
  }
  const Disk disk = current_disk();
  const char* name = as == "splash" ? library::kSplashFileName : library::kTitleFileName;
  LibraryChange change;
  change.write.push_back({disk.entry_named(name).value_or(name), *picture});
  const LibraryWriteResult written = w.files.write_library(kDiskDir, change);
  if (!written.written()) return fault(written.message);
  return disk_answer(current_disk());
}

json handle(const json& r) {
  const std::string op = r.value("op", std::string());
  Workshop& w = workshop();
  if (op == "language") {
    w.translator.set(r.value("table", json::object()));
    set_translator(&w.translator);
    return {{"ok", true}};
  }
  if (op == "open") return open_disk(false);
  if (op == "new") return open_disk(true);
  if (op == "import") return import_source(r.value("name", std::string()));
  if (op == "check") return check_form(r.at("form"), false);
  if (op == "picture") return convert_picture_of(r);
  if (op == "preview") return check_form(r.at("form"), true);
  if (!w.open) return fault("no disk is open");
  if (op == "list") return disk_answer(current_disk());
  if (op == "changes") return changes();
  if (op == "saved") {
    w.saved = disk_files();
    return {{"ok", true}};
  }
  if (op == "save-game") return save_game(r.at("form"), r.value("number", 0));
  if (op == "use-picture") return use_picture(r.value("as", std::string()));
  Disk disk = current_disk();
  std::string error;
  if (!readable(disk, error)) return fault(error);
  const int number = r.value("number", 0);
  if (!known_game(disk, number, error)) return fault(error);
  if (op == "game") {
    json form = game_form(disk, number);
    // A picture game's slide is the one its form previews and saves.
    const std::string slide = form.value("slide", std::string());
    if (!slide.empty()) {
      const auto there = disk.entry_named(slide);
      std::string e;
      const auto bytes =
          there ? w.files.read(std::filesystem::path(kDiskDir) / *there, e, kLargestInputBytes)
                : std::nullopt;
      if (bytes) w.files.add_file(std::string(kImportDir) + "/" + kSlideFile, *bytes);
      form["slide"] = {{"name", slide}};
    } else {
      form.erase("slide");
    }
    return {{"ok", true}, {"form", form}};
  }
  if (op == "cards") return deal_cards_of(number, r);
  if (op == "card-sizes") return card_sizes_of(number);
  const std::string choice = std::to_string(number);
  EditResult e;
  if (op == "remove")
    e = remove_from_disk(w.files, kDiskDir, choice);
  else if (op == "move")
    e = move_on_disk(w.files, kDiskDir, choice, r.value("row", 0));
  else if (op == "rename")
    e = rename_on_disk(w.files, kDiskDir, choice, r.value("name", std::string()),
                       r.value("description", std::string()));
  else
    return fault("unknown request " + op);
  return edit_answer(e.outcome == EditResult::Outcome::kDone, e.diagnostics, e.message, e.written,
                     e.outcome == EditResult::Outcome::kNoCatalogue);
}

char* copy_out(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

}  // namespace

}  // namespace tools

extern "C" {

EMSCRIPTEN_KEEPALIVE void ws_put_file(const char* path, const std::uint8_t* bytes, int size) {
  tools::workshop().staged[path] = std::vector<std::uint8_t>(bytes, bytes + size);
}

EMSCRIPTEN_KEEPALIVE char* ws_call(const char* request) {
  static bool started = false;
  if (!started) {
    static const tools::BrowserPictures pictures;
    tools::use_web_services(pictures);
    started = true;
  }
  nlohmann::json answer;
  try {
    answer = tools::handle(nlohmann::json::parse(request));
  } catch (const std::exception& e) {
    answer = tools::fault(e.what());
  }
  return tools::copy_out(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* ws_file_data(const char* name) {
  const auto* f = tools::workshop().files.file(tools::disk_path(name));
  return f && !f->empty() ? f->data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int ws_file_size(const char* name) {
  const auto* f = tools::workshop().files.file(tools::disk_path(name));
  return f ? static_cast<int>(f->size()) : -1;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* ws_picture_data() {
  const auto* f = tools::workshop().files.file("picture/picture");
  return f ? f->data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* ws_frame() {
  return tools::workshop().board_rgba.data();
}

}  // extern "C"
