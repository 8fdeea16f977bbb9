// SPDX-License-Identifier: GPL-3.0-or-later
// Title and splash screens.
#pragma once

namespace shell {

void show_title_screen();
void show_splash_screen();

}  // namespace shell
