// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics.h"

#include <algorithm>
#include <map>

#include "messages.h"

namespace tools {

// Collects errors and warnings, limits repeats of one kind and prints them in source order. error
// and warning both go through add, which keeps a message in items or only counts it. The counts
// include what was left out, so a limit on printing never makes a faulty source look better. print
// sorts pointers and leaves items in the order of arrival, on which the indexes in kinds_ depend.
std::string Where::str() const {
  if (line <= 0) return file;
  return fill(tr("{1} line {2}"), {file, std::to_string(line)});
}

namespace {

// The message without its quoted texts and numbers.
std::string kind_of(bool error, const std::string& message) {
  std::string kind = error ? "e" : "w";
  bool quoted = false, digits = false;
  for (char c : message) {
    if (c == '"') {
      quoted = !quoted;
      kind.push_back(c);
      continue;
    }
    if (quoted) continue;
    const bool digit = c >= '0' && c <= '9';
    // A run of digits becomes one #, so "game 7" and "game 12" are the same kind.
    if (digit && digits) continue;
    digits = digit;
    kind.push_back(digit ? '#' : c);
  }
  return kind;
}

}  // namespace

void Diagnostics::add(const Where& w, bool error, const std::string& m) {
  // The file is part of the key, so each file has its own allowance for a kind.
  Kind& k = kinds_[w.file + '\n' + kind_of(error, m)];
  if (++k.seen > kMessagesOfAKind) {
    // With 23 errors of a kind, 20 are kept, the twentieth has more = 3, and left_out_errors_
    // grows by 3, so error_count still gives 23.
    ++items[k.last].more;
    if (error) ++left_out_errors_;
    return;
  }
  k.last = items.size();
  items.push_back({w, error, m});
}

std::size_t Diagnostics::error_count() const {
  return left_out_errors_ +
         static_cast<std::size_t>(std::count_if(items.begin(), items.end(),
                                                [](const Diagnostic& d) { return d.error; }));
}

std::size_t Diagnostics::warning_count() const {
  std::size_t n = 0;
  for (const Diagnostic& d : items) n += d.error ? 0 : 1 + d.more;
  return n;
}

void Diagnostics::print(std::FILE* out) const {
  std::map<std::string, std::size_t> file_order;
  for (const auto& d : items) file_order.emplace(d.where.file, file_order.size());
  std::vector<const Diagnostic*> sorted;
  for (const auto& d : items) sorted.push_back(&d);
  // Stable, so messages about the same line stay in the order they were reported.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic* a, const Diagnostic* b) {
    const auto fa = file_order[a->where.file], fb = file_order[b->where.file];
    return fa != fb ? fa < fb : a->where.line < b->where.line;
  });
  for (const Diagnostic* d : sorted) {
    const std::string place = d->where.str();
    const std::string line = place.empty() ? d->message : place + ": " + d->message;
    std::fprintf(out, "%s%s\n", d->error ? tr("error: ") : tr("warning: "), line.c_str());
    if (d->more > 0)
      std::fprintf(out, "%s\n",
                   fill(trn("... and one more of this kind, not shown",
                            "... and {1} more of this kind, not shown", d->more),
                        {std::to_string(d->more)})
                       .c_str());
  }
}

bool Diagnostics::print_or_refuse(std::FILE* out) const {
  print(out);
  const auto n = error_count();
  if (n == 0) return true;
  std::fprintf(out, "%s\n",
               fill(trn("{1} error; nothing was written", "{1} errors; nothing was written", n),
                    {std::to_string(n)})
                   .c_str());
  return false;
}

}  // namespace tools
