// SPDX-License-Identifier: GPL-3.0-or-later
// What the program is showing, for the host to name it (the window title,
// the web page's spoken description of the screen).
#pragma once

#include <cstdint>

#include "pc/text.h"

namespace pc {

// Names what the screen shows: a game's name (in typing order, as the files
// hold it) while it is played, an empty text for none.
void set_activity(const Text& what);

// The screens the program reports as it reaches them.
enum class Screen : std::uint8_t {
  kTitle,      // the title picture
  kSplash,     // the opening picture after the drive menu
  kDriveMenu,  // where the games are
  kGameList,   // the list of games
  kSettings,   // the time, flashing and board of the chosen game: text is its name
  kBoard,      // a game's board: text is the game's name
  kQuestion,   // the question asked on the board (typing order)
  kBingo,      // the end by a complete line: text is the time used, M:SS
  kTimeUp,     // the end by the time limit
};

// A reported screen: for kBoard also what direct mode needs to open the
// same game again (its place in the list, time choice, flashing, board
// choice: 1 for 3 x 3 to 3 for 5 x 5).
struct ScreenReport {
  Screen screen = Screen::kTitle;
  Text text;
  int place = 0, time_choice = 0, board_choice = 0;
  bool flash = false;
};

void report_screen(const ScreenReport& report);
void report_screen(Screen screen, const Text& text = {});

}  // namespace pc
