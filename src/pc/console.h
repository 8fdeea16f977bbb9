// SPDX-License-Identifier: GPL-3.0-or-later
// The console layer: text modes, a text window with insert and delete line,
// the cursor, the current attribute, character output (text cells in the
// text modes, 8 x 8 glyphs in the graphics modes), key input, delays.
// Columns and rows are 1-based; goto_xy and where_x/where_y are relative to
// the window, as in the console services the program was written for.
#pragma once

#include <cstdint>

#include "pc/text.h"

namespace pc {

// Records the current video mode as the start mode; window the whole screen.
void console_init();
std::uint8_t console_start_mode();
// The mode the console believes current (set by text_mode and console_init).
std::uint8_t console_mode();

// 1 = 40 x 25 colour, 3 = 80 x 25 colour (7 = monochrome). Sets the BIOS
// mode, resets the window to the whole screen and the cursor to (1, 1).
void text_mode(std::uint8_t mode);

void clear_screen();  // the window filled with blanks in the current attribute (0 in graphics);
                      // cursor to (1, 1)
void clear_to_end_of_line();
void set_window(int x1, int y1, int x2, int y2);  // absolute; ignored when invalid
void insert_line();                               // at the cursor row, within the window
void delete_line();
void goto_xy(int column, int row);  // window-relative; ignored outside the window
int where_x();                      // window-relative
int where_y();

// Text colour rule: attr := (attr AND 0x70) OR (c AND 0x0F), bit 7 when c >= 16.
void text_colour(int c);
// attr := (attr AND 0x8F) OR ((c AND 7) << 4).
void text_background(int c);
std::uint8_t text_attr();
void set_text_attr(std::uint8_t attr);

// Writes at the cursor and moves it: 7 beeps, 8 backs up, 10 line feed,
// 13 carriage return; other codes are written. At the window's right edge
// the cursor wraps; past its bottom the window scrolls up.
void write_char(std::uint8_t c);
void write_text(const Text& t);

bool key_pressed();
// Waits for a key; an extended key gives 0 and then its scan code.
std::uint8_t read_key();

void delay_ms(std::uint32_t ms);

void set_check_snow(bool on);
bool check_snow();

}  // namespace pc
