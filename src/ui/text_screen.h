// SPDX-License-Identifier: GPL-3.0-or-later
// Text windows and screen text: direct writes into text video memory.
// Columns and rows are 1-based; none of these checks its coordinates, but no
// write ever lands outside video memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pc/text.h"

namespace ui {

// Chooses the video segment from the console's start mode (7: monochrome).
void init_text_screen();
// The choice as a fresh start of the program finds it (colour, at 0xB800).
void reset_text_screen();
bool mono_screen();
std::uint16_t video_segment();
// Switches to the 40 x 25 colour text mode when the BIOS mode is a graphics
// mode, so that text written directly shows as text, not as pixel noise.
void ensure_text_screen();

void put_text(const pc::Text& text, int column, int row, std::uint8_t attr);
void paint_attr(int column, int row, int count, std::uint8_t attr);
// A frame's lines: single or double box-drawing characters.
enum class FrameLine { kSingle, kDouble };
void draw_frame(int x1, int y1, int x2, int y2, std::uint8_t attr, FrameLine line);
void draw_frame_console(int x1, int y1, int x2, int y2, int colour, FrameLine line);
void fill_area(int x1, int y1, int x2, int y2, int colour);

// Saved area: u16 width, u16 height, then the cells row by row.
std::int16_t area_bytes(int x1, int y1, int x2, int y2);
void save_area(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block);
void restore_area(std::span<const std::uint8_t> block, int column, int row);

}  // namespace ui
