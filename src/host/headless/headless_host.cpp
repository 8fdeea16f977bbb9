// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/headless/headless_host.h"

#include <iostream>

#include "host/display/player_status.h"
#include "host/display/report.h"
#include "host/display/restart.h"
#include "host/files/dump.h"
#include "host/files/png.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pointer.h"

namespace host {

HeadlessHost::HeadlessHost(std::vector<ScriptToken> script, std::uint32_t start_ms)
    : player_(std::move(script), start_ms) {}

std::uint32_t HeadlessHost::time_of_day_ms() {
  return clock_ms();
}

void HeadlessHost::delay(std::uint32_t ms) {
  // Time passes only inside the player; the clock read by time_of_day_ms and by the dump comes
  // from there as well.
  player_.delay(ms);
}

void HeadlessHost::beep() {
  ++beeps_;
}

void HeadlessHost::set_activity(std::string_view utf8) {
  activity_ = std::string(utf8);
}

void HeadlessHost::set_pointer_targets(const std::vector<pc::PointerTarget>& targets) {
  targets_ = targets;
  // Counts every call, even one that brings the same list again.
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
  if (!ok) {
    report(token.text + ": " + error);
    // The failure is remembered and the script goes on, so one bad path does not stop the later
    // tokens.
    file_token_failed_ = true;
  }
}

void HeadlessHost::poll_keys(pc::KeyPoll poll) {
  // The callback receives the tokens the player does not handle itself. It returns true only when
  // a pointer event was pushed; files, failed drops and pointer tokens passed over return false.
  const bool more = player_.poll(poll, [this](const ScriptToken& token) {
    switch (token.kind) {
      case ScriptToken::Kind::kClick:
      case ScriptToken::Kind::kSecondaryClick:
      case ScriptToken::Kind::kWheel:
        if (!pointer_enabled_) return false;
        push_pointer_token(token);
        return true;
      case ScriptToken::Kind::kDrop: {
        // A folder begins the program again (this does not return); what
        // cannot be played is said, and the script goes on.
        const std::string fault = start_again_on(token.file);
        report(token.text + ": " + fault);
        return false;
      }
      // Any kind without a case above lands here, and write_file_token treats whatever is not a
      // dump as a snapshot.
      default:
        write_file_token(token);
        return false;
    }
  });
  if (more) return;
  // The hook is optional, and calling an empty std::function would throw. It runs before halt
  // because it needs the program still running.
  if (script_end_) script_end_();
  pc::halt(kExitScriptUsedUp);
}

}  // namespace host
