// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: a virtual clock, keys from a key script, screen dumps
// and snapshots on the script's request, bells counted. No window, no sound,
// no host time: the same script and start time give the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/display/key_script.h"
#include "host/display/script_player.h"
#include "pc/host.h"

namespace host {

class HeadlessHost final : public pc::Host {
 public:
  explicit HeadlessHost(std::vector<ScriptToken> script, std::uint32_t start_ms = kDefaultClockMs);

  std::uint32_t time_of_day_ms() override;
  void delay(std::uint32_t ms) override;
  // Follows the script: waits hold it, dumps and snapshots are written and
  // passed, a key token pushes its key. A test that finds no token due moves
  // the clock to the moment one is due and reports no key; a read goes on.
  // A script used up ends the run with status 3.
  void poll_keys(pc::KeyPoll poll) override;
  void beep() override;
  void set_activity(std::string_view utf8) override;
  void set_pointer_targets(const std::vector<pc::PointerTarget>& targets) override;

  // Called in the program's wait that finds the script used up, before the
  // run ends there: the program is still running, its screen as it stands
  // (a preview takes its pictures there).
  void on_script_end(std::function<void()> hook) { script_end_ = std::move(hook); }

  // Without the pointer (--no-mouse) click and wheel tokens are passed over.
  void set_pointer_enabled(bool on) { pointer_enabled_ = on; }
  // The places the program offered last, and how often they changed.
  const std::vector<pc::PointerTarget>& pointer_targets() const { return targets_; }
  std::uint32_t target_reports() const { return target_reports_; }

  std::uint32_t beeps() const { return beeps_; }
  std::uint64_t elapsed_ms() const { return player_.elapsed_ms(); }
  std::uint32_t clock_ms() const { return player_.clock_ms(); }
  const std::string& activity() const { return activity_; }
  bool script_used_up() const { return player_.used_up(); }
  // Whether a dump= or snap= of the script could not be written.
  bool file_token_failed() const { return file_token_failed_; }
  // The screen dump of the machine as it stands.
  nlohmann::json dump() const;

 private:
  void write_file_token(const ScriptToken& token);

  ScriptPlayer player_;
  std::uint32_t beeps_ = 0;
  std::string activity_;
  bool pointer_enabled_ = true;
  std::vector<pc::PointerTarget> targets_;
  std::uint32_t target_reports_ = 0;
  bool file_token_failed_ = false;
  std::function<void()> script_end_;
};

}  // namespace host
