// The one way the hosts tell the user something: a line on standard error,
// the program's name, a colon and the message. Results themselves go back to
// the caller (a bool or an optional, and the message in a string), and only
// the outermost caller reports them.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The line report writes: "vorur: ", the message and a newline. A result
// that carries its message to the caller (the command line's) is worded so.
std::string report_line(std::string_view message);
void report(std::string_view message);

}  // namespace host
