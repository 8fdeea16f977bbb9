// SPDX-License-Identifier: GPL-3.0-or-later
// The key script of a headless run: blank-separated tokens naming keys,
// clicks and wheel turns of the pointer, waits of virtual time, screen dumps
// and folders dropped on the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_stroke.h"

namespace host {

struct ScriptToken {
  enum class Kind { kKey, kWait, kDump, kSnap, kDrop, kClick, kSecondaryClick, kWheel };
  Kind kind = Kind::kKey;
  pc::KeyStroke key{};        // kKey: the BIOS character and scan code
  int x = 0, y = 0;           // kClick, kSecondaryClick: screen coordinates
  int wheel = 0;              // kWheel: notches, > 0 away from the user
  std::uint64_t wait_ms = 0;  // kWait
  std::string file;           // kDump, kSnap; kDrop: the folder dropped on the program
  std::string text;           // the token as written
};

// The key of a named key ("Enter", "F1", "Alt-L" ..., any case), or nullopt.
std::optional<pc::KeyStroke> named_key(std::string_view name);

// Parses one token; nullopt when it is not a valid token.
std::optional<ScriptToken> parse_token(std::string_view token);

// Parses a whole script. On a bad token returns false and sets error to a
// message naming the token.
bool parse_key_script(std::string_view script, std::vector<ScriptToken>& tokens,
                      std::string& error);

}  // namespace host
