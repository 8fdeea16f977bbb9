/*
 * Runs the program from a prepared script, with no real time involved: the clock is a start time
 * plus the milliseconds counted by delays and scripted waits. The program's polling drives
 * everything, since poll_keys walks the script from next_, pushes at most one key or pointer event
 * per call, and writes dumps and snapshots on the way. Beeps, activity and pointer targets are
 * only recorded; the first two go into the dump along with the clock. When the script is used up,
 * the next poll halts the run.
 */
#include "host/headless_host.h"

#include <charconv>
#include <iostream>

#include "host/dump.h"
#include "host/png.h"
#include "host/restart.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pointer.h"

namespace host {

namespace {

// The length and digit tests come first, so from_chars reads the whole field and no sign or blank
// gets through. value is written even when it is above max, so callers must look at the result.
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
  // Only HH:MM:SS and HH:MM:SS.mmm have these lengths; testing them first keeps the fixed indexes
  // below in range.
  if (text.size() != 8 && text.size() != 12) return std::nullopt;
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  if (!parse_field(text.substr(0, 2), 2, 23, h) || !parse_field(text.substr(3, 2), 2, 59, m) ||
      !parse_field(text.substr(6, 2), 2, 59, s))
    return std::nullopt;
  if (text.size() == 12 && (text[8] != '.' || !parse_field(text.substr(9, 3), 3, 999, ms)))
    return std::nullopt;
  // 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004. The largest input,
  // 23:59:59.999, gives 86399999 and fits in 32 bits.
  return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

HeadlessHost::HeadlessHost(std::vector<ScriptToken> script, std::uint32_t start_ms)
    : script_(std::move(script)), start_ms_(start_ms % kDayMs) {}

std::uint32_t HeadlessHost::clock_ms() const {
  // Only the reading wraps at midnight; elapsed_ms_ runs on, so waits can be compared across it.
  return static_cast<std::uint32_t>((start_ms_ + elapsed_ms_) % kDayMs);
}

std::uint32_t HeadlessHost::time_of_day_ms() {
  return clock_ms();
}

void HeadlessHost::delay(std::uint32_t ms) {
  elapsed_ms_ += ms;
}

void HeadlessHost::beep() {
  ++beeps_;
}

void HeadlessHost::set_activity(std::string_view utf8) {
  activity_ = std::string(utf8);
}

void HeadlessHost::set_pointer_targets(const std::vector<pc::PointerTarget>& targets) {
  targets_ = targets;
  ++target_reports_;
}

nlohmann::json HeadlessHost::dump() const {
  return screen_dump(pc::display(),
                     DumpExtras{beeps_, clock_ms(), activity_, pc::pointer_position()});
}

void HeadlessHost::write_file_token(const ScriptToken& token) {
  std::string error;
  bool ok = token.kind == ScriptToken::Kind::kDump
                ? write_dump(token.file, dump(), error)
                : write_snapshot(token.file, pc::display(), error);
  if (!ok) std::cerr << "vorur: " << token.text << ": " << error << '\n';
}

// A click is a press and release where the token says: the pointer is there
// from then on. A wheel turn leaves the pointer where it was.
void HeadlessHost::push_pointer_token(const ScriptToken& token) {
  pc::InputEvent e;
  if (token.kind == ScriptToken::Kind::kWheel) {
    e.kind = pc::InputKind::wheel;
    e.wheel = static_cast<std::int16_t>(token.wheel);
  } else {
    e.kind = token.kind == ScriptToken::Kind::kClick ? pc::InputKind::click
                                                     : pc::InputKind::secondary_click;
    e.x = static_cast<std::int16_t>(token.x);
    e.y = static_cast<std::int16_t>(token.y);
    // The pointer is moved before the event is queued, so its position already matches when the
    // program takes the click.
    pc::pointer_moved(pc::ScreenPoint{token.x, token.y});
  }
  pc::pointer_push(e);
}

// Each token is stepped over before it is acted on, except a wait, which stays current until its
// time has come.
void HeadlessHost::poll_keys(bool wait) {
  while (next_ < script_.size()) {
    const ScriptToken& token = script_[next_];
    switch (token.kind) {
      case ScriptToken::Kind::kKey:
        ++next_;
        pc::keyboard_push(token.key.ch, token.key.scan);
        return;
      case ScriptToken::Kind::kClick:
      case ScriptToken::Kind::kSecondaryClick:
      case ScriptToken::Kind::kWheel:
        ++next_;
        if (!pointer_enabled_) continue;
        push_pointer_token(token);
        return;
      case ScriptToken::Kind::kDump:
      case ScriptToken::Kind::kSnap:
        ++next_;
        write_file_token(token);
        continue;
      case ScriptToken::Kind::kDrop: {
        ++next_;
        // A folder begins the program again (this does not return); what
        // cannot be played is said, and the script goes on.
        const std::string fault = games_folder_fault(token.file);
        // Only a folder without a fault restarts the program. The activity text is cleared first,
        // because nothing after a successful restart would run.
        if (fault.empty()) {
          activity_.clear();
          start_again_on(token.file);
        }
        std::cerr << "vorur: " << token.text << ": " << fault << '\n';
        continue;
      }
      case ScriptToken::Kind::kWait:
        // The end is fixed once, when the wait is first reached, so delays between polls count
        // towards it. A wait of 500 met at 1000 ends at 1500; after a delay of 200, 300 are left.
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
        // A poll that does not wait reports no key although the clock has jumped; the next poll
        // finds the wait over and moves on. A waiting poll loops and does so at once.
        if (!wait) return;
        continue;
    }
  }
  pc::halt(3);
}

}  // namespace host
