// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's messages in the user's language: English in the source,
// translated by what the front end sets (the command line: the gettext
// catalogue "vorur-make" when the locale asks for Hebrew).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tools {

// What translates the messages: gettext in the command line, none (English)
// until a front end sets one. The texts it returns live as long as the
// program.
struct Translator {
  virtual ~Translator() = default;
  virtual const char* text(const char* english) const = 0;
  virtual const char* plural(const char* singular, const char* plural,
                             unsigned long count) const = 0;
};
// The translator from now on (nullptr: English); it must outlive its use.
void set_translator(const Translator* translator);

// Marks a text for the catalogue where it is written; tr() translates it
// where it is used.
constexpr const char* tr_later(const char* english) {
  return english;
}

// The same for a message with a plural form.
struct PluralKey {
  const char* singular;
  const char* plural;
};
constexpr PluralKey trn_later(const char* singular, const char* plural) {
  return {singular, plural};
}

// A message in the user's language.
const char* tr(const char* english);
// The singular or the plural form for count, in the user's language.
const char* trn(const char* singular, const char* plural, unsigned long count);

// pattern with {1} to {9} replaced by the arguments, so that a translation
// may put them in another order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace tools
