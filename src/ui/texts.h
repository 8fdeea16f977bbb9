// SPDX-License-Identifier: GPL-3.0-or-later
// The texts several screens show, each written once (code page 862, screen
// order).
#pragma once

#include "pc/text.h"

namespace ui {

// BINGO, letters spaced: the title in the top line of the menu screens.
inline constexpr pc::Text kProgramTitle = pc::cp862(" ו ג נ י ב ");
inline constexpr pc::Text kYes = pc::cp862("ןכ");
inline constexpr pc::Text kNo = pc::cp862("אל");
// Any key to go on.
inline constexpr pc::Text kAnyKey = pc::cp862("ךשמהל - שקמ לכ");

}  // namespace ui
