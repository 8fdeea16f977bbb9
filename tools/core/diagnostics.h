// SPDX-License-Identifier: GPL-3.0-or-later
// Errors and warnings of the tool's core about a source or a disk, each with
// where it lies, its message's key and its arguments. The front ends print
// them (tools/native/tool_say.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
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
  std::size_t more = 0;  // messages of its kind left out after it
  bool error() const { return severity == Severity::kError; }
};

// At most this many messages of a kind are kept; the rest are counted. A
// kind is an error or warning with its message, the quoted texts and the
// numbers in it left out: "game 3, question 7: ... in the word "..."" is one
// kind however many questions and words have it.
inline constexpr std::size_t kMessagesOfAKind = 20;

struct Diagnostics {
  std::vector<Diagnostic> items;
  void error(const Where& w, Message m) { add(w, Severity::kError, std::move(m)); }
  void warning(const Where& w, Message m) { add(w, Severity::kWarning, std::move(m)); }
  std::size_t error_count() const;
  std::size_t warning_count() const;
  bool has_errors() const { return error_count() > 0; }

 private:
  void add(const Where& w, Severity severity, Message m);
  struct Kind {
    std::size_t seen = 0;
    std::size_t last = 0;  // the index in items of the last one kept
  };
  std::map<std::string, Kind> kinds_;
  std::size_t left_out_errors_ = 0;
};

}  // namespace tools
