// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's screenshots (F12) go and what they are called: the
// user's pictures folder, in a Vorur folder of its own, under names that sort
// by the time they were taken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

// The user's pictures folder as `xdg-user-dir PICTURES` names it (the
// desktop's own, in the user's language); else $XDG_PICTURES_DIR; else
// ~/Pictures. Then its Vorur subfolder (not made here). Empty when there is
// no home folder either.
std::filesystem::path screenshot_folder();

// "vorur-YYYYMMDD-HHMMSS-mmm" for a moment in milliseconds since 1970, in
// local time: names that sort as the moments do.
std::string screenshot_name(std::int64_t ms_since_epoch);

// The first names for the two pictures of one screenshot that are both free
// in `folder`: BASE.png (as shown) and BASE-native.png (the screen's own
// pixels). A name taken already moves on by a millisecond, so that the order
// stays the order of the shots.
void free_screenshot_names(const std::filesystem::path& folder, std::int64_t ms_since_epoch,
                           std::filesystem::path& shown, std::filesystem::path& native);

}  // namespace host
