// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics.h"

#include <algorithm>
#include <map>

#include "messages.h"

namespace tools {

// Builds the text of messages from a key and its arguments, and keeps a flood of alike messages
// short. Adding a message renders it once to find its kind; the first twenty of a kind go into the
// list, and later ones only raise counters. The two totals add those counters back, so they cover
// the messages left out too.
std::string Where::str() const {
  if (line <= 0) return file;
  return fill(tr("{1} line {2}"), {file, std::to_string(line)});
}

std::string Message::text() const {
  if (as_it_stands) return key;
  const char* pattern = plural.empty() ? tr(key.c_str()) : trn(key.c_str(), plural.c_str(), count);
  std::string out;
  const std::string_view p(pattern);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Arguments are pasted in one pass, so braces inside an argument are not expanded again. A
    // placeholder without an argument stays as written: with one argument, {2} prints as {2}.
    if (p[i] == '{' && i + 2 < p.size() && p[i + 1] >= '1' && p[i + 1] <= '9' && p[i + 2] == '}') {
      const auto k = static_cast<std::size_t>(p[i + 1] - '1');
      if (k < args.size()) {
        out += args[k];
        i += 2;
        continue;
      }
    }
    out.push_back(p[i]);
  }
  return out;
}

namespace {

// The message without its quoted texts and numbers.
std::string kind_of(bool error, const std::string& message) {
  // For a warning, game 12: "ab" is long becomes wgame #: "" is long.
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
    if (digit && digits) continue;
    digits = digit;
    kind.push_back(digit ? '#' : c);
  }
  return kind;
}

}  // namespace

void Diagnostics::add(const Where& w, Severity severity, Message m) {
  const bool error = severity == Severity::kError;
  Kind& k = kinds_[w.file + '\n' + kind_of(error, m.text())];
  // The 21st of a kind lands here; last is already set, since the first twenty passed below.
  if (++k.seen > kMessagesOfAKind) {
    ++items[k.last].more;
    if (error) ++left_out_errors_;
    return;
  }
  k.last = items.size();
  items.push_back({severity, w, std::move(m)});
}

std::size_t Diagnostics::error_count() const {
  return left_out_errors_ +
         static_cast<std::size_t>(std::count_if(items.begin(), items.end(),
                                                [](const Diagnostic& d) { return d.error(); }));
}

std::size_t Diagnostics::warning_count() const {
  std::size_t n = 0;
  for (const Diagnostic& d : items) n += d.error() ? 0 : 1 + d.more;
  return n;
}

}  // namespace tools
