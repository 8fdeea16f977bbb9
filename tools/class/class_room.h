// SPDX-License-Identifier: GPL-3.0-or-later
// One class: its pupils and their boards, the caller's calls, the judging
// of every answer and every line, and the results. No sockets and no clock
// of its own: the server gives it the time, so that tests can.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "card_deal.h"
#include "class_disk.h"
#include "play/board_geometry.h"

namespace vclass {

using Clock = std::chrono::steady_clock;

struct ClassSettings {
  int board = 5;               // squares a side
  int time_choice = 6;         // the player's time choice: 1..5 times three minutes, 6 none
  bool flash = true;           // a wrong answer flashes the right square (when the board holds it)
  int next_after_s = 0;        // the next call comes after this many seconds (0: only on "next")
  bool next_when_all = false;  // the next call comes when everyone has answered
};

struct Pupil {
  int id = 0;
  std::string token;  // 128 random bits, hex
  std::string name;
  std::vector<int> board;  // pool index (into the game's pairs) of each square, row-major
  std::array<std::int16_t, 26> covered{};  // index 1..25, as the play layer's line test takes it
  int answered_call = -1;                  // the last call this pupil answered
  int right = 0, wrong = 0;
  bool bingo = false;
  bool connected = true;
};

enum class Phase { lobby, calling, bingo, ended };

struct Judgement {
  bool taken = false;  // false: not a call being answered, or answered already
  bool right = false;
  int cover = 0;       // the square covered (1..25), 0: none
  int flash = 0;       // the square that flashes (1..25), 0: none
  bool bingo = false;  // this answer completed the pupil's first line
};

struct CallTally {
  int pool = 0;  // the question called (index into the game's pairs)
  int right = 0, wrong = 0;
};

class ClassRoom {
 public:
  ClassRoom(const ClassGame& game, const ClassSettings& settings, std::uint64_t seed);

  const ClassGame& game() const { return *game_; }
  const ClassSettings& settings() const { return settings_; }
  std::uint64_t seed() const { return seed_; }
  Phase phase() const { return phase_; }

  // A new pupil with its own deal (different from every other pupil's
  // while the pairs allow); name as given (the server has cleaned it).
  Pupil& add_pupil(const std::string& name, const std::string& token);
  Pupil* pupil_by_token(const std::string& token);
  Pupil* pupil_by_id(int id);
  void remove_pupil(int id);
  const std::vector<Pupil>& pupils() const { return pupils_; }
  bool name_taken(const std::string& name) const;

  // Starts the calling (from the lobby): the first call.
  void start(Clock::time_point now);
  // The next call; when every question has been called the game ends.
  void next_call(Clock::time_point now);
  // After a bingo: go on calling (false: the phase was not bingo).
  bool play_on(Clock::time_point now);
  void end();

  // The pupil's answer to call `call` by square (1..n x n).
  Judgement answer(Pupil& p, int call, int square);

  // What time brings: the limit ends the game, a due call comes. True when
  // something changed.
  bool tick(Clock::time_point now);

  int call_number() const { return static_cast<int>(calls_.size()) - 1; }  // -1 before the first
  int calls_total() const { return static_cast<int>(order_.size()); }
  const ClassPair* called() const;
  const std::vector<CallTally>& calls() const { return calls_; }
  // Milliseconds left of the time limit (none: no limit or not started).
  std::optional<std::int64_t> time_left_ms(Clock::time_point now) const;
  // Whether every connected pupil has answered the call or lacks its answer.
  bool everyone_answered() const;
  // The pupils who completed a line, in order.
  const std::vector<int>& winners() const { return winners_; }

 private:
  std::vector<int> deal();
  bool holds(const Pupil& p, int pool) const;

  const ClassGame* game_;
  ClassSettings settings_;
  std::uint64_t seed_;
  tools::CardRandom random_;
  std::vector<int> order_;  // pool indices in the caller's order
  std::vector<CallTally> calls_;
  std::vector<Pupil> pupils_;
  std::set<std::vector<int>> dealt_;
  std::vector<int> look_;
  int next_id_ = 1;
  Phase phase_ = Phase::lobby;
  Clock::time_point started_{}, called_at_{};
  std::vector<int> winners_;
};

}  // namespace vclass
