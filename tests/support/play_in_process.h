// SPDX-License-Identifier: GPL-3.0-or-later
// In-process set-up of a game for the play tests: ProgramState and
// GameContent as the main loop leaves them before play_game.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "library/game_content.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/text.h"
#include "pc/video.h"
#include "play/board.h"
#include "play/game_clock.h"
#include "play/play_state.h"
#include "state/program_state.h"

namespace vt::play_setup {

// A text game of board size n with the given pairs (UTF-8, typing order),
// a time choice and the flash choice.
inline void text_game(int n, const std::vector<std::pair<std::string, std::string>>& pairs,
                      int time_choice = 6, bool flash = false) {
  shell::ProgramState& ps = shell::program_state();
  ps = shell::ProgramState{};
  ps.board_size = static_cast<std::int16_t>(n);
  ps.board_origin_x = static_cast<std::int16_t>(n == 3 ? 64 : (n == 4 ? 32 : 0));
  ps.board_origin_y = static_cast<std::int16_t>(n == 3 ? 36 : (n == 4 ? 18 : 0));
  ps.time_choice = static_cast<std::int16_t>(time_choice);
  ps.bar_step_seconds = static_cast<std::int16_t>(time_choice * 3);
  ps.flash_on_error = flash;
  library::GameContent& g = library::game_content();
  g = library::GameContent{};
  for (std::size_t i = 0; i < pairs.size() && i < 25; ++i) {
    g.questions[i] = pc::from_utf8(pairs[i].first);
    g.answers[i] = pc::from_utf8(pairs[i].second);
  }
  play::play_state() = play::PlayState{};
  play::game_clock() = play::GameClock{};
}

// Pairs "q<k>" / "a<k>" for k = 1..count.
inline std::vector<std::pair<std::string, std::string>> numbered_pairs(int count) {
  std::vector<std::pair<std::string, std::string>> p;
  for (int k = 1; k <= count; ++k) {
    std::string q("q"), a("a");
    q += std::to_string(k);
    a += std::to_string(k);
    p.emplace_back(q, a);
  }
  return p;
}

// The square that shows question q's answer.
inline int square_of_question(int q) {
  const play::BoardState& b = play::board_state();
  for (int k = 1; k <= 25; ++k)
    if (b.square_question[static_cast<std::size_t>(k)] == q) return k;
  return 0;
}

// A host that passes everything on to the headless host of an InProcess, for
// a test to watch one of the program's calls by overriding it. It takes the
// machine's host while it lives and gives it back after.
class PassingHost : public pc::Host {
 public:
  explicit PassingHost(host::HeadlessHost& inner) : inner_(inner) { pc::machine().host = this; }
  ~PassingHost() override {
    if (pc::machine().host == this) pc::machine().host = &inner_;
  }
  PassingHost(const PassingHost&) = delete;
  PassingHost& operator=(const PassingHost&) = delete;

  std::uint32_t time_of_day_ms() override { return inner_.time_of_day_ms(); }
  void delay(std::uint32_t ms) override { inner_.delay(ms); }
  void poll_keys(pc::KeyPoll poll) override { inner_.poll_keys(poll); }
  void beep() override { inner_.beep(); }
  void set_activity(std::string_view utf8) override { inner_.set_activity(utf8); }
  void set_pointer_targets(const std::vector<pc::PointerTarget>& targets) override {
    inner_.set_pointer_targets(targets);
  }

 protected:
  host::HeadlessHost& inner_;
};

// Calls `on_delay` at every timed wait of the program, before the wait: a
// test sees the screen at each moment of a flash or of the board's build-up.
class DelayWatch final : public PassingHost {
 public:
  DelayWatch(host::HeadlessHost& inner, std::function<void(std::uint32_t)> on_delay)
      : PassingHost(inner), on_delay_(std::move(on_delay)) {}

  void delay(std::uint32_t ms) override {
    on_delay_(ms);
    inner_.delay(ms);
  }

 private:
  std::function<void(std::uint32_t)> on_delay_;
};

// Mode-4 pixel value at (x, y) of the machine's video memory.
inline int pixel_now(int x, int y) {
  if (x < 0 || x >= 320 || y < 0 || y >= 200) return -1;
  const std::uint8_t b = pc::machine().video[pc::pixel_offset(x, y)];
  return (b >> (6 - 2 * (x % 4))) & 3;
}

}  // namespace vt::play_setup
