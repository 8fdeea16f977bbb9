// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make preview: the board of a game as the pupil first sees it, drawn
// by the player's own program layers run headless in this process on a
// library built from the source into a temporary folder; and, on request,
// each question line with its vowel points.
#include <cmath>
#include <cstdio>

#include "hebrew_text.h"
#include "host/display/render.h"
#include "host/display/restart.h"
#include "host/files/png.h"
#include "host/headless/headless_host.h"
#include "library/catalogue_format.h"
#include "library_writer.h"
#include "messages.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "play/turn.h"
#include "preview.h"
#include "preview_deal.h"
#include "shell/program_main.h"
#include "source_game.h"
#include "temp_library.h"
#include "tool_say.h"
#include "tool_status.h"

namespace tools {

namespace {

// The question band: the question row, the row of its points under it and
// the last pixel rows of the row above, where dots above letters fall.
constexpr int kQuestionTop = 181;
constexpr int kScreenRows = 200;
constexpr int kShownWidth = 640;
constexpr double kShownRowHeight = 2.4;  // 480 / 200: the monitor's 4:3

bool folder_exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_directory(
      file.has_parent_path() ? file.parent_path() : std::filesystem::path("."), ec);
}

bool write_frame(const std::filesystem::path& file, const host::Frame& frame, host::PngShape shape,
                 std::string& error) {
  return write_whole_file(
      file,
      [&](const std::filesystem::path& temp, std::string& e) {
        return host::write_png(temp, frame, e, shape);
      },
      error);
}

// The question band of the screen at the monitor's shape.
host::Frame question_band(const host::Frame& screen) {
  host::Frame band;
  band.width = screen.width;
  band.height = kScreenRows - kQuestionTop;
  for (int y = kQuestionTop; y < kScreenRows; ++y)
    for (int x = 0; x < screen.width; ++x) band.rgb.push_back(screen.at(x, y));
  return host::scale_frame(band, kShownWidth,
                           static_cast<int>(std::lround(band.height * kShownRowHeight)));
}

}  // namespace

int run_preview(const PreviewOptions& options) {
  if (!folder_exists(options.out))
    return fault(fill(tr("the folder of {1} does not exist"), {options.out.string()}),
                 kStatusUsage);
  std::error_code ec;
  if (!options.questions.empty() && !std::filesystem::is_directory(options.questions, ec))
    return fault(fill(tr("the folder {1} does not exist"), {options.questions.string()}),
                 kStatusUsage);
  SourceGames games;
  if (!load_source(options.source, options.csv, options.strict, games)) return kStatusInputFaults;
  int row = 0;
  std::string error;
  const CompiledGame* game = choose_compiled(games, options.game, row, error);
  if (!game) return fault(error, kStatusUsage);
  TempLibrary temp;
  if (!temp.ok() || !write_compiled_library(temp.dir(), games.compiled, game, error))
    return fault(error.empty() ? tr("cannot make a temporary folder") : error, kStatusInputFaults);

  std::vector<host::ScriptToken> keys;
  host::parse_key_script(kKeysToTheBoard, keys, error);
  host::HeadlessHost headless(keys);
  shell::reset_program();
  pc::reset_machine(&headless);
  const int board = board_size_of(*game);
  // The pictures are taken in the board's wait for the pupil's first key,
  // where the script ends, while the program runs: the board as it stands,
  // then each question line as the board shows it.
  bool ok = false;
  int written = 0;
  headless.on_script_end([&] {
    host::Frame screen;
    host::render_frame(pc::display(), screen);
    ok = write_frame(options.out, screen, host::PngShape::kDisplay, error);
    if (!ok) fault(error, kStatusInputFaults);
    written = ok ? 1 : 0;
    if (!ok || options.questions.empty()) return;
    const std::size_t count =
        std::min<std::size_t>(game->source->pairs.size(), static_cast<std::size_t>(board * board));
    for (std::size_t q = 1; q <= count && ok; ++q) {
      play::show_question(static_cast<int>(q));
      host::render_frame(pc::display(), screen);
      char name[32];
      std::snprintf(name, sizeof name, "question-%02zu.png", q);
      ok = write_frame(options.questions / name, question_band(screen), host::PngShape::kNative,
                       error);
      if (!ok) fault(error, kStatusInputFaults);
      written += ok ? 1 : 0;
    }
  });
  // The script ends at the board's first key, after the pictures.
  host::start_on_folder(temp.dir().string(), {},
                        [&] { return shell::program_main(preview_arguments(board)); });
  pc::machine().host = nullptr;
  if (!ok) return kStatusInputFaults;
  const std::string name = logical_text(library::decode_names_record(game->names_record).name);
  std::printf("%s\n", fill(trn("game {1} \"{2}\" on its {3} x {3} board: wrote {4} picture",
                               "game {1} \"{2}\" on its {3} x {3} board: wrote {4} pictures",
                               static_cast<unsigned long>(written)),
                           {std::to_string(game->number), name, std::to_string(board),
                            std::to_string(written)})
                          .c_str());
  return kStatusDone;
}

}  // namespace tools
