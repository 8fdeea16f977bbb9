// SPDX-License-Identifier: GPL-3.0-or-later
// The web backend: the emulated PC behind a canvas in the browser. Keys come
// from the page's key events (through the window's key table), time is the
// browser's, waits yield to the browser (Asyncify), the bell plays through
// Web Audio. In the page's test mode the key script runs on the virtual
// clock instead, exactly as a headless run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/display/frame_change.h"
#include "host/display/phases.h"
#include "host/display/render.h"
#include "host/display/script_player.h"
#include "pc/display.h"
#include "pc/host.h"
#include "pc/pointer.h"

namespace host {

class WebHost final : public pc::Host {
 public:
  // script: the test mode's key script (nullptr for a pupil's run). With
  // keys_after_script the run goes on once the script is used up with the
  // page's keys in its place, still on the virtual clock: the program's own
  // waits advance it, waiting for a key does not (as a script without waits).
  WebHost(std::unique_ptr<ScriptPlayer> script, bool system_keys, bool keys_after_script);

  std::uint32_t time_of_day_ms() override;
  void delay(std::uint32_t ms) override;
  void poll_keys(pc::KeyPoll poll) override;
  void beep() override;
  void set_activity(std::string_view utf8) override;
  void report_screen(const pc::ScreenReport& report) override;
  void set_pointer_targets(const std::vector<pc::PointerTarget>& targets) override;
  // Without the pointer (?mouse=off) the page's clicks do nothing.
  void set_pointer_enabled(bool on) { mouse_ = on; }

  // The folder being played (drive C:).
  void set_folder(const std::string& folder) { folder_ = folder; }
  const std::string& folder() const { return folder_; }
  // The program has ended with status: the page shows the end, and this
  // waits for the page to open a disk or to start again on the same one.
  void wait_after_end(int status);
  bool test_mode() const { return script_ != nullptr; }

 private:
  void take_events();
  void handle_event(const std::string& event);
  void pointer_event(const std::vector<std::string>& f);
  void update_cursor();
  void sleep(int limit_ms);
  std::uint64_t elapsed_ms() const;
  int ms_to_next_phase() const;
  // Draws the picture when it changed since the last (or, kAlways, anyway).
  enum class Present { kIfChanged, kAlways };
  void present_if_changed(Present when = Present::kIfChanged);

  std::unique_ptr<ScriptPlayer> script_;
  bool system_keys_;
  bool keys_after_script_;
  bool page_keys_ = true;  // the page's keys reach the program (false while a script types)
  std::string folder_;
  bool mouse_ = true;
  std::vector<pc::PointerTarget> targets_;
  bool hand_ = false;                    // the page shows a hand over the picture
  std::vector<std::string> pointer_at_;  // the page's last pointer event (none: empty)
  int out_w_ = 0, out_h_ = 0;            // the page's drawing area in device pixels
  double start_ms_ = 0;
  Frame frame_;
  std::vector<std::uint8_t> rgba_;
  ShownPicture shown_;  // what the picture on the canvas was made of
  std::vector<std::int16_t> bell_;
  int bell_rate_ = 0;
};

}  // namespace host
