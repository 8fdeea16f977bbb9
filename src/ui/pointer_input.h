// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer in the program's waits: each wait that takes clicks names the
// places where a click does something, reads keys and clicks in the order
// they came, and resolves a click against the screen as it is when read. A
// click on none of its places is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/pointer_target.h"

namespace ui {

// Text cells are 8 x 8 pixels in every mode.
inline constexpr int kCellPixels = 8;
// The 1-based text column of a screen x.
inline int column_at(int x) {
  return x / kCellPixels + 1;
}

// Places a wait may offer besides its own items.
inline constexpr int kEscapeHintTarget = -1;  // the top line's Esc hint: acts as Esc
inline constexpr int kHelpHintTarget = -2;    // the board's F1 hint: acts as F1
inline constexpr int kScreenTarget = -3;      // the whole screen of a "press any key"

// What one wait takes of the pointer.
struct ClickTargets {
  std::vector<pc::PointerTarget> places;
  bool secondary = false;  // a secondary click anywhere on the screen
  bool wheel = false;      // turns of the wheel

  // A rectangle of pixels, right and bottom just outside.
  void add_pixels(int left, int top, int right, int bottom, int id);
  // `width` text cells from (column, row), 1-based.
  void add_cells(int column, int row, int width, int id);
  // The whole screen of the current mode.
  void add_screen(int id);
  // The Esc hint of the text screen's top line, when one is shown.
  void add_escape_hint();
};

struct Input {
  enum class Kind { key, click, secondary_click, wheel };
  Kind kind = Kind::key;
  std::int16_t key = 0;  // a key: its code, as read_key_code gives it
  int target = 0;        // a click: the id of the place it hit
  int x = 0, y = 0;      // a click: where, in screen coordinates
  int wheel = 0;         // a wheel turn: notches, > 0 away from the user (as Up)
};

// Whether a key, or pointer input the wait takes, is waiting; pointer input
// ahead of it that the wait does not take is dropped. Does not wait.
bool input_waiting(const ClickTargets& targets);
// Waits for a key or pointer input the wait takes, dropping the rest.
Input read_input(const ClickTargets& targets);
// "Press any key": a key, or a click anywhere on the screen.
void wait_for_key_or_click();

// The text screens' top line shows the Esc hint in `width` cells from
// (column, row): a click there acts as Esc in the waits of those screens.
void set_escape_hint(int column, int row, int width);
// No Esc hint shown, as at a fresh start.
void reset_pointer_input();

}  // namespace ui
