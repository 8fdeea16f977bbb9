// SPDX-License-Identifier: GPL-3.0-or-later
// What the web host asks of its page (web/page.js), as calls into JavaScript.
// Only the web build includes this.
#pragma once

#include <cstdint>
#include <string>

namespace host::page {

// A page setting from the address or the page's controls ("keys", "clock",
// "keyboard", "args", "disk"); empty when not given.
std::string setting(const char* name);
// The local time of day in milliseconds since midnight.
std::uint32_t time_of_day_ms();
// Milliseconds since the page started, for the blink phases.
double now_ms();

// Shows an RGBA picture of w x h pixels, enlarged fx x fy times by whole
// pixels, then scaled smoothly into the rectangle (x, y, vw, vh) of the
// drawing area (device pixels).
void present(const std::uint8_t* rgba, int w, int h, int fx, int fy, int x, int y, int vw, int vh);
// Plays signed 16-bit mono samples at rate (unless the page is muted).
int sound_rate();
void play(const std::int16_t* samples, int count, int rate);
// The pointer over the picture shows as a hand (or as the arrow).
void set_cursor(bool hand);
// Names what is played in the page's title (empty for none).
void set_title(const std::string& utf8);
// The state of the run for the page and its tests: "running", "ended",
// "script-done", "error".
void set_state(const std::string& state, int status, const std::string& message);
// The screen the program has reached, for the page's spoken description:
// its kind ("title", "splash", "drive-menu", "game-list", "settings",
// "board", "question", "bingo", "time-up"), its text (the game's name, the
// question, the time used) and for a board the direct-mode arguments that
// open the same game again ("2 1 y 3").
void report_screen(const std::string& kind, const std::string& utf8, const std::string& args);
// A snapshot token of the test mode: the page keeps the picture as name.
void keep_snapshot(const std::string& name);

// The next event the page has queued, or empty when none is queued; its
// fields are tab-separated (scripts/check-map holds this list to what
// web/page.js sends and the web host reads):
//   "key CODE MODS KEY"             a key pressed (the browser's code and key)
//   "pointer KIND X Y WIDTH HEIGHT" the pointer over the picture's area
//   "wheel NOTCHES"                 the wheel turned, > 0 away from the user
//   "size WIDTH HEIGHT"             the drawing area's size in device pixels
//   "keyboard us|system"            the keyboard chosen on the page
//   "open DIR"                      a disk opened, written into memory at DIR
//   "again"                         play again, after the program ended
std::string take_event();
// Sleeps until an event arrives or timeout_ms pass (-1: no limit).
void wait_event(int timeout_ms);

}  // namespace host::page
