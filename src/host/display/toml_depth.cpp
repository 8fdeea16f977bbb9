// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/toml_depth.h"

#include <vector>

namespace host {

namespace {

// Reads the TOML text once, left to right. Where a key is expected (a line's
// start, a table header, after "{" or "," in an inline table) its dots are
// counted; elsewhere only strings, comments and brackets matter.
class DepthScan {
 public:
  explicit DepthScan(std::string_view text) : text_(text) {}

  TomlDepth run() {
    start_line();
    while (at_ < text_.size() && found_.ok()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
        if (open_.empty()) start_line();
        continue;
      }
      if (c == '#') {
        skip_comment();
        continue;
      }
      if (c == '"' || c == '\'') {
        skip_string();
        continue;
      }
      if (in_key_) {
        key_char(c);
      } else {
        value_char(c);
      }
      ++at_;
    }
    return found_;
  }

 private:
  struct Open {
    char bracket;       // '[' an array, '{' an inline table
    std::size_t level;  // an array's: its elements'; an inline table's: its own
  };

  void start_line() {
    in_key_ = true;
    in_header_ = false;
    parts_ = 1;
    // A table header: "[a.b]" or "[[a.b]]" at the line's start.
    std::size_t i = at_;
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t')) ++i;
    if (i < text_.size() && text_[i] == '[') {
      at_ = i + 1;
      if (at_ < text_.size() && text_[at_] == '[') ++at_;
      in_header_ = true;
    }
  }

  void fault(TomlDepthFault f) {
    found_.fault = f;
    found_.line = line_;
  }

  void key_char(char c) {
    if (c == '.') {
      if (++parts_ > kMaxTomlKeyParts) fault(TomlDepthFault::kLongKey);
    } else if (c == ']' && in_header_) {
      table_level_ = parts_;
      in_key_ = in_header_ = false;
    } else if (c == '=') {
      in_key_ = false;
      level_ = container_level() + parts_;
      if (level_ > kMaxTomlNesting) fault(TomlDepthFault::kDeep);
    } else if (c == '}' && !open_.empty() && open_.back().bracket == '{') {
      in_key_ = false;  // an empty inline table "{}"
      value_char(c);
    }
  }

  void value_char(char c) {
    if (c == '[') {
      // An array's elements are one level below it.
      if (level_ + 1 > kMaxTomlNesting) {
        fault(TomlDepthFault::kDeep);
        return;
      }
      open_.push_back({c, ++level_});
    } else if (c == '{') {
      // An inline table's keys count their parts from its own level.
      open_.push_back({c, level_});
      start_key();
    } else if ((c == ']' || c == '}') && !open_.empty()) {
      open_.pop_back();
      level_ = container_level();
    } else if (c == ',' && !open_.empty()) {
      level_ = open_.back().level;
      if (open_.back().bracket == '{') start_key();
    }
  }

  void start_key() {
    in_key_ = true;
    parts_ = 1;
  }

  std::size_t container_level() const { return open_.empty() ? table_level_ : open_.back().level; }

  void skip_comment() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

  // A basic "..." or literal '...' string, or a multi-line one of three
  // quotes. An unclosed one ends at the line's end (the parser says why).
  void skip_string() {
    const std::string_view three = text_[at_] == '"' ? "\"\"\"" : "'''";
    const bool multi = text_.substr(at_, 3) == three;
    const std::string_view closing = multi ? three : three.substr(0, 1);
    const bool escapes = three[0] == '"';
    at_ += closing.size();
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\' && escapes) {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++line_;
        at_ += 2;
        continue;
      }
      if (c == '\n') {
        if (!multi) return;  // the newline is the scan's
        ++line_;
      }
      if (text_.substr(at_, closing.size()) == closing) {
        at_ += closing.size();
        // """" and """"": up to two more quotes belong to the string.
        while (multi && at_ < text_.size() && text_[at_] == closing[0]) ++at_;
        return;
      }
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  bool in_key_ = true;
  bool in_header_ = false;
  std::size_t parts_ = 1;
  std::size_t table_level_ = 0;  // the parts of the last table header
  std::size_t level_ = 0;        // the nesting of the value being read
  std::vector<Open> open_;
  TomlDepth found_;
};

}  // namespace

TomlDepth check_toml_depth(std::string_view text) {
  DepthScan scan(text);
  return scan.run();
}

}  // namespace host
