// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the hosts tell the user something: a line on standard error,
// the program's name, a colon and the message. Results themselves go back to
// the caller: a check or a write returns a bool (or an optional) and puts its
// message in a string it is given; a call that returns only when it fails
// (starting again on a folder, handing over to the window program) returns
// the message. Only the outermost caller reports it.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The line report writes: "vorur: ", the message and a newline. A result
// that carries its message to the caller (the command line's) is worded so.
std::string report_line(std::string_view message);
void report(std::string_view message);

}  // namespace host
