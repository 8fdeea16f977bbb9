// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "host/display/bell.h"
#include "host/display/browser_keys.h"
#include "host/display/frame_change.h"
#include "host/display/host_input.h"
#include "host/display/phases.h"
#include "host/display/pointer_map.h"
#include "host/display/restart.h"
#include "host/display/view_scaling.h"
#include "host/display/wake.h"
#include "host/web/web_page.h"
#include "pc/activity.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace host {

namespace {

constexpr int kWaitForever = -1;
// What the program redraws while it polls (the time bar) changes once a
// second at most: ten looks a second show it in time, and a key or a click
// wakes the program at once. Each look costs the browser's main thread a
// stack unwound and rewound; fewer keep a waiting page near idle.
constexpr int kPollMs = 100;
constexpr int kBellVolume = 50;

// The modifier bits of the page's key events.
constexpr ModifierBits kPageModifiers{1, 2, 4, 8, 16};

// Splits a page event at its tabs.
std::vector<std::string> fields(const std::string& event) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = event.find('\t', start);
    out.push_back(event.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

int to_int(const std::string& s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    if (v > 1'000'000) return 0;
  }
  return v;
}

// A coordinate the page sends (CSS pixels, with decimals); nullopt if none.
std::optional<double> to_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

WebHost::WebHost(std::unique_ptr<ScriptPlayer> script, bool system_keys, bool keys_after_script)
    : script_(std::move(script)),
      system_keys_(system_keys),
      keys_after_script_(keys_after_script),
      page_keys_(script_ == nullptr),
      start_ms_(page::now_ms()) {}

std::uint32_t WebHost::time_of_day_ms() {
  return script_ ? script_->clock_ms() : page::time_of_day_ms();
}

void WebHost::beep() {
  ++pc::machine().beeps;
  if (bell_.empty()) {
    bell_rate_ = page::sound_rate();
    bell_ = bell_samples(bell_rate_, kBellVolume);
  }
  page::play(bell_.data(), static_cast<int>(bell_.size()), bell_rate_);
}

void WebHost::set_activity(std::string_view utf8) {
  page::set_title(std::string(utf8));
}

void WebHost::report_screen(const pc::ScreenReport& report) {
  static constexpr std::array<const char*, 9> kKinds = {"title",     "splash",   "drive-menu",
                                                        "game-list", "settings", "board",
                                                        "question",  "bingo",    "time-up"};
  const auto kind = static_cast<std::size_t>(report.screen);
  std::string args;
  if (report.screen == pc::Screen::kBoard) {
    args = std::to_string(report.place) + " " + std::to_string(report.time_choice) + " " +
           (report.flash ? "y" : "n") + " " + std::to_string(report.board_choice);
  }
  page::report_screen(kind < kKinds.size() ? kKinds[kind] : "", pc::to_utf8(report.text), args);
}

void WebHost::set_pointer_targets(const std::vector<pc::PointerTarget>& targets) {
  targets_ = targets;
  // The screen may have changed its mode (and with it its coordinates) since
  // the pointer last moved.
  if (!pointer_at_.empty()) {
    std::vector<std::string> again = pointer_at_;
    again[1] = "move";
    pointer_event(again);
  }
  update_cursor();
}

// --- the pointer ----------------------------------------------------------------

// "pointer KIND X Y W H": the pointer moved, pressed (button 0, or 2 for the
// secondary one) or left, at (X, Y) of the page's screen area of W x H, in
// the page's CSS pixels; the area is out_w_ x out_h_ device pixels.
void WebHost::pointer_event(const std::vector<std::string>& f) {
  pointer_at_ = f;
  if (f[1] == "leave") {
    pointer_at_.clear();
    pc::pointer_moved(std::nullopt);
    update_cursor();
    return;
  }
  const auto x = to_number(f[2]), y = to_number(f[3]), w = to_number(f[4]), h = to_number(f[5]);
  if (!x || !y || !w || !h) return;
  const PointerGeometry g = pointer_geometry(static_cast<int>(std::lround(*w)),
                                             static_cast<int>(std::lround(*h)), out_w_, out_h_);
  const auto at = window_to_screen(g, *x, *y);
  if (f[1] == "down" || f[1] == "down2") {
    push_click(f[1] == "down" ? pc::InputKind::click : pc::InputKind::secondary_click, at);
  } else {
    pc::pointer_moved(at);
  }
  update_cursor();
}

// A hand over the places where a click does something, the arrow elsewhere.
void WebHost::update_cursor() {
  const bool over = pointer_over_target(targets_);
  if (over == hand_) return;
  hand_ = over;
  page::set_cursor(over);
}

// --- events -------------------------------------------------------------------

void WebHost::take_events() {
  for (std::string e = page::take_event(); !e.empty(); e = page::take_event()) handle_event(e);
}

void WebHost::handle_event(const std::string& event) {
  std::vector<std::string> f = fields(event);
  const std::string& kind = f[0];
  if (kind == "key" && f.size() == 4) {
    if (!page_keys_) return;  // the script alone types in the test mode
    const KeyMods m = key_mods(static_cast<unsigned>(to_int(f[2])), kPageModifiers);
    if (auto key = browser_keystroke(f[1], f[3], m, system_keys_))
      pc::keyboard_push(key->ch, key->scan);
  } else if (kind == "pointer" && f.size() == 6) {
    if (page_keys_ && mouse_) pointer_event(f);
  } else if (kind == "wheel" && f.size() == 2) {
    // Notches, > 0 away from the user; the page has summed the browser's deltas.
    const int n = f[1].size() > 1 && f[1][0] == '-' ? -to_int(f[1].substr(1)) : to_int(f[1]);
    if (page_keys_ && mouse_) push_wheel(n);
  } else if (kind == "size" && f.size() == 3) {
    out_w_ = to_int(f[1]);
    out_h_ = to_int(f[2]);
    forget_picture(shown_);  // drawn again at the new size
  } else if (kind == "keyboard" && f.size() == 2) {
    system_keys_ = f[1] == "system";
  } else if (kind == "open" && f.size() == 2) {
    // The page has checked the disk and written it into memory.
    if (std::string fault; games_folder_ok(f[1], fault)) folder_ = f[1];
    start_again_on(f[1]);
  }
}

// Sleeps until the page has an event, limit_ms pass, or the picture's blink
// phase changes.
void WebHost::sleep(int limit_ms) {
  int t = limit_ms;
  int phase = ms_to_next_phase();
  if (phase != kNoPhase && (t < 0 || phase < t)) t = phase;
  page::wait_event(t);
}

// --- waiting --------------------------------------------------------------------

void WebHost::delay(std::uint32_t ms) {
  if (script_) {
    script_->delay(ms);
    if (!page_keys_) return;
  }
  const double deadline = page::now_ms() + ms;
  for (;;) {
    take_events();
    present_if_changed();
    double left = deadline - page::now_ms();
    if (left <= 0) break;
    sleep(static_cast<int>(std::min(left + 0.999, 1e9)));
  }
}

void WebHost::poll_keys(pc::KeyPoll poll) {
  if (!page_keys_) {
    take_events();  // the page's size and disks; its keys wait for the script's end
    bool more = script_->poll(poll, [this](const ScriptToken& token) {
      if (is_pointer_token(token)) {
        if (!mouse_) return false;
        push_pointer_token(token);
        return true;
      }
      if (token.kind == ScriptToken::Kind::kDrop) {
        page::set_state("error", 0, token.text + ": " + start_again_on(token.file));
      } else if (token.kind == ScriptToken::Kind::kSnap) {
        // A dump is not written by the page: its pictures are what it shows.
        present_if_changed(Present::kAlways);
        page::keep_snapshot(token.file);
      }
      return false;
    });
    if (more) return;
    present_if_changed(Present::kAlways);
    if (!keys_after_script_) pc::halt(3);
    page_keys_ = true;
    page::set_state("keys", 0, "");
  }
  take_events();
  present_if_changed();
  if (poll == pc::KeyPoll::kTest) {
    if (pc::keyboard_count() == 0) {
      // Until the moment the program said its picture next changes; on the
      // virtual clock (which sleeping does not move) at the page's own pace.
      const auto deadline = script_ ? std::nullopt : pc::key_test_deadline();
      sleep(key_test_sleep_ms(deadline, time_of_day_ms(), kPollMs));
      take_events();
    }
    return;
  }
  while (pc::keyboard_count() == 0) {
    sleep(kWaitForever);
    take_events();
    present_if_changed();
  }
}

void WebHost::wait_after_end(int status) {
  present_if_changed(Present::kAlways);
  if (script_ && status == 3) {
    page::set_state("script-done", status, "");
  } else {
    page::set_state("ended", status, "");
  }
  script_.reset();
  page_keys_ = true;
  for (;;) {
    page::wait_event(kWaitForever);
    for (std::string e = page::take_event(); !e.empty(); e = page::take_event()) {
      if (e == "again") return;
      try {
        handle_event(e);
      } catch (const StartAgain&) {
        return;  // folder_ is the disk just opened
      }
    }
    present_if_changed();
  }
}

// --- the picture ------------------------------------------------------------------

std::uint64_t WebHost::elapsed_ms() const {
  return static_cast<std::uint64_t>(std::max(0.0, page::now_ms() - start_ms_));
}

int WebHost::ms_to_next_phase() const {
  return host::ms_to_next_phase(phases_shown(pc::display()), elapsed_ms());
}

void WebHost::present_if_changed(Present when) {
  const pc::Display d = pc::display();
  // The test mode's pictures are those of a snapshot: text shown, cursor on.
  const PhaseState phase =
      script_ ? PhaseState{} : phase_state(phases_shown(d), frame_number(elapsed_ms()));
  if (when == Present::kIfChanged && !picture_changed(shown_, d, phase)) return;
  render_frame(d, frame_, phase);
  rgba_.resize(frame_.rgb.size() * 4);
  for (std::size_t i = 0; i < frame_.rgb.size(); ++i) {
    std::uint32_t px = frame_.rgb[i];
    rgba_[i * 4] = static_cast<std::uint8_t>(px >> 16);
    rgba_[i * 4 + 1] = static_cast<std::uint8_t>(px >> 8);
    rgba_[i * 4 + 2] = static_cast<std::uint8_t>(px);
    rgba_[i * 4 + 3] = 0xFF;
  }
  ViewRect view = fit_picture(out_w_, out_h_);
  ViewScaling sc = picture_scaling(frame_.width, frame_.height, view.w, view.h);
  page::present(rgba_.data(), frame_.width, frame_.height, sc.fx, sc.fy, view.x, view.y, view.w,
                view.h);
}

}  // namespace host
