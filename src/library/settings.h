// SPDX-License-Identifier: GPL-3.0-or-later
// The game settings dialogs: time limit, flash on error, board size.
#pragma once

#include <cstdint>

namespace library {

void choose_settings(bool& cancelled);
void draw_time_dialog(int left, int right, int background, std::uint8_t frame_attribute,
                      std::uint8_t item_attribute);
void draw_flash_dialog(int left, int right, int background, std::uint8_t frame_attribute,
                       std::uint8_t item_attribute);
void draw_board_dialog(int left, int right, int background, std::uint8_t frame_attribute,
                       std::uint8_t item_attribute);

}  // namespace library
