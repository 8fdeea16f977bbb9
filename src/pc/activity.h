// SPDX-License-Identifier: GPL-3.0-or-later
// What the program is showing, for the host to name it (the window title).
#pragma once

#include "pc/text.h"

namespace pc {

// Names what the screen shows: a game's name (in typing order, as the files
// hold it) while it is played, an empty text for none.
void set_activity(const Text& what);

}  // namespace pc
