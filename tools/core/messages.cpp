// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

namespace tools {

namespace {

// Not owned here; while it is null, tr() and trn() return the English they were given.
const Translator* translator = nullptr;

}  // namespace

void set_translator(const Translator* t) {
  translator = t;
}

const char* tr(const char* english) {
  return translator != nullptr ? translator->text(english) : english;
}

const char* trn(const char* singular, const char* plural, unsigned long count) {
  if (translator != nullptr) return translator->plural(singular, plural, count);
  // English rule: 0 takes the plural too.
  return count == 1 ? singular : plural;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The size test comes before the two characters ahead are read.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9' && pattern[i + 2] == '}') {
      const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A marker with no argument stays in the text as written.
      if (k < args.size()) {
        // Arguments go straight to out, so a "{1}" inside one is not replaced again.
        out += *(args.begin() + k);
        i += 2;
        continue;
      }
    }
    out.push_back(pattern[i]);
  }
  return out;
}

}  // namespace tools
