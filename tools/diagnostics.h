// SPDX-License-Identifier: GPL-3.0-or-later
// Errors and warnings about a source, reported in the order of the source
// file so that a teacher can work down it.
#pragma once

#include <cstdio>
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
  std::string message;  // in the user's language
};

struct Diagnostics {
  std::vector<Diagnostic> items;
  void error(const Where& w, const std::string& m) { items.push_back({w, true, m}); }
  void warning(const Where& w, const std::string& m) { items.push_back({w, false, m}); }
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
