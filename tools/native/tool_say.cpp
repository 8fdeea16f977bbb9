// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_say.h"

#include <cstdio>

#include "messages.h"
#include "tool_status.h"

namespace tools {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
}

int fault(const std::string& message, int status) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), message.c_str());
  return status;
}

int write_fault(const LibraryWriteResult& written) {
  return fault(written.message, written.outcome == LibraryWriteOutcome::kRefused
                                    ? kStatusUsage
                                    : kStatusInputFaults);
}

}  // namespace tools
