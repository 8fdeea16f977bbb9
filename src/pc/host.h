// SPDX-License-Identifier: GPL-3.0-or-later
// What the emulated PC needs of the real machine. pc/ declares it; host/
// implements it (headless and sdl). Nothing here knows a backend.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/pointer_target.h"

namespace pc {
struct ScreenReport;
}

namespace pc {

// What the program asks of the keys: whether one is there, or to wait for one.
enum class KeyPoll { kTest, kWait };

class Host {
 public:
  virtual ~Host() = default;

  // Time of day in milliseconds since midnight, 0 to 86,399,999.
  virtual std::uint32_t time_of_day_ms() = 0;

  // The program waits ms milliseconds (console delay). The host may present
  // a frame and pump its events meanwhile.
  virtual void delay(std::uint32_t ms) = 0;

  // The program tests for a key (KeyPoll::kTest) or waits for one
  // (KeyPoll::kWait) and the type-ahead buffer is empty. The host pushes what
  // has arrived with keyboard_push() and pointer_push(); a wait returns only
  // once something is there (or it ends the run with pc::Halt). A test that
  // finds nothing yields: the host sleeps until its next event or frame
  // deadline, or until the moment the program said its picture next changes
  // (pc::key_test_deadline).
  virtual void poll_keys(KeyPoll poll) = 0;

  // Character 7 reached the console.
  virtual void beep() = 0;

  // The program names what it shows (the window title); empty for none.
  virtual void set_activity(std::string_view utf8) { (void)utf8; }
  // The program has reached a screen (pc/activity.h), for a host that
  // describes it in words.
  virtual void report_screen(const ScreenReport& report) { (void)report; }

  // The places where a click does something now (the host may show a hand
  // over them); empty while the program offers none. Told only on a change.
  virtual void set_pointer_targets(const std::vector<PointerTarget>& targets) { (void)targets; }
};

}  // namespace pc
