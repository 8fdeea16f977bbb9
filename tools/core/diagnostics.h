// SPDX-License-Identifier: GPL-3.0-or-later
// Errors and warnings of the tool's core about a source or a disk, each with
// where it lies, its message's key and its arguments; printed in the order of
// the source file so that a teacher can work down it.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

namespace tools {

// Where something was written in the source, or which file of a disk.
struct Where {
  std::string file;
  int line = 0;
  // "games.toml line 12" (in the user's language), or the file alone.
  std::string str() const;
};

// A message of the tool: its key (the English text, {1} to {9} for its
// arguments, which a translation may put in another order) and its
// arguments; for a message with a plural form, that key and the count that
// chooses between them. A message made of a text alone is that text as it
// stands (already in the user's language).
struct Message {
  Message(std::string text) : key(std::move(text)), as_it_stands(true) {}  // NOLINT
  Message(const char* text) : Message(std::string(text)) {}                // NOLINT
  Message(const char* key_text, std::initializer_list<std::string_view> arguments)
      : key(key_text), args(arguments.begin(), arguments.end()) {}
  Message(PluralKey keys, unsigned long n, std::initializer_list<std::string_view> arguments)
      : key(keys.singular),
        plural(keys.plural),
        count(n),
        args(arguments.begin(), arguments.end()) {}

  std::string key;
  std::string plural;  // empty: no plural form
  unsigned long count = 0;
  std::vector<std::string> args;
  bool as_it_stands = false;
  // In the user's language.
  std::string text() const;
};

enum class Severity { kError, kWarning };

struct Diagnostic {
  Severity severity = Severity::kError;
  Where where;
  Message message;
  bool error() const { return severity == Severity::kError; }
};

struct Diagnostics {
  std::vector<Diagnostic> items;
  void error(const Where& w, Message m) { items.push_back({Severity::kError, w, std::move(m)}); }
  void warning(const Where& w, Message m) {
    items.push_back({Severity::kWarning, w, std::move(m)});
  }
  std::size_t error_count() const;
  std::size_t warning_count() const;
  bool has_errors() const { return error_count() > 0; }
  // Each on its own line, "error: " or "warning: " first, files in the order
  // they were first named and lines in order within each.
  void print(std::FILE* out) const;
  // print, and with errors how many there are and that nothing was written
  // (a command refusing its work); true when there are none.
  bool print_or_refuse(std::FILE* out) const;
};

}  // namespace tools
