// SPDX-License-Identifier: GPL-3.0-or-later
// The key-script parser. A token it accepts reads back as the same token
// from its own text, and the whole script either parses or names a token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/display/key_script.h"
#include "host/display/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptToken> tokens;
  std::string error;
  if (!host::parse_key_script(script, tokens, error)) {
    if (error.empty()) std::abort();
  }
  for (const host::ScriptToken& t : tokens) {
    auto again = host::parse_token(t.text);
    if (!again || again->kind != t.kind || again->key.ch != t.key.ch ||
        again->key.scan != t.key.scan || again->wait_ms != t.wait_ms || again->file != t.file ||
        again->x != t.x || again->y != t.y || again->wheel != t.wheel)
      std::abort();
  }
  (void)host::parse_clock(script);
  (void)host::named_key(script);
  return 0;
}
