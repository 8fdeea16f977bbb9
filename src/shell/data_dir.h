// SPDX-License-Identifier: GPL-3.0-or-later
// Drive and directory selection, and the quit question.
#pragma once

namespace shell {

void choose_data_dir();
void show_heading();
void confirm_quit(bool& quit);

}  // namespace shell
