// SPDX-License-Identifier: GPL-3.0-or-later
// The web player's entry: the page's settings, then the program on the
// emulated PC, begun again at the title whenever the page opens a disk.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "host/display/key_script.h"
#include "host/display/restart.h"
#include "host/display/script_player.h"
#include "host/player_main.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "pc/machine.h"

namespace {

// The sample library packed into the page.
constexpr const char* kSampleDir = "/games";

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '+')) ++i;
    std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '+') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The test mode's script and clock from the address; nullptr without
// ?keys=, and with a message in error when either is bad.
std::unique_ptr<host::ScriptPlayer> test_script(std::string& error) {
  std::string keys = host::page::setting("keys");
  if (keys.empty()) return nullptr;
  std::vector<host::ScriptToken> tokens;
  if (!host::parse_key_script(keys, tokens, error)) return nullptr;
  std::uint32_t clock = host::kDefaultClockMs;
  std::string clock_text = host::page::setting("clock");
  if (!clock_text.empty()) {
    auto ms = host::parse_clock(clock_text);
    if (!ms) {
      error = "clock wants HH:MM:SS, not '" + clock_text + "'";
      return nullptr;
    }
    clock = *ms;
  }
  return std::make_unique<host::ScriptPlayer>(std::move(tokens), clock);
}

}  // namespace

int main() {
  // Nothing of the program's own unwinds to here (run_program says it); what
  // could is the page's settings themselves, said on the page all the same.
  try {
    std::string error;
    auto script = test_script(error);
    if (!error.empty()) host::page::set_state("error", 2, error);
    host::WebHost web(std::move(script), host::page::setting("keyboard") == "system",
                      host::page::setting("then") == "keys");
    web.set_pointer_enabled(host::page::setting("mouse") != "off");
    web.set_folder(host::page::setting("disk").empty() ? kSampleDir : host::page::setting("disk"));
    std::vector<std::string> args = words(host::page::setting("args"));
    for (;;) {
      pc::reset_machine(&web);
      host::kPlayerProgram.reset();
      host::map_games_folder(web.folder(), {});
      host::page::set_state("running", 0, "");
      web.wait_after_end(host::run_program(host::kPlayerProgram, web, args, {}));
      args.clear();
    }
  } catch (const std::exception& e) {
    host::page::set_state("error", 1, std::string("internal error: ") + e.what());
    return 1;
  }
}
