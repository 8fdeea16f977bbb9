// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's messages in the user's language: English in the source, Hebrew
// from the gettext catalogue "vorur-make" when the locale asks for Hebrew.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tools {

// Chooses the language from the environment (LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE) and finds the catalogue beside the program, installed or in the
// build tree. Without a call every message stays English.
void init_messages(const char* argv0);

// Whether messages are Hebrew.
bool messages_are_hebrew();

// Marks a text for the catalogue where it is written; tr() translates it
// where it is used.
constexpr const char* tr_later(const char* english) {
  return english;
}

// A message in the user's language.
const char* tr(const char* english);
// The singular or the plural form for count, in the user's language.
const char* trn(const char* singular, const char* plural, unsigned long count);

// pattern with {1} to {9} replaced by the arguments, so that a translation
// may put them in another order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace tools
