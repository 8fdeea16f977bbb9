// SPDX-License-Identifier: GPL-3.0-or-later
// Drive check and file-error reporting.
#pragma once

#include "pc/text.h"

namespace ui {

int io_check();
void show_file_error(int number);
// The Hebrew sentence show_file_error shows for a number (screen order).
pc::Text file_error_text(int number);
void check_directory(bool& ok, pc::Text& path, const pc::Text& home);

}  // namespace ui
