// SPDX-License-Identifier: GPL-3.0-or-later
// The names of Hebrew letters, vowel points and other marks, for messages in
// the user's language: a teacher reads "the shin dot", not "U+05C1".
#pragma once

#include <string>

namespace tools {

// "the letter shin (ש)", "the character “…” (U+2026)" and so on.
std::string character_name(char32_t cp);

// "the shin dot", "the patah", "a cantillation mark (U+0591)".
std::string mark_name(char32_t cp);

// Whether cp is a combining mark (it belongs to the letter before it).
bool is_combining_mark(char32_t cp);

// UTF-8 of one code point.
std::string utf8_of(char32_t cp);

}  // namespace tools
