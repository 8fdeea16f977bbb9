// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/report.h"

#include <iostream>

namespace host {

// Builds the complete line as one string, which report then sends to standard error and flushes at
// once.
std::string report_line(std::string_view message) {
  std::string line = "vorur: ";
  line.append(message);
  line.push_back('\n');
  return line;
}

void report(std::string_view message) {
  std::cerr << report_line(message) << std::flush;
}

}  // namespace host
