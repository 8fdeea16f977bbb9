// SPDX-License-Identifier: GPL-3.0-or-later
// The exit statuses of vorur.
#pragma once

namespace host {

inline constexpr int kExitNormal = 0;        // every normal end of the program
inline constexpr int kExitBadOption = 2;     // the command line is refused
inline constexpr int kExitScriptUsedUp = 3;  // a headless run's key script is used up
// A --dump or --snap (or a dump= or snap= of the key script) could not be
// written; it wins over the statuses above.
inline constexpr int kExitNotWritten = 4;
inline constexpr int kExitNoWindow = 5;  // no window can be opened

}  // namespace host
