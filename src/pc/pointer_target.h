// SPDX-License-Identifier: GPL-3.0-or-later
// A place of the screen where a click does something: a rectangle in the
// current mode's coordinates (320 x 200 in mode 4 and 40-column text, 640 x
// 200 in 80-column text), left and top inside, right and bottom just outside.
#pragma once

namespace pc {

struct PointerTarget {
  int left = 0, top = 0, right = 0, bottom = 0;
  int id = 0;  // what the program that offered it calls it

  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const PointerTarget&) const = default;
};

}  // namespace pc
