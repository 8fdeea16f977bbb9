// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/script_player.h"

#include <charconv>
#include <utility>

#include "pc/keyboard.h"
#include "pc/pointer.h"

namespace host {

namespace {

// Plays a list of script tokens against a clock that moves only when told to. Each poll resumes at
// next_ and works through tokens until one gives input, a key test has to report nothing, or the
// script runs out. elapsed_ms_ is shared by the program's delays and the script's waits, and
// clock_ms derives the time of day from it.
bool parse_field(std::string_view s, int digits, unsigned max, unsigned& value) {
  if (s.size() != static_cast<std::size_t>(digits)) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value <= max;
}

}  // namespace

std::optional<std::uint32_t> parse_clock(std::string_view text) {
  unsigned h = 0, m = 0, s = 0, ms = 0;
  // Only these two lengths pass, which keeps the fixed positions read below within the text.
  if (text.size() != 8 && text.size() != 12) return std::nullopt;
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  if (!parse_field(text.substr(0, 2), 2, 23, h) || !parse_field(text.substr(3, 2), 2, 59, m) ||
      !parse_field(text.substr(6, 2), 2, 59, s))
    return std::nullopt;
  if (text.size() == 12 && (text[8] != '.' || !parse_field(text.substr(9, 3), 3, 999, ms)))
    return std::nullopt;
  // For example, 01:02:03.004 gives 3723004.
  return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptToken> script, std::uint32_t start_ms)
    : script_(std::move(script)), start_ms_(start_ms % kDayMs) {}

std::uint32_t ScriptPlayer::clock_ms() const {
  // Wraps at midnight: a start at 23:59:59 plus 2000 ms reads as 1000, while elapsed_ms_ itself
  // runs on.
  return static_cast<std::uint32_t>((start_ms_ + elapsed_ms_) % kDayMs);
}

bool ScriptPlayer::poll(pc::KeyPoll poll, const OtherToken& on_other) {
  while (next_ < script_.size()) {
    const ScriptToken& token = script_[next_];
    switch (token.kind) {
      case ScriptToken::Kind::kKey:
        ++next_;
        pc::keyboard_push(token.key.ch, token.key.scan);
        return true;
      case ScriptToken::Kind::kWait:
        // The end is fixed once, when the wait is first reached. Later polls find waiting_ set and
        // do not start it afresh.
        if (!waiting_) {
          waiting_ = true;
          wait_until_ = elapsed_ms_ + token.wait_ms;
        }
        if (elapsed_ms_ >= wait_until_) {
          waiting_ = false;
          ++next_;
          continue;
        }
        // Nothing is due before the wait ends: time jumps there at once.
        elapsed_ms_ = wait_until_;
        // Returns with no key pushed and the token still current; the next poll sees the wait as
        // over and moves on. A read loops instead, since it needs a token that gives input.
        if (poll == pc::KeyPoll::kTest) return true;
        continue;
      default:
        // Advanced before the callback, so the token counts as used even if the callback throws.
        ++next_;
        if (on_other && on_other(token)) return true;
        continue;
    }
  }
  return false;
}

bool is_pointer_token(const ScriptToken& token) {
  return token.kind == ScriptToken::Kind::kClick ||
         token.kind == ScriptToken::Kind::kSecondaryClick ||
         token.kind == ScriptToken::Kind::kWheel;
}

void push_pointer_token(const ScriptToken& token) {
  pc::InputEvent e;
  if (token.kind == ScriptToken::Kind::kWheel) {
    e.kind = pc::InputKind::wheel;
    e.wheel = static_cast<std::int16_t>(token.wheel);
  } else {
    e.kind = token.kind == ScriptToken::Kind::kClick ? pc::InputKind::click
                                                     : pc::InputKind::secondary_click;
    e.x = static_cast<std::int16_t>(token.x);
    e.y = static_cast<std::int16_t>(token.y);
    // The pointer is moved before the click is queued, so it already stands there when the program
    // takes the event.
    pc::pointer_moved(pc::ScreenPoint{token.x, token.y});
  }
  pc::pointer_push(e);
}

}  // namespace host
