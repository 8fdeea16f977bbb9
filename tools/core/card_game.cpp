// SPDX-License-Identifier: GPL-3.0-or-later
#include "card_game.h"

#include <algorithm>
#include <functional>

#include "csv_source.h"
#include "game_choice.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "library_compiler.h"
#include "library_source.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

bool refuse(std::string& error, const std::string& message) {
  error = message;
  return false;
}

using SlideFinder = std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>;

// The game as the player reads its file: the board its questions fill, the
// questions and answers dealt on it as the player shows them, its slide.
bool read_game_file(int number, std::vector<std::uint8_t> bytes, const SlideFinder& slide_of,
                    CardGame& out, std::string& error) {
  const std::string file_name(library::game_file_name(number).bytes());
  const StoredGame g = decode_stored_game(std::move(bytes));
  if (g.records < static_cast<std::size_t>(library::kPairs))
    return refuse(error, fill(tr("game {1}: {2} is damaged, it holds fewer than 25 records"),
                              {std::to_string(number), file_name}));
  out.board = library::board_size_for(g.questions);
  out.picture = g.has_slide;
  // The board's squares without a question stay empty in the player; the
  // cards leave those pairs out.
  for (int i = 0; i < out.board * out.board; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (library::question_missing(g.questions[k])) continue;
    out.pairs.push_back(k);
    out.questions.push_back(logical_text(g.questions[k], g.question_vowels[k]));
    out.answers.push_back(out.picture ? std::string()
                                      : logical_text(g.answers[k], g.answer_vowels[k]));
  }
  if (out.picture) {
    out.slide_name = g.slide_name;
    out.slide = slide_of(g.slide_name);
  }
  return true;
}

// A folder the player reads: its catalogue, the game's file, its slide.
bool read_folder_game(const FileSystem& files, const std::filesystem::path& library,
                      const std::string& choice, CardGame& out, CardGameReading& r) {
  const StoredCatalogue cat = read_stored_catalogue(files, library);
  r.read_errors = cat.read_errors;
  if (!cat.names || !cat.index || cat.index->size() < library::kIndexRecordBytes)
    return refuse(r.error,
                  fill(tr("{1} holds no catalogue the player can read ({2} and {3})"),
                       {library.string(), library::kNamesFileName, library::kIndexFileName}));
  const auto games = game_choices(cat);
  const auto chosen = choose_game(choice, games, r.error);
  if (!chosen) return false;
  const int number = games[*chosen].number;
  out.name = games[*chosen].name;
  const std::string file_name(library::game_file_name(number).bytes());
  // A file that is there but cannot be read is noted.
  auto read = [&](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
    const auto f = find_no_case(files, library, name);
    if (!f) return std::nullopt;
    std::string error;
    auto bytes = files.read(*f, error);
    if (!bytes) r.read_errors.push_back(error);
    return bytes;
  };
  auto bytes = read(file_name);
  if (!bytes)
    return refuse(r.error, fill(tr("game {1}: its file {2} is missing or cannot be read"),
                                {std::to_string(number), file_name}));
  return read_game_file(number, std::move(*bytes), read, out, r.error);
}

// A source (TOML or CSV): the files a build would write, read as the player
// reads them, so that the cards show what the player will.
bool read_source_game(const FileSystem& files, const std::filesystem::path& source,
                      const std::string& choice, CardGame& out, CardGameReading& r) {
  Diagnostics& d = r.diagnostics;
  LibrarySource lib = read_library_source(files, source, CsvGameOptions{}, d);
  // A CSV file is game 1 at place 1, as build makes it.
  apply_csv_defaults(lib, CsvGameOptions{});
  if (lib.games.empty() && !d.has_errors())
    d.error({source.string()}, {tr_later("the source holds no game"), {}});
  CompileOptions co;
  co.quiet = true;
  const CompiledLibrary compiled = compile_library(files, lib, co, d);
  if (d.has_errors()) return false;
  const auto chosen = choose_game(choice, game_choices(lib), r.error);
  if (!chosen) return false;
  const GameSource* game_source = &lib.games[*chosen];
  const auto game = std::find_if(compiled.games.begin(), compiled.games.end(),
                                 [&](const CompiledGame& g) { return g.source == game_source; });
  if (game == compiled.games.end())
    return refuse(r.error,
                  fill(tr("{1} has no game file in the source"), {game_label(*game_source)}));
  out.name = logical_text(library::decode_names_record(game->names_record).name);
  return read_game_file(
      game->number, game->file.bytes,
      [&](const std::string& name) {
        std::optional<std::vector<std::uint8_t>> bytes;
        for (const auto& f : compiled.slides)
          if (upper_ascii(f.name) == upper_ascii(name)) bytes = f.bytes;
        return bytes;
      },
      out, r.error);
}

// A library folder holds the catalogue's files; anything else is a source.
bool is_library_folder(const FileSystem& files, const std::filesystem::path& p) {
  return files.kind(p) == FileKind::kFolder && find_no_case(files, p, library::kIndexFileName) &&
         find_no_case(files, p, library::kNamesFileName);
}

}  // namespace

bool read_card_game(const FileSystem& files, const std::filesystem::path& library,
                    const std::string& choice, CardGame& out, CardGameReading& reading) {
  return is_library_folder(files, library) ? read_folder_game(files, library, choice, out, reading)
                                           : read_source_game(files, library, choice, out, reading);
}

}  // namespace tools
