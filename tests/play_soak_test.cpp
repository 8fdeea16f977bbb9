// SPDX-License-Identifier: GPL-3.0-or-later
// Random keys with random waits over many games in direct mode (any time
// limit, flash or not, any board), checked from the screen dump after every
// key the program has taken: the board holds each answer once; a square is
// covered only by Enter on it while its question is asked; the time bar
// never shrinks; and the game is left only by its endings or the leave
// panel. Each game is seeded by its number, so a failure names the script
// that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "shell/program_main.h"
#include "support/in_process.h"
#include "support/play_board.h"
#include "support/play_in_process.h"

namespace {

namespace fs = std::filesystem;
using namespace vt::board;

// About four seconds (sixty games, a dump after every key); under the
// sanitizers, where each dump takes many times longer, eight games (about
// ten seconds).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kGames = 8;
#else
constexpr int kGames = 60;
#endif
constexpr int kKeysPerGame = 200;
constexpr int kPairs = 25;

// Keys a pupil may press on the board and its panels, Enter and the arrows
// most often.
const std::vector<std::string> kKeys = {
    "Enter", "Enter", "Enter", "Enter", "Right", "Right", "Left",     "Down", "Down",
    "Up",    "Home",  "End",   "PgUp",  "PgDn",  "y",     "n",        "F1",   "Space",
    "Tab",   "2",     "4",     "6",     "8",     "a",     "Backspace"};

// The leave panel's question, as the dump reads it back.
const std::string kLeaveQuestion = "? קחשמה חולמ תאצל";

// Calls on_move each time the program asks for keys with none left, after
// it has taken at least one since the last call (the screen is then the one
// the program shows after the last key it took), each time it waits for a
// key (an ending, a panel), and at least once a second of the clock between
// keys (the time bar grows, the limit passes).
class MoveWatch final : public vt::play_setup::PassingHost {
 public:
  MoveWatch(host::HeadlessHost& inner, std::function<void(int, bool)> on_move)
      : PassingHost(inner), on_move_(std::move(on_move)) {}

  void poll_keys(pc::KeyPoll poll) override {
    const bool new_key = taken_ > seen_;
    if (pc::machine().key_count == 0 && taken_ > 0 &&
        (new_key || poll == pc::KeyPoll::kWait || inner_.elapsed_ms() >= looked_ms_ + 1000)) {
      seen_ = taken_;
      looked_ms_ = inner_.elapsed_ms();
      on_move_(taken_, new_key);
    }
    const std::size_t before = pc::machine().key_count;
    inner_.poll_keys(poll);
    if (pc::machine().key_count > before)
      taken_ += static_cast<int>(pc::machine().key_count - before);
  }

 private:
  std::function<void(int, bool)> on_move_;
  int taken_ = 0, seen_ = 0;
  std::uint64_t looked_ms_ = 0;
};

// One game's random script: direct-mode choices, then keys, each after a
// wait of its own (mostly short, now and then long enough for the time bar
// to grow and the limit to pass).
struct Soak {
  int time_choice = 6, size_choice = 1;
  bool flash = false;
  std::vector<std::string> keys;
  std::string script;
  int n() const { return size_choice + 2; }
  bool bar() const { return time_choice < 6 && n() < 5; }
};

Soak random_soak(unsigned seed) {
  std::mt19937 rng(seed);
  Soak s;
  s.time_choice = 1 + static_cast<int>(rng() % 6);
  s.size_choice = 1 + static_cast<int>(rng() % 3);
  s.flash = rng() % 2 == 0;
  for (int i = 0; i < kKeysPerGame; ++i) {
    const unsigned w = rng() % 20;
    // At least 10 ms: keys due at the same moment would be taken together.
    const unsigned ms = 10 + (w < 14 ? rng() % 400 : (w < 19 ? rng() % 5000 : rng() % 60000));
    // Esc (the leave panel) now and then, so that most games go on a while.
    const std::string key = rng() % 150 == 0 ? "Esc" : kKeys[rng() % kKeys.size()];
    s.keys.push_back(key);
    s.script += "wait=" + std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) +
                std::to_string(ms % 100 / 10) + std::to_string(ms % 10) + " " + key + " ";
  }
  return s;
}

// What one look at the screen found.
struct Look {
  bool board = false;  // the board with its question line, no panel over it
  bool panel = false, ended = false;
  int mode = 0, question = 0, cursor = 0, bar = -1;
  std::set<int> covered;
  // Square -> its answer, for the uncovered squares but the cursor's (the
  // cursor's frame runs through the text of its square).
  std::map<int, std::string> answers;
};

Look look(const nlohmann::json& dump, const Soak& s) {
  Look l;
  l.mode = dump.at("mode").get<int>();
  if (l.mode != 4) return l;
  l.ended = at_game_end(dump);
  l.panel = dump.at("text").at(10).get<std::string>().find(kLeaveQuestion) != std::string::npos;
  const int n = s.n();
  const Pixels px(dump);
  if (s.bar()) {
    l.bar = 0;
    for (int x = 249; x <= 309 && px(x, 5) == 1; ++x) ++l.bar;
  }
  l.question = question_number(dump);
  l.board = !l.panel && !l.ended && l.question != 0;
  if (!l.board) return l;
  for (int k = 1; k <= n * n && l.cursor == 0; ++k)
    if (cursor_in(px, n, k)) l.cursor = k;
  for (int k = 1; k <= n * n; ++k) {
    if (covered(px, n, k)) {
      l.covered.insert(k);
    } else if (k != l.cursor) {
      l.answers[k] = square_answer(dump, n, k);
    }
  }
  return l;
}

// Checks a game's looks one after another; failures name the key.
struct Checker {
  explicit Checker(const Soak& s) : soak(s) {}
  const Soak& soak;
  bool in_game = false;    // the board has been seen
  bool may_leave = false;  // the last look showed an ending or the leave panel
  std::optional<Look> last_board;
  std::map<int, std::string> known;  // each square's answer, once read
  int last_bar = 0;
  bool previous_was_board = false;
  bool saw_ending = false;
  nlohmann::json last_screen;  // the last one looked at
  std::vector<std::string> faults;

  void fault(int move, const std::string& what) {
    if (faults.size() < 5)
      faults.push_back("after key " + std::to_string(move) + " (" + soak.keys[move - 1] +
                       "): " + what);
  }

  void check(int move, bool new_key, const nlohmann::json& dump) {
    const std::size_t before = faults.size();
    check_look(move, new_key, dump);
    // The first fault of a game shows the screen it was found on.
    if (before == 0 && !faults.empty())
      for (const auto& row : dump.at("text")) faults.front() += "\n  |" + row.get<std::string>();
  }

  void check_look(int move, bool new_key, const nlohmann::json& dump) {
    last_screen = dump;
    const Look l = look(dump, soak);
    if (l.board || l.panel || l.ended) in_game = true;
    if (!in_game) return;
    if (l.mode != 4 && !may_leave)
      fault(move, "the game's screen was left for mode " + std::to_string(l.mode));
    may_leave = l.ended || l.panel;
    saw_ending = saw_ending || l.ended;
    if (l.bar >= 0 && l.mode == 4) {
      if (l.bar < last_bar)
        fault(move, "the time bar shrank from " + std::to_string(last_bar) + " to " +
                        std::to_string(l.bar));
      last_bar = std::max(last_bar, l.bar);
    }
    if (!l.board) {
      previous_was_board = false;
      return;
    }
    const int n = soak.n();
    if (l.cursor == 0) fault(move, "no cursor on the board");
    for (const auto& [k, answer] : l.answers) {
      const auto [at, fresh] = known.emplace(k, answer);
      if (!fresh && at->second != answer)
        fault(move,
              "square " + std::to_string(k) + " changed from " + at->second + " to " + answer);
    }
    std::set<std::string> shown;
    for (const auto& [k, answer] : known) {
      const bool valid = answer.size() >= 2 && answer[0] == 'a' &&
                         answer.find_first_not_of("0123456789", 1) == std::string::npos &&
                         std::stoi(answer.substr(1)) >= 1 && std::stoi(answer.substr(1)) <= kPairs;
      if (!valid) fault(move, "square " + std::to_string(k) + " shows '" + answer + "'");
      if (!shown.insert(answer).second)
        fault(move, "the answer " + answer + " is on the board twice");
    }
    const bool cursor_uncovered = l.cursor != 0 && l.covered.count(l.cursor) == 0;
    if (static_cast<int>(l.answers.size() + l.covered.size()) + (cursor_uncovered ? 1 : 0) != n * n)
      fault(move, "squares missing");
    if (last_board) {
      const Look& b = *last_board;
      for (int k : b.covered)
        if (l.covered.count(k) == 0)
          fault(move, "square " + std::to_string(k) + " is no longer covered");
      // Enter on the board covers the square under the cursor when it holds
      // the answer of the question asked, and nothing else ever does. (A
      // square not yet seen without the cursor on it may be either.)
      std::set<int> allowed, expected;
      if (new_key && previous_was_board && soak.keys[move - 1] == "Enter" && b.cursor != 0) {
        const auto at = known.find(b.cursor);
        const bool right = at != known.end() && at->second == numbered("a", b.question);
        if (right || at == known.end()) allowed.insert(b.cursor);
        if (right) expected.insert(b.cursor);
      }
      for (int k : l.covered)
        if (b.covered.count(k) == 0 && allowed.count(k) == 0)
          fault(move,
                "square " + std::to_string(k) + " was covered without its answer being chosen");
      for (int k : expected)
        if (l.covered.count(k) == 0)
          fault(move, "the right answer in square " + std::to_string(k) + " was not covered");
    }
    last_board = l;
    previous_was_board = true;
  }
};

TEST(Soak, RandomKeysKeepTheBoardAndTheGameWhole) {
  const fs::path dir = game_dir("soak", numbered_game(kPairs));
  int boards = 0, endings = 0, left = 0, used_up = 0, covered_squares = 0;
  for (int game = 0; game < kGames; ++game) {
    const Soak soak = random_soak(static_cast<unsigned>(game));
    SCOPED_TRACE("game " + std::to_string(game) + ": vorur --headless --dir DIR 1 " +
                 std::to_string(soak.time_choice) + (soak.flash ? " y " : " n ") +
                 std::to_string(soak.size_choice) + " --keys '" + soak.script + "'");
    shell::reset_program();
    vt::InProcess pc(soak.script, "10:00:00", dir);
    Checker checker(soak);
    MoveWatch watch(pc.host(),
                    [&](int move, bool new_key) { checker.check(move, new_key, pc.dump()); });
    const int status = pc.run([&] {
      shell::program_main({"1", std::to_string(soak.time_choice), soak.flash ? "y" : "n",
                           std::to_string(soak.size_choice)});
    });
    for (const std::string& f : checker.faults) ADD_FAILURE() << f;
    if (status == -1) {
      // The program ended: only an ending or the leave panel may end it.
      std::string screen;
      if (!checker.last_screen.is_null())
        for (const auto& row : checker.last_screen.at("text"))
          screen += "\n  |" + row.get<std::string>();
      EXPECT_TRUE(checker.may_leave)
          << "the game ended without its ending or the leave panel; the screen before:" << screen;
      ++(checker.saw_ending ? endings : left);
    } else {
      EXPECT_EQ(status, 3) << "the run ended other than by the end of its keys";
      ++used_up;
    }
    boards += checker.in_game ? 1 : 0;
    if (checker.last_board) covered_squares += static_cast<int>(checker.last_board->covered.size());
  }
  // Direct mode begins on the board.
  EXPECT_EQ(boards, kGames);
  std::printf(
      "%d of %d games reached the board; %d ended, %d were left, %d ran out of keys; %d squares "
      "covered\n",
      boards, kGames, endings, left, used_up, covered_squares);
}

}  // namespace
