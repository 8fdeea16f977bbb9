// SPDX-License-Identifier: GPL-3.0-or-later
#include "workshop_preview.h"

#include <fstream>

#include "host/display/key_script.h"
#include "host/display/script_player.h"
#include "library/catalogue_format.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "pc/halt.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "preview_deal.h"
#include "shell/program_main.h"

namespace tools {

namespace {

// A host of the virtual clock alone: keys from the script, no sound, no
// picture until the script ends and the board is taken.
class PreviewHost final : public pc::Host {
 public:
  // The frame is held by reference, so the caller's board has to outlive this host; the script is
  // moved into the player.
  PreviewHost(std::vector<host::ScriptToken> script, host::Frame& board)
      : player_(std::move(script)), board_(board) {}
  std::uint32_t time_of_day_ms() override { return player_.clock_ms(); }
  void delay(std::uint32_t ms) override { player_.delay(ms); }
  // While the player still answers from the script, the program simply runs on. The first poll it
  // turns down is the moment of the picture: the display is rendered into the board and the run is
  // ended. taken_ must be set before the halt, which leaves by the pc::Halt exception that
  // preview_board catches.
  void poll_keys(pc::KeyPoll poll) override {
    if (player_.poll(poll, [](const host::ScriptToken&) { return false; })) return;
    host::render_frame(pc::display(), board_);
    taken_ = true;
    pc::halt(0);
  }
  void beep() override {}
  bool taken() const { return taken_; }

 private:
  host::ScriptPlayer player_;
  host::Frame& board_;
  bool taken_ = false;
};

// A file that can't be opened leaves the stream failed, so the write does nothing and the result
// is false.
bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Whatever dir holds is deleted first, so it must be a directory kept for the preview alone.
bool preview_board(const std::filesystem::path& dir, const CompiledLibrary& compiled,
                   const CompiledGame& game, host::Frame& board, std::string& error) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  // ec is not read; if the directory is missing, the writes below fail and report it.
  std::filesystem::create_directories(dir, ec);
  library::IndexRecord index{};
  library::set_index_in_use(index, game.number, 1);
  library::set_index_position(index, game.number, 1);
  // Records are placed by game number, counted from 1, with zeroed ones before it: game 3 gets
  // three records and its own starts at 2 * kNamesRecordBytes.
  std::vector<std::uint8_t> names(
      static_cast<std::size_t>(game.number) * library::kNamesRecordBytes, 0);
  std::copy(game.names_record.begin(), game.names_record.end(),
            names.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(game.number - 1) *
                                                        library::kNamesRecordBytes));
  bool ok = write_file(dir / game.file.name, game.file.bytes) &&
            write_file(dir / library::kNamesFileName, names) &&
            write_file(dir / library::kIndexFileName,
                       std::vector<std::uint8_t>(index.begin(), index.end()));
  // A game whose slide name matches none of the slides is still previewed, without a slide file.
  for (const auto& s : compiled.slides)
    if (s.name == game.slide_name) ok = ok && write_file(dir / s.name, s.bytes);
  if (!ok) {
    error = "the preview's files could not be written";
    return false;
  }
  std::vector<host::ScriptToken> keys;
  host::parse_key_script(kKeysToTheBoard, keys, error);
  PreviewHost preview(std::move(keys), board);
  shell::reset_program();
  pc::reset_machine(&preview);
  pc::map_drive('C', dir);
  pc::set_current_drive('C');
  pc::set_current_directory('C', "\\");
  try {
    shell::program_main(preview_arguments(board_size_of(game)));
  } catch (const pc::Halt&) {
    // The script ends at the board's first key, after the picture.
  }
  // The machine points at a local object, so the pointer is cleared before preview goes out of
  // scope.
  pc::machine().host = nullptr;
  // A normal return and a halt both arrive here; only taken() tells whether the board was drawn.
  if (!preview.taken()) error = "the player did not reach the board";
  return preview.taken();
}

}  // namespace tools
