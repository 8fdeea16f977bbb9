// SPDX-License-Identifier: GPL-3.0-or-later
// Errors and warnings about a source, reported in the order of the source
// file so that a teacher can work down it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tools {

// Where something was written in the source, for messages.
struct Where {
  std::string file;
  int line = 0;
  // "games.toml line 12" (in the user's language), or the file alone.
  std::string str() const;
};

struct Diagnostic {
  Where where;
  bool error = false;
  std::string message;   // in the user's language
  std::size_t more = 0;  // messages of its kind left out after it
};

// At most this many messages of a kind are kept; the rest are counted. A
// kind is an error or warning with its message, the quoted texts and the
// numbers in it left out: "game 3, question 7: ... in the word "..."" is one
// kind however many questions and words have it.
inline constexpr std::size_t kMessagesOfAKind = 20;

struct Diagnostics {
  std::vector<Diagnostic> items;
  void error(const Where& w, const std::string& m) { add(w, true, m); }
  void warning(const Where& w, const std::string& m) { add(w, false, m); }
  std::size_t error_count() const;
  std::size_t warning_count() const;
  bool has_errors() const { return error_count() > 0; }
  // Each on its own line, "error: " or "warning: " first, files in the order
  // they were first named and lines in order within each.
  void print(std::FILE* out) const;
  // print, and with errors how many there are and that nothing was written
  // (a command refusing its work); true when there are none.
  bool print_or_refuse(std::FILE* out) const;

 private:
  void add(const Where& w, bool error, const std::string& m);
  struct Kind {
    std::size_t seen = 0;
    std::size_t last = 0;  // the index in items of the last one kept
  };
  std::map<std::string, Kind> kinds_;
  std::size_t left_out_errors_ = 0;
};

}  // namespace tools
