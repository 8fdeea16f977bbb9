// SPDX-License-Identifier: GPL-3.0-or-later
// The window wakes only when the picture can change: the board's game played
// on a virtual clock by a host that waits as the window does, once looking
// twenty times a second and once sleeping to the deadline the program's
// clock gives. Both must show the same pictures at the same moments (the
// deadline's at the moment the program's reading changes, the ticks' up to
// one tick later), the deadline's with a wake for each change and at most
// one each ten seconds between (the time of day may jump).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/display/frame_change.h"
#include "host/display/render.h"
#include "host/display/wake.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "play/play_state.h"
#include "support/in_process.h"
#include "support/play_in_process.h"

namespace {

constexpr int kTickMs = 50;  // the window's own pace, as in its key test
// The run ends here, or sooner once nothing but input can wake it and no
// key is left.
constexpr std::uint64_t kEndMs = 400'000;

struct TimedKey {
  std::uint64_t at_ms;
  std::uint8_t ch, scan;
};

struct Shown {
  std::uint64_t at_ms;
  std::size_t picture;
};

// A host on a virtual clock that waits as the window host does: it looks at
// the picture at each key test and after each wait, sleeps in an empty key
// test for key_test_sleep_ms (the deadline's or the tick's), and is woken
// early by a key due.
class WindowLikeHost final : public pc::Host {
 public:
  WindowLikeHost(std::uint32_t start_ms, bool deadline, std::vector<TimedKey> keys)
      : start_ms_(start_ms), deadline_(deadline), keys_(std::move(keys)) {}

  std::uint32_t time_of_day_ms() override {
    return static_cast<std::uint32_t>((start_ms_ + now_) % 86'400'000u);
  }
  void delay(std::uint32_t ms) override {
    look();
    sleep_until(now_ + ms);
    look();
  }
  void poll_keys(pc::KeyPoll poll) override {
    look();
    if (poll == pc::KeyPoll::kTest) {
      const std::optional<std::uint32_t> d = deadline_ ? pc::key_test_deadline() : std::nullopt;
      const int ms =
          host::key_test_sleep_ms(d, time_of_day_ms(), kTickMs - static_cast<int>(now_ % kTickMs));
      ++wakes_;
      if (ms == host::kSleepUntilInput && next_ >= keys_.size()) pc::halt(3);
      sleep_until(ms == host::kSleepUntilInput ? kEndMs : now_ + static_cast<unsigned>(ms));
      return;
    }
    while (pc::keyboard_count() == 0) {
      if (next_ >= keys_.size()) pc::halt(3);
      ++wakes_;
      sleep_until(keys_[next_].at_ms);
      look();
    }
  }
  void beep() override {}

  const std::vector<Shown>& shown() const { return shown_; }
  int wakes() const { return wakes_; }

 private:
  // Moves the clock to `until`, or to the next key if it comes first.
  void sleep_until(std::uint64_t until) {
    if (next_ < keys_.size() && keys_[next_].at_ms <= until) {
      now_ = std::max(now_, keys_[next_].at_ms);
      pc::keyboard_push(keys_[next_].ch, keys_[next_].scan);
      ++next_;
    } else {
      now_ = until;
    }
    if (now_ >= kEndMs) pc::halt(3);
  }
  void look() {
    if (!host::picture_changed(seen_, pc::display(), host::PhaseState{})) return;
    host::render_frame(pc::display(), frame_);
    shown_.push_back({now_, std::hash<std::string_view>{}(
                                std::string_view(reinterpret_cast<const char*>(frame_.rgb.data()),
                                                 frame_.rgb.size() * sizeof(std::uint32_t)))});
  }

  std::uint32_t start_ms_;
  bool deadline_;
  std::vector<TimedKey> keys_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  int wakes_ = 0;
  host::ShownPicture seen_;
  host::Frame frame_;
  std::vector<Shown> shown_;
};

struct WakeCase {
  std::string name;
  std::string clock;  // the time of day the game starts at
  int board_size;     // 5 has no time bar
  int time_choice;    // 6: no limit
  int most_wakes;     // the deadline host's empty key tests, at most
};

struct Played {
  std::vector<Shown> shown;
  int wakes = 0;
  int status = 0;
};

Played play(const WakeCase& c, bool deadline) {
  vt::InProcess pc("", c.clock);
  vt::play_setup::text_game(c.board_size, vt::play_setup::numbered_pairs(25), c.time_choice);
  // A move of the cursor, a square chosen, later Esc twice (the question
  // to leave, and no); a game with a limit has ended by then.
  const std::vector<TimedKey> keys = {
      {7'525, 0, 0x4D}, {20'250, 13, 0x1C}, {300'000, 27, 0x01}, {301'000, 27, 0x01}};
  WindowLikeHost window(pc.clock_ms(), deadline, keys);
  pc::machine().host = &window;
  Played p;
  p.status = pc.run([] { play::play_game(); });
  pc::machine().host = &pc.host();
  p.shown = window.shown();
  p.wakes = window.wakes();
  return p;
}

class Wake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(Wake, TheDeadlineShowsWhatTheTicksShowAtTheSameMoments) {
  const WakeCase& c = GetParam();
  const Played ticks = play(c, false);
  const Played deadline = play(c, true);
  EXPECT_EQ(deadline.status, ticks.status);
  ASSERT_EQ(deadline.shown.size(), ticks.shown.size());
  ASSERT_GT(ticks.shown.size(), 3u);
  for (std::size_t i = 0; i < ticks.shown.size(); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i) + " at " + std::to_string(ticks.shown[i].at_ms));
    EXPECT_EQ(deadline.shown[i].picture, ticks.shown[i].picture);
    EXPECT_LE(deadline.shown[i].at_ms, ticks.shown[i].at_ms);
    EXPECT_LT(ticks.shown[i].at_ms, deadline.shown[i].at_ms + kTickMs);
  }
  EXPECT_LE(deadline.wakes, c.most_wakes) << "ticks: " << ticks.wakes;
}

INSTANTIATE_TEST_SUITE_P(Boards, Wake,
                         ::testing::Values(
                             // 180 s, a column every 3 s: 60 steps, and the keys (the
                             // ticks: 3,600).
                             WakeCase{"BarToTheLimit", "10:00:00", 4, 1, 70},
                             WakeCase{"BarAcrossMidnight", "23:59:01.400", 3, 1, 70},
                             // No bar: the limit alone, a look each ten seconds.
                             WakeCase{"LargestBoardToTheLimit", "10:00:00", 5, 1, 25},
                             // No limit: only the keys wake it.
                             WakeCase{"NoLimit", "10:00:00", 4, 6, 10}),
                         [](const ::testing::TestParamInfo<WakeCase>& i) { return i.param.name; });

}  // namespace

namespace {

struct SleepCase {
  std::optional<std::uint32_t> deadline;
  std::uint32_t now_ms;
  int expected;
};

TEST(KeyTestSleep, ToTheDeadlineOrAtTheHostsPace) {
  constexpr int kLook = 37;
  const SleepCase cases[] = {
      {std::nullopt, 36'000'000, kLook},                      // no deadline: the host's pace
      {pc::kNoDeadline, 36'000'000, host::kSleepUntilInput},  // only input changes it
      {36'000'900, 36'000'000, 900},
      {36'001'500, 36'000'000, 1'500},
      {36'010'001, 36'000'000, host::kLongestDeadlineSleepMs},  // the clock may jump meanwhile
      {39'600'000, 36'000'000, host::kLongestDeadlineSleepMs},
      {36'000'000, 36'000'000, 0},
      {200, 86'399'900, 300},       // across midnight
      {36'000'000, 36'000'001, 0},  // passed a moment ago: now, not tomorrow
  };
  for (const SleepCase& c : cases)
    EXPECT_EQ(host::key_test_sleep_ms(c.deadline, c.now_ms, kLook), c.expected)
        << "deadline " << c.deadline.value_or(0) << " at " << c.now_ms;
}

}  // namespace
