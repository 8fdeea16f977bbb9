// SPDX-License-Identifier: GPL-3.0-or-later
// A key script played on a virtual clock: the part of a headless run that the
// web page's test mode shares. Waits of the program advance the clock; a key
// test or read takes the script's next tokens as design.md describes. Free of
// files, dumps and the pointer: every token other than a key or a wait is
// handed to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/display/key_script.h"
#include "pc/host.h"

namespace host {

inline constexpr std::uint32_t kDayMs = 86'400'000;
inline constexpr std::uint32_t kDefaultClockMs = 10u * 3'600'000u;  // 10:00:00

// "HH:MM:SS" (or "HH:MM:SS.mmm") as milliseconds since midnight.
std::optional<std::uint32_t> parse_clock(std::string_view text);

class ScriptPlayer {
 public:
  // Called for a token that is neither a key nor a wait (a dump, snapshot,
  // drop or pointer token) at the moment it is reached; returns whether it
  // gave the program input (the test or read then returns, as after a key).
  using OtherToken = std::function<bool(const ScriptToken&)>;

  explicit ScriptPlayer(std::vector<ScriptToken> script, std::uint32_t start_ms = kDefaultClockMs);

  // The virtual time of day.
  std::uint32_t clock_ms() const;
  std::uint64_t elapsed_ms() const { return elapsed_ms_; }
  // The program waits ms milliseconds.
  void delay(std::uint32_t ms) { elapsed_ms_ += ms; }

  // The program tests for a key (kTest) or reads one (kWait) and its
  // buffer is empty: waits hold the script, a key token pushes its key, the
  // other tokens go to on_other. A test that finds no token due moves the clock to
  // the moment one is due and reports no key; a read goes on. Returns false
  // when the script is used up (the caller ends the run).
  bool poll(pc::KeyPoll poll, const OtherToken& on_other);

  bool used_up() const { return next_ >= script_.size(); }

 private:
  std::vector<ScriptToken> script_;
  std::size_t next_ = 0;
  bool waiting_ = false;          // the wait token at next_ has been reached
  std::uint64_t wait_until_ = 0;  // elapsed_ms_ at which it ends
  std::uint32_t start_ms_;
  std::uint64_t elapsed_ms_ = 0;
};

// Whether a token is the pointer's (click=, rclick=, wheel=).
bool is_pointer_token(const ScriptToken& token);
// Gives the program a pointer token's input, as every host that plays a
// script does: a click is a press and release where the token says, and the
// pointer is there from then on; a wheel turn leaves the pointer where it was.
void push_pointer_token(const ScriptToken& token);

}  // namespace host
