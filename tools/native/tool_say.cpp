// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_say.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "messages.h"
#include "tool_status.h"

namespace tools {

// Prints what the commands have to tell: report lines on standard output, faults on standard
// error, and diagnostics on the stream the caller picks. The fault functions print and then hand
// back a status, so a command can report and return in one statement.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
}

void say_error(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", tr("error: "), message.c_str());
}

int fault(const std::string& message, int status) {
  say_error(message);
  return status;
}

int write_fault(const LibraryWriteResult& written) {
  return fault(written.message, written.outcome == LibraryWriteOutcome::kRefused
                                    ? kStatusUsage
                                    : kStatusInputFaults);
}

void print_diagnostics(const Diagnostics& diagnostics, std::FILE* out) {
  std::map<std::string, std::size_t> file_order;
  // A name already present keeps its number, so files named b, a, b get b = 0 and a = 1.
  for (const auto& d : diagnostics.items) file_order.emplace(d.where.file, file_order.size());
  std::vector<const Diagnostic*> sorted;
  for (const auto& d : diagnostics.items) sorted.push_back(&d);
  // Found as a:9, b:2, a:3, they print as a:3, a:9, b:2. The stable sort keeps diagnostics of the
  // same line in the order they were found.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic* a, const Diagnostic* b) {
    const auto fa = file_order[a->where.file], fb = file_order[b->where.file];
    return fa != fb ? fa < fb : a->where.line < b->where.line;
  });
  for (const Diagnostic* d : sorted) {
    const std::string place = d->where.str();
    const std::string message = d->message.text();
    // A diagnostic without a place is printed without the leading colon.
    const std::string line = place.empty() ? message : place + ": " + message;
    std::fprintf(out, "%s%s\n", d->error() ? tr("error: ") : tr("warning: "), line.c_str());
    if (d->more > 0)
      std::fprintf(out, "%s\n",
                   fill(trn("... and one more of this kind, not shown",
                            "... and {1} more of this kind, not shown", d->more),
                        {std::to_string(d->more)})
                       .c_str());
  }
}

bool print_or_refuse(const Diagnostics& diagnostics, std::FILE* out) {
  print_diagnostics(diagnostics, out);
  // Warnings alone do not refuse the work. This function only prints and answers, so the caller
  // must stop on false for the printed promise to hold.
  const auto n = diagnostics.error_count();
  if (n == 0) return true;
  std::fprintf(out, "%s\n",
               fill(trn("{1} error; nothing was written", "{1} errors; nothing was written", n),
                    {std::to_string(n)})
                   .c_str());
  return false;
}

}  // namespace tools
