// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_disk.h"

#include "disk.h"
#include "gfx/graphics.h"
#include "gfx/screen_image.h"
#include "hebrew_text.h"
#include "host/display/still_host.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "native_file_system.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "play/board.h"
#include "play/board_geometry.h"
#include "stored_library.h"

namespace vclass {

namespace {

// Loads a library folder into plain ClassGame values, so that play needs no further reading from
// the disk. read_class_disk goes through the catalogue's rows, read_game copies the pairs that
// have a question, and cut_tiles runs a slide through the emulated PC screen to get the picture
// squares. A game that fails on the way is dropped and the rest are still read.
constexpr int kBoards[] = {3, 4, 5};

// Cuts the squares of a slide as the game cuts them: the slide shown on the
// PC's screen, then each question's tile from its place.
bool cut_tiles(const std::vector<std::uint8_t>& slide, ClassGame& game) {
  if (!library::screen_image_size_fits(slide.size())) return false;
  host::StillHost host;
  // The emulated machine is shared state. It is reset with this host, put in graphics mode and
  // shown the slide before the tiles can be cut from its screen.
  pc::reset_machine(&host);
  gfx::enter_graphics_mode();
  gfx::show_screen_image(slide);
  play::cut_slide_tiles();
  game.colour_select = pc::bios_data_byte(pc::kBdaColourSelect);
  for (ClassPair& p : game.pairs) p.tile = play::board_state().answer_images[play::slot(p.number)];
  // host is a local object, so the machine must let go of its pointer before this function
  // returns.
  pc::machine().host = nullptr;
  return true;
}

bool read_game(const tools::Disk& disk, int number, ClassGame& game) {
  const auto file = disk.games.find(number);
  if (file == disk.games.end() || !file->second.bytes) return false;
  const tools::StoredGame g = tools::decode_stored_game(*file->second.bytes);
  if (g.records < static_cast<std::size_t>(library::kPairs)) return false;
  game.number = number;
  game.slide = g.has_slide;
  game.vowel_codes = g.has_vowel_codes;
  if (g.has_slide) {
    game.cursor_colour = static_cast<std::int16_t>(g.cursor_colour);
    game.line_colour = static_cast<std::int16_t>(g.line_colour);
    game.fill_colour = library::fill_colour_beside(game.cursor_colour, library::kDefaultFillColour);
  }
  for (int k = 1; k <= library::kPairs; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // Skipped pairs leave no gap in the list, so an index into pairs can differ from the pair's
    // number: without question 4, pair 5 is at index 3.
    if (library::question_missing(g.questions[i])) continue;
    ClassPair p;
    p.number = k;
    p.question = g.questions[i];
    p.question_vowels = g.question_vowels[i];
    p.answer = g.answers[i];
    p.answer_vowels = g.answer_vowels[i];
    p.question_words = tools::logical_text(g.questions[i], g.question_vowels[i]);
    game.pairs.push_back(std::move(p));
  }
  if (g.has_slide) {
    // This comes after the pairs are collected, because cut_tiles fills the tile of the pairs
    // already in the list.
    const auto slide = disk.pictures.find(g.slide_name);
    if (slide == disk.pictures.end() || !slide->second.bytes ||
        !cut_tiles(*slide->second.bytes, game))
      return false;
  }
  return !game.boards().empty();
}

}  // namespace

std::vector<int> ClassGame::boards() const {
  std::vector<int> out;
  // 20 pairs give 3 and 4, since 9 and 16 fit but 25 does not; under 9 pairs the list is empty and
  // read_game rejects the game.
  for (int n : kBoards)
    if (static_cast<std::size_t>(n * n) <= pairs.size()) out.push_back(n);
  return out;
}

bool read_class_disk(const std::filesystem::path& dir, ClassDisk& out, std::string& error) {
  const tools::Disk disk = tools::read_disk(tools::native_files(), dir);
  if (!disk.holds_catalogue()) {
    error = dir.string() + " holds no catalogue the player can read (" + library::kNamesFileName +
            " and " + library::kIndexFileName + ")";
    return false;
  }
  // A path that ends in a separator has an empty filename, so "a/b/" takes its name from the
  // parent path "a/b" and still gives "b".
  out.name =
      dir.filename().empty() ? dir.parent_path().filename().string() : dir.filename().string();
  for (const int number : disk.catalogue->rows()) {
    ClassGame game;
    game.name = tools::logical_text(disk.catalogue->game(number).entry().name);
    if (read_game(disk, number, game)) out.games.push_back(std::move(game));
  }
  return true;
}

}  // namespace vclass
