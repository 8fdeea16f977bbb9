// SPDX-License-Identifier: GPL-3.0-or-later
// Key codes, the Hebrew key map and the text cursor.
#include "ui/keys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pc/console.h"
#include "pc/video.h"

namespace ui {

namespace {

// The Israeli Hebrew layout over the US layout: the key's code, then the code
// page 862 character on the same key. Searched in order, first match wins.
constexpr std::array<std::pair<std::int16_t, std::int16_t>, 33> kHebrewKeyMap = {{
    {113, 47},  {119, 39},  {101, 151}, {114, 152}, {116, 128}, {121, 136}, {117, 133},
    {105, 143}, {111, 141}, {112, 148}, {91, 91},   {93, 93},   {97, 153},  {115, 131},
    {100, 130}, {102, 139}, {103, 146}, {104, 137}, {106, 135}, {107, 140}, {108, 138},
    {59, 147},  {39, 44},   {122, 134}, {120, 145}, {99, 129},  {118, 132}, {98, 144},
    {110, 142}, {109, 150}, {44, 154},  {46, 149},  {47, 46},
}};

}  // namespace

std::int16_t read_key_code() {
  std::uint8_t c = pc::read_key();
  if (c != 0) return c;
  return static_cast<std::int16_t>(-static_cast<int>(pc::read_key()));
}

std::int16_t hebrew_key(std::int16_t code) {
  for (const auto& [key, hebrew] : kHebrewKeyMap)
    if (key == code) return hebrew;
  return code;
}

bool is_mono_adapter() {
  return (pc::bios_equipment() & 0x30) == 0x30;
}

void hide_cursor() {
  pc::bios_set_cursor_shape(0x20, 0x00);
}

void set_cursor_size(int n) {
  if (n == 0) {
    hide_cursor();
    return;
  }
  const int bottom = is_mono_adapter() ? 13 : 7;
  const int start = std::max(bottom + 1 - n, 0);
  pc::bios_set_cursor_shape(static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(bottom));
}

}  // namespace ui
