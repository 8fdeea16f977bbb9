// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_room.h"

#include <algorithm>
#include <map>

#include "play/turn.h"

namespace vclass {

namespace {

// Draws of a deal before one already dealt is taken again (the pairs allow
// few different boards).
constexpr int kDealTries = 64;
// One step of the time choice is three minutes, so choices 1 to 5 give 180,000 to 900,000 ms.
constexpr std::int64_t kMsPerTimeChoice = 180'000;
constexpr int kNoTimeLimit = 6;

// Squares that show the same thing share a look: the answer's text and
// points, or the tile's pixels.
std::vector<int> looks_of(const ClassGame& game) {
  // Numbers the looks in order of first appearance: pairs whose keys are A, B, A get the looks 0,
  // 1, 0.
  std::map<std::vector<std::uint8_t>, int> ids;
  std::vector<int> look;
  for (const ClassPair& p : game.pairs) {
    std::vector<std::uint8_t> key;
    if (game.slide) {
      key.assign(p.tile.begin(), p.tile.end());
    } else {
      const auto a = p.answer.bytes();
      const auto v = p.answer_vowels.bytes();
      key.assign(a.begin(), a.end());
      // The zero byte marks where the letters end and the points begin, so that the same bytes
      // split at another place do not make the same key.
      key.push_back(0);
      key.insert(key.end(), v.begin(), v.end());
    }
    // The size is read before the insertion, so a new key gets the next free number. For a known
    // key emplace changes nothing and returns the entry with its old number.
    look.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
  }
  return look;
}

}  // namespace

// The room keeps a pointer to the game, which must outlive it. The caller's order is drawn here,
// before any board, so it depends on the seed and the number of pairs and not on who joins later.
ClassRoom::ClassRoom(const ClassGame& game, const ClassSettings& settings, std::uint64_t seed)
    : game_(&game), settings_(settings), seed_(seed), random_(seed), look_(looks_of(game)) {
  order_ = tools::random_order(static_cast<int>(game.pairs.size()), random_);
}

// A board counts as dealt by its looks, not its pool indices, so two boards that differ only in
// pairs that look the same are duplicates. When every try repeats an earlier board, the last draw
// is used anyway. The result is empty when no card can be dealt, and answer() then takes nothing
// from that pupil.
std::vector<int> ClassRoom::deal() {
  const tools::CardSpec spec{settings_.board, false};
  std::vector<int> card;
  for (int t = 0; t < kDealTries; ++t) {
    auto cards = tools::deal_cards(look_, spec, 1, random_);
    if (cards.empty()) break;
    card = std::move(cards.front());
    std::vector<int> looks;
    for (int i : card) looks.push_back(look_[static_cast<std::size_t>(i)]);
    if (dealt_.insert(looks).second) break;
  }
  return card;
}

// The reference points into the vector of pupils: adding or removing a pupil can invalidate it, so
// keep the id or token instead. Ids only count up, so a removed pupil's id is not given out again.
Pupil& ClassRoom::add_pupil(const std::string& name, const std::string& token) {
  Pupil p;
  p.id = next_id_++;
  p.token = token;
  p.name = name;
  p.board = deal();
  pupils_.push_back(std::move(p));
  return pupils_.back();
}

Pupil* ClassRoom::pupil_by_token(const std::string& token) {
  auto it = std::find_if(pupils_.begin(), pupils_.end(),
                         [&](const Pupil& p) { return p.token == token; });
  return it == pupils_.end() ? nullptr : &*it;
}

Pupil* ClassRoom::pupil_by_id(int id) {
  auto it =
      std::find_if(pupils_.begin(), pupils_.end(), [&](const Pupil& p) { return p.id == id; });
  return it == pupils_.end() ? nullptr : &*it;
}

// Only the pupil's entry goes. The id stays among the winners, and the looks of the board stay in
// dealt_.
void ClassRoom::remove_pupil(int id) {
  std::erase_if(pupils_, [&](const Pupil& p) { return p.id == id; });
}

bool ClassRoom::name_taken(const std::string& name) const {
  return std::any_of(pupils_.begin(), pupils_.end(),
                     [&](const Pupil& p) { return p.name == name; });
}

void ClassRoom::start(Clock::time_point now) {
  if (phase_ != Phase::lobby) return;
  started_ = now;
  phase_ = Phase::calling;
  next_call(now);
}

void ClassRoom::next_call(Clock::time_point now) {
  if (phase_ != Phase::calling) return;
  if (calls_.size() >= order_.size()) {
    end();  // every question called without a bingo: as at the time limit
    return;
  }
  // The number of calls so far is also the index of the next question in the order: after three
  // calls, order_[3] comes.
  calls_.push_back(CallTally{order_[calls_.size()], 0, 0});
  called_at_ = now;
}

// The phase must change first, since next_call does nothing outside calling. If no question is
// left, next_call ends the game and the result is still true.
bool ClassRoom::play_on(Clock::time_point now) {
  if (phase_ != Phase::bingo) return false;
  phase_ = Phase::calling;
  next_call(now);
  return true;
}

void ClassRoom::end() {
  phase_ = Phase::ended;
}

const ClassPair* ClassRoom::called() const {
  if (calls_.empty()) return nullptr;
  return &game_->pairs[static_cast<std::size_t>(calls_.back().pool)];
}

bool ClassRoom::holds(const Pupil& p, int pool) const {
  return std::find(p.board.begin(), p.board.end(), pool) != p.board.end();
}

Judgement ClassRoom::answer(Pupil& p, int call, int square) {
  Judgement j;
  const int n = settings_.board;
  // One answer per pupil and call. The call number must be the current one, so an answer that
  // arrives after the next call has come is dropped without counting as wrong.
  if (phase_ != Phase::calling || call != call_number() || p.answered_call == call || square < 1 ||
      square > n * n || static_cast<int>(p.board.size()) != n * n)
    return j;
  j.taken = true;
  p.answered_call = call;
  // There is a last call here, because the calling phase is left at once when there is no question
  // to call.
  CallTally& tally = calls_.back();
  const int asked = tally.pool;
  // Squares count from 1 and the board from 0: square 7 is board[6].
  if (p.board[static_cast<std::size_t>(square - 1)] == asked) {
    j.right = true;
    j.cover = square;
    p.covered[play::slot(square)] = 1;
    ++p.right;
    ++tally.right;
    std::int16_t line = 0;
    // A pupil wins once. After play_on, further lines of an earlier winner do not stop the calling
    // again.
    if (!p.bingo && play::complete_line(p.covered, n, line)) {
      p.bingo = true;
      j.bingo = true;
      winners_.push_back(p.id);
      // Leaving the calling phase closes this call for everybody else, so a call has at most one
      // winner.
      phase_ = Phase::bingo;
    }
    return j;
  }
  ++p.wrong;
  ++tally.wrong;
  if (settings_.flash) {
    for (int k = 1; k <= n * n; ++k)
      if (p.board[static_cast<std::size_t>(k - 1)] == asked) j.flash = k;
  }
  return j;
}

std::optional<std::int64_t> ClassRoom::time_left_ms(Clock::time_point now) const {
  if (settings_.time_choice >= kNoTimeLimit || settings_.time_choice < 1 || phase_ == Phase::lobby)
    return std::nullopt;
  // Time runs on through a bingo, since started_ is set only once. With choice 2 and 100 s gone,
  // 360,000 - 100,000 leaves 260,000 ms.
  const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(now - started_).count();
  return std::max<std::int64_t>(0, settings_.time_choice * kMsPerTimeChoice - used);
}

bool ClassRoom::everyone_answered() const {
  if (calls_.empty()) return false;
  const int asked = calls_.back().pool;
  // With nobody connected the answer is false; otherwise an empty class would run through its
  // questions, one each tick.
  bool anyone = false;
  for (const Pupil& p : pupils_) {
    if (!p.connected) continue;
    anyone = true;
    if (p.answered_call != call_number() && holds(p, asked)) return false;
  }
  return anyone;
}

bool ClassRoom::tick(Clock::time_point now) {
  if (phase_ == Phase::lobby || phase_ == Phase::ended) return false;
  const auto left = time_left_ms(now);
  // Tested before the phase, so the limit also ends a game that is waiting after a bingo.
  if (left && *left == 0) {
    end();
    return true;
  }
  if (phase_ != Phase::calling) return false;
  const bool due = settings_.next_after_s > 0 &&
                   now - called_at_ >= std::chrono::seconds(settings_.next_after_s);
  // At most one call comes per tick, and next_call restarts the wait from now, so a late tick does
  // not bring several calls at once.
  if (due || (settings_.next_when_all && everyone_answered())) {
    next_call(now);
    return true;
  }
  return false;
}

}  // namespace vclass
