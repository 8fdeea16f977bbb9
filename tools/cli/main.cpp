// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make: builds game libraries for the Vorur player from a readable
// source, turns pictures into screen images and back, dumps and checks
// existing libraries.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <new>

#include "command_line.h"
#include "gettext_messages.h"
#include "host/leak_check.h"
#include "messages.h"
#include "native_services.h"
#include "tool_say.h"
#include "usage_messages.h"

#ifdef VORUR_LEAK_CHECK
// The sanitizer build's leak check: fontconfig, Pango, Cairo and GLib keep
// caches for the life of the process and lose the pointers to some of them at
// its end. Leaks only through these libraries are left out of the report;
// the tool's own are still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n";
}
#endif

namespace {

using tools::tr;

int run_tool(int argc, char** argv) {
  tools::use_native_services();
  tools::init_messages(argc > 0 ? argv[0] : nullptr);
  CLI::App app{tr("vorur-make: make game libraries for the Vorur player"), "vorur-make"};
  app.require_subcommand(1);
  tools::help_words(app);
  app.set_version_flag("-V,--version", "vorur-make " VORUR_VERSION,
                       tr("print the version and end"));
  app.failure_message([](const CLI::App*, const CLI::Error& e) { return tools::usage_message(e); });
  app.footer(
      tr("Exit status: 0 done; 1 the input has faults, or a file cannot be read or written "
         "(nothing is written, an old library stays whole); 2 a usage error, or a request the "
         "input or the folder cannot meet."));

  tools::CommandLine line;
  line.add_all(app);
  tools::command_group(app);

  // play passes what follows a bare -- to the player.
  std::vector<std::string> args(argv + 1, argv + argc), player_options;
  if (!args.empty() && args.front() == "play") {
    const auto dashes = std::find(args.begin(), args.end(), "--");
    if (dashes != args.end()) {
      player_options.assign(dashes + 1, args.end());
      args.erase(dashes, args.end());
    }
  }
  if (const std::string unknown = tools::unknown_command(app, args); !unknown.empty()) {
    std::fputs(unknown.c_str(), stderr);
    return tools::kStatusUsage;
  }
  if (const std::string empty = tools::empty_option_value(app, args); !empty.empty()) {
    std::fputs(empty.c_str(), stderr);
    return tools::kStatusUsage;
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other fault of the command line is a
    // usage error, whatever the option library numbers it.
    return app.exit(e) == 0 ? tools::kStatusDone : tools::kStatusUsage;
  }
  try {
    return line.run(player_options);
  } catch (const std::bad_alloc&) {
    // The input asks for more memory than the machine gives: said as such,
    // never as the library's name for it.
    tools::say_error(tr("not enough memory for this input; nothing was written"));
    return tools::kStatusInputFaults;
  } catch (const std::exception& e) {
    tools::say_error(e.what());
    return tools::kStatusInputFaults;
  }
  return tools::kStatusUsage;
}

}  // namespace

// What the commands do not catch (a fault in setting up the command line, no
// memory left) is said, never left to end the program unexplained.
int main(int argc, char** argv) {
  try {
    return run_tool(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorur-make: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vorur-make: internal error\n");
  }
  return tools::kStatusInputFaults;
}
