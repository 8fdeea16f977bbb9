/*
 * Sorts the command line by hand into host options and program arguments, then lets CLI11 parse
 * the host share into Options. Rules that span several options, such as a drive mapped twice or a
 * key script without --headless, are checked after that parse. The outcome is a ParseResult: run,
 * or exit with a status and the text to print. Options may be partly filled when the result is an
 * exit.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <string_view>

namespace host {

namespace {

// Has to agree with the value-taking options registered in parse_options. If "--scale" were
// missing here, the 3 of "--scale 3" would go to the program and the parser would see --scale
// without a value.
constexpr std::array<std::string_view, 11> kValueOptions = {
    "--dir",  "--drive", "--start", "--keys",     "--keys-file", "--clock",
    "--dump", "--snap",  "--scale", "--keyboard", "--volume"};

bool takes_value(std::string_view arg) {
  return std::find(kValueOptions.begin(), kValueOptions.end(), arg) != kValueOptions.end();
}

ParseResult bad(std::string message) {
  return {ParseResult::Action::kExit, 2, "vorur: " + std::move(message) + "\n"};
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv, Options& options) {
  // Clears what an earlier call left; the duplicate test for drives relies on starting from an
  // empty list.
  options = Options{};
  // Host options start with "--"; an option that takes a value takes the next
  // argument whatever it looks like. Everything else, and everything after a
  // bare "--", belongs to the program.
  std::vector<std::string> host_args;
  // The key script is taken here, not by the parser below, which refuses an
  // empty value: an empty script is a script (the run ends at the first key
  // the program asks for).
  int scripts = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      for (++i; i < argc; ++i) options.program_args.emplace_back(argv[i]);
      break;
    }
    // Single-dash arguments such as "-h" fall in here too and go to the program.
    if (arg.rfind("--", 0) != 0) {
      options.program_args.push_back(arg);
      continue;
    }
    if (arg == "--keys" || arg.rfind("--keys=", 0) == 0) {
      if (arg == "--keys") {
        if (i + 1 >= argc) return bad(arg + " needs a value");
        options.keys = argv[++i];
      } else {
        // Seven is the length of "--keys=", so a bare "--keys=" gives the empty script.
        options.keys = arg.substr(7);
      }
      // Uses are counted because an empty options.keys cannot tell an empty script from none.
      if (++scripts > 1) return bad("--keys is given more than once");
      continue;
    }
    if (takes_value(arg)) {
      if (i + 1 >= argc) return bad(arg + " needs a value");
      // Joined into one argument so that the parser cannot take a value for an option: "--dir --x"
      // becomes "--dir=--x".
      arg += "=";
      arg += argv[++i];
    }
    host_args.push_back(arg);
  }

  CLI::App app{"Vorur: the Hebrew bingo player on an emulated CGA PC.", "vorur"};
  app.set_help_flag("--help", "Show this help and exit");
  app.set_version_flag("--version", "vorur " VORUR_VERSION);
  app.footer("Arguments that do not start with -- (and all after a bare --) go to the program.");
  std::vector<std::string> drive_specs;
  app.add_option("--dir", options.dir, "Host directory that is drive C: (start in C:\\)");
  app.add_option("--drive", drive_specs, "Map drive letter L to a host directory (L=PATH)");
  app.add_option("--start", options.start, "Start in this DOS directory, e.g. A:\\");
  app.add_flag("--headless", options.headless, "No window and no sound; keys from --keys");
  // Registered for the help text; the loop above has already taken both spellings out of
  // host_args.
  app.add_option("--keys", options.keys, "Key script (headless)");
  app.add_option("--keys-file", options.keys_file, "File holding the key script (headless)");
  app.add_option("--clock", options.clock, "Virtual time of day at start, HH:MM:SS (headless)");
  app.add_option("--dump", options.dump, "Write the screen state as JSON at the end");
  app.add_option("--snap", options.snap, "Write a PNG of the screen at the end");
  app.add_option("--scale", options.scale, "Window scale factor")->check(CLI::Range(1, 16));
  app.add_flag("--fullscreen", options.fullscreen, "Full-screen window");
  app.add_option("--keyboard", options.keyboard, "Keyboard layout: us or system")
      ->check(CLI::IsMember({"us", "system"}));
  app.add_option("--volume", options.volume, "Beep volume 0..100")->check(CLI::Range(0, 100));
  app.add_flag("--mute", options.mute, "No sound");

  // CLI11's parse of a vector expects the arguments last first.
  std::reverse(host_args.begin(), host_args.end());
  try {
    app.parse(host_args);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // Help and version also arrive as exceptions, with exit code 0 and their text on out. Every
    // other code is reported as 2.
    int code = app.exit(e, out, err);
    if (code == 0) return {ParseResult::Action::kExit, 0, out.str() + err.str()};
    return {ParseResult::Action::kExit, 2, "vorur: " + err.str() + out.str()};
  }

  for (const std::string& spec : drive_specs) {
    // At least one character must follow the "=": "a=/x" maps drive A to /x, while "a=" is
    // refused.
    if (spec.size() < 3 || spec[1] != '=' || !std::isalpha(static_cast<unsigned char>(spec[0])))
      return bad("--drive wants L=PATH, not '" + spec + "'");
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    bool twice = std::any_of(options.drives.begin(), options.drives.end(),
                             [&](const auto& d) { return d.first == letter; });
    // --dir already claims C, so a --drive for C conflicts with it.
    if (twice || (letter == 'C' && !options.dir.empty()))
      return bad(std::string("drive ") + letter + ": is mapped twice");
    options.drives.emplace_back(letter, spec.substr(2));
  }
  if (!options.headless) {
    // Tests whether the options were given, not what they hold. --keys needs its own counter
    // because the parser never sees it.
    if (scripts > 0 || app.count("--keys-file") > 0)
      return bad("--keys and --keys-file need --headless");
    if (app.count("--clock") > 0) return bad("--clock needs --headless");
  }
  if (scripts > 0 && app.count("--keys-file") > 0)
    return bad("give the key script with --keys or --keys-file, not both");
  return {};
}

}  // namespace host
