// SPDX-License-Identifier: GPL-3.0-or-later
// The size and place the window opens with: the largest whole multiple of
// the 4:3 picture (320 x 240) that fits comfortably on the screen it opens
// on, a --scale cut down to what fits, and the place of the last run when it
// is still on a screen with its title bar in reach.
#pragma once

#include <string>
#include <vector>

namespace host {

// Where a window was: what the state file keeps between runs.
struct WindowPlace {
  bool known = false;  // the fields below hold a window that was shown
  int x = 0, y = 0;    // the top-left corner of its drawing area on the desktop
  int width = 0, height = 0;
  bool fullscreen = false;
};

// What the window remembers for the next run, kept up to date while it is
// open: its place (the last one out of full screen, and whether it ended in
// full screen), and the host folder of drive C: when a game was last played.
struct WindowMemory {
  WindowPlace place;
  std::string last_folder;
};

// The part of a screen that windows may use (without panels and docks).
struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// "Comfortably": the window takes at most this share of the usable area,
// leaving room for its frame and title bar.
inline constexpr int kComfortPercent = 90;

// The largest whole multiple of 320 x 240 within kComfortPercent of the
// area; 1 when not even that fits.
int largest_fitting_scale(const ScreenArea& usable);

// The scale to open with: `requested` (0: choose) cut to the largest that
// fits. `cut` tells whether a request was made smaller.
int opening_scale(int requested, const ScreenArea& usable, bool& cut);

// The screen of `screens` on which the remembered window can open again as
// it was: its size fits the screen's usable area and the middle of its top
// edge lies on it. -1 when none (or nothing is remembered).
int screen_for_place(const WindowPlace& place, const std::vector<ScreenArea>& screens);

}  // namespace host
