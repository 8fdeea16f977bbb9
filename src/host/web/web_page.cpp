// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Strings handed from the page are allocated with malloc here and freed by
// the caller's copy into std::string.
EM_JS(char*, js_setting, (const char* name), {
  var v = Module.vorurPage.setting(UTF8ToString(name));
  return allocateUTF8(v == null ? "" : String(v));
});
// Built from the local clock fields: 12:30:15.250 gives 45015 seconds, thus 45015250.
EM_JS(double, js_time_of_day_ms, (), {
  var d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});
// Counts from the page's start with fractions of a millisecond and, unlike Date, does not jump
// when the clock is set.
EM_JS(double, js_now_ms, (), { return performance.now(); });
// The page gets a view into the module's memory, not a copy, so the pixels are those of the
// caller's buffer, w * h * 4 bytes from rgba.
EM_JS(void, js_present,
      (const std::uint8_t* rgba, int w, int h, int fx, int fy, int x, int y, int vw, int vh), {
        Module.vorurPage.present(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, fx, fy, x, y, vw,
                                 vh);
      });
EM_JS(int, js_sound_rate, (), { return Module.vorurPage.soundRate(); });
// HEAP16 is indexed in 16-bit units, so the byte address is halved: address 1000 is index 500.
// count is in samples, not bytes.
EM_JS(void, js_play, (const std::int16_t* samples, int count, int rate),
      { Module.vorurPage.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate); });
EM_JS(void, js_set_cursor, (int hand), { Module.vorurPage.setCursor(!!hand); });
EM_JS(void, js_set_title, (const char* utf8), { Module.vorurPage.setTitle(UTF8ToString(utf8)); });
EM_JS(void, js_set_state, (const char* state, int status, const char* message),
      { Module.vorurPage.setState(UTF8ToString(state), status, UTF8ToString(message)); });
EM_JS(void, js_report_screen, (const char* kind, const char* utf8, const char* args), {
  Module.vorurPage.reportScreen(UTF8ToString(kind), UTF8ToString(utf8), UTF8ToString(args));
});
EM_JS(void, js_keep_snapshot, (const char* name),
      { Module.vorurPage.keepSnapshot(UTF8ToString(name)); });
// With no event queued the result is a null pointer, which take turns into the empty string that
// ends the host's event loops.
EM_JS(char*, js_take_event, (), {
  var e = Module.vorurPage.takeEvent();
  return e == null ? 0 : allocateUTF8(e);
});
// Suspends the C++ stack until the page's promise resolves. The browser can run its own handlers
// meanwhile, which is how new events get queued during a wait.
EM_ASYNC_JS(void, js_wait_event, (int timeout_ms),
            { await Module.vorurPage.waitEvent(timeout_ms); });

// Takes ownership of p: the text is copied first, then the malloc block is freed, so p must not be
// used afterwards.
std::string take(char* p) {
  if (p == nullptr) return {};
  std::string s(p);
  std::free(p);
  return s;
}

}  // namespace

namespace host::page {

std::string setting(const char* name) {
  return take(js_setting(name));
}
std::uint32_t time_of_day_ms() {
  // The modulo keeps the result below one day, at most 86399999.
  return static_cast<std::uint32_t>(js_time_of_day_ms()) % 86'400'000u;
}
double now_ms() {
  return js_now_ms();
}
void present(const std::uint8_t* rgba, int w, int h, int fx, int fy, int x, int y, int vw, int vh) {
  js_present(rgba, w, h, fx, fy, x, y, vw, vh);
}
int sound_rate() {
  return js_sound_rate();
}
void play(const std::int16_t* samples, int count, int rate) {
  js_play(samples, count, rate);
}
void set_cursor(bool hand) {
  js_set_cursor(hand ? 1 : 0);
}
void set_title(const std::string& utf8) {
  js_set_title(utf8.c_str());
}
void set_state(const std::string& state, int status, const std::string& message) {
  // The c_str pointers need to live only for this call, as UTF8ToString makes JavaScript strings
  // of them at once.
  js_set_state(state.c_str(), status, message.c_str());
}
void report_screen(const std::string& kind, const std::string& utf8, const std::string& args) {
  js_report_screen(kind.c_str(), utf8.c_str(), args.c_str());
}
void keep_snapshot(const std::string& name) {
  js_keep_snapshot(name.c_str());
}
std::string take_event() {
  return take(js_take_event());
}
void wait_event(int timeout_ms) {
  js_wait_event(timeout_ms);
}

}  // namespace host::page
