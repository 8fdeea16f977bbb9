// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/in_process.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/display/restart.h"
#include "host/files/dump.h"
#include "pc/dos.h"
#include "pc/video.h"
#include "shell/program_main.h"

namespace vt {

namespace {

// Turns the parser's false return into an exception, so it can run in the constructor's
// initialiser list: a bad script throws before the machine is reset.
std::vector<host::ScriptToken> parse_or_throw(const std::string& keys) {
  std::vector<host::ScriptToken> tokens;
  std::string error;
  if (!host::parse_key_script(keys, tokens, error)) throw std::invalid_argument(error);
  return tokens;
}

std::uint32_t clock_or_throw(const std::string& clock) {
  auto ms = host::parse_clock(clock);
  if (!ms) throw std::invalid_argument("bad clock '" + clock + "'");
  return *ms;
}

// Every test starts on the program as a fresh start finds it, whatever the
// tests before it (in any order) left in the records.
class FreshProgram : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { shell::reset_program(); }
};

// The initialiser runs for its side effect, registering the listener during static initialisation;
// googletest's listener list then owns the object, so nothing here deletes it.
const bool g_fresh_program_listener = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProgram);
  return true;
}();

}  // namespace

InProcess::InProcess(const std::string& keys, const std::string& clock,
                     const std::filesystem::path& dir)
    : host_(parse_or_throw(keys), clock_or_throw(clock)) {
  pc::reset_machine(&host_);
  if (!dir.empty()) host::map_games_folder(dir.string(), {});
}

InProcess::~InProcess() {
  // Another host may have been installed since, and that one must stay; only a pointer to this
  // object's own host_ would dangle.
  if (pc::machine().host == &host_) pc::machine().host = nullptr;
}

int InProcess::run(const std::function<void()>& fn) {
  return host::run_until_halt([&] {
    fn();
    return -1;
  });
}

std::string InProcess::row(int row) const {
  if (row < 1 || row > 25) return {};
  return host::screen_row_text(pc::display(), row - 1);
}

std::uint8_t InProcess::attr(int column, int row) const {
  const pc::Machine& m = pc::machine();
  int columns = pc::text_columns(m.video_mode);
  if (column < 1 || column > columns || row < 1 || row > 25) return 0;
  // Each cell is a character byte followed by its attribute byte: with 80 columns, column 3 of row
  // 2 gives (80 + 2) * 2 + 1 = 165.
  return m.video[static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2 + 1)];
}

std::uint8_t InProcess::pixel(int x, int y) const {
  if (x < 0 || x >= 320 || y < 0 || y >= 200) return 0;
  std::uint8_t b = pc::machine().video[pc::pixel_offset(x, y)];
  // Four pixels share a byte, leftmost in the top bits: x = 5 shifts by 4 and keeps bits 5 and 4.
  return static_cast<std::uint8_t>((b >> (6 - 2 * (x % 4))) & 3);
}

}  // namespace vt
