// SPDX-License-Identifier: GPL-3.0-or-later
// The exit statuses of vorur-make, the same for every subcommand.
#pragma once

namespace tools {

inline constexpr int kStatusDone = 0;
// The input has faults (a source, a picture or a library that cannot be read
// or does not meet the format), or a file could not be written; nothing was
// written, or the old files were left whole.
inline constexpr int kStatusInputFaults = 1;
// A usage error: an unknown subcommand or option, a missing or malformed
// argument, or a request the input or the output folder cannot meet.
inline constexpr int kStatusUsage = 2;

}  // namespace tools
