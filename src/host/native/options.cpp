// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/native/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>

#include "host/display/player_status.h"
#include "host/display/report.h"

namespace host {

namespace {

// Turns argv into an Options and a verdict in three stages. A first loop sorts the arguments into
// the program's own, the key script and host options, joining each value to its option as
// --name=value. CLI11 then parses the host options straight into the fields of Options, so a field
// whose option is absent keeps what it held. Last come the checks that span several options:
// drives, a lone folder, headless-only options and the deal. Nothing is printed here: help,
// version and errors go back in the ParseResult. An option that takes a value must stand in this
// list as well as with the parser, or the loop would give its value to the program.
constexpr std::array<std::string_view, 14> kValueOptions = {
    "--dir",  "--drive", "--start",    "--keys",   "--keys-file", "--clock",    "--dump",
    "--snap", "--scale", "--keyboard", "--volume", "--settings",  "--renderer", "--deal"};

// The only options with one dash; every other such argument is the program's.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kShortOptions = {
    {{"-h", "--help"}, {"-V", "--version"}}};

// The usage lines name the program's own arguments.
class Usage : public CLI::Formatter {
 public:
  // Replaces only the usage part of the help; the option list and the footer still come from
  // CLI11's formatter.
  std::string make_usage(const CLI::App*, std::string) const override {
    return "Usage: vorur [OPTIONS] [FOLDER]\n"
           "       vorur [OPTIONS] GAME TIME FLASH BOARD\n\n"
           "FOLDER      a folder of games, played as with --dir\n"
           "GAME        place in the game list, 1 to 20 (direct mode: no menus)\n"
           "TIME        1 to 5 for 3 to 15 minutes, 6 for no time limit\n"
           "FLASH       y to flash the right square after a mistake\n"
           "BOARD       1, 2 or 3 for a board of 3 x 3, 4 x 4 or 5 x 5\n";
  }
};

bool is_folder(const std::string& path) {
  // The error-code form makes a path that cannot be examined count as no folder instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool takes_value(std::string_view arg) {
  return std::find(kValueOptions.begin(), kValueOptions.end(), arg) != kValueOptions.end();
}

ParseResult bad(const std::string& message) {
  return {ParseResult::Action::kExit, kExitBadOption, report_line(message)};
}

// The value option an argument "--name=value" gives, when it is one.
std::string_view value_option_of(std::string_view arg) {
  // The first = ends the name, so --dir=/a=b gives --dir. The result is a view into arg and holds
  // only while arg is unchanged.
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos || !takes_value(arg.substr(0, eq))) return {};
  return arg.substr(0, eq);
}

// --deal Q1,Q2,...: a whole board's questions (9, 16 or 25 of them), each
// from 1 to 25 and none twice. Empty with the fault in error otherwise.
std::vector<std::int16_t> parse_deal(const std::string& text, std::string& error) {
  std::vector<std::int16_t> deal;
  // One more than the highest question, so that a number is its own index; index 0 stays unused.
  std::vector<bool> seen(kDealQuestions + 1, false);
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int q = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), q);
    // The number must fill the whole item: "7x", " 7" and an empty item between two commas are all
    // refused.
    if (ec != std::errc{} || end != item.data() + item.size() || q < 1 || q > kDealQuestions) {
      error = "--deal wants question numbers from 1 to 25, not '" + item + "'";
      return {};
    }
    if (seen[static_cast<std::size_t>(q)]) {
      error = "--deal names question " + item + " twice";
      return {};
    }
    seen[static_cast<std::size_t>(q)] = true;
    deal.push_back(static_cast<std::int16_t>(q));
  }
  // An empty text ends here too, with size 0, so an empty result always comes with an error.
  if (deal.size() != 9 && deal.size() != 16 && deal.size() != 25) {
    error =
        "--deal wants 9, 16 or 25 questions (a whole board), not " + std::to_string(deal.size());
    return {};
  }
  return deal;
}

}  // namespace

// run() may call this twice: over the defaults, which also finds --settings and --headless, then
// over what the settings files set. After a kExit result, options may be only partly filled.
ParseResult parse_options(int argc, const char* const* argv, Options& options) {
  // What the settings set: the command line's own drives replace theirs.
  std::vector<std::pair<char, std::string>> set_drives = std::move(options.drives);
  // A moved-from vector has no promised content, so it is emptied before this command line's
  // drives go in.
  options.drives.clear();
  options.program_args.clear();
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
    // Done before the sorting below, so that -h and -V pass as host options. Arguments after a
    // bare -- and the values of options never come through here.
    for (const auto& [brief, full] : kShortOptions)
      if (arg == brief) arg = full;
    if (arg == "--") {
      for (++i; i < argc; ++i) options.program_args.emplace_back(argv[i]);
      break;
    }
    if (arg.rfind("--", 0) != 0) {
      options.program_args.push_back(arg);
      continue;
    }
    if (arg == "--keys" || arg.rfind("--keys=", 0) == 0) {
      if (arg == "--keys") {
        if (i + 1 >= argc) return bad(arg + " needs a value");
        options.keys = argv[++i];
      } else {
        // 7 is the length of "--keys=", so "--keys=" alone gives an empty script.
        options.keys = arg.substr(7);
      }
      // The parser never sees --keys, so this count stands in for app.count("--keys") in the
      // checks at the end.
      if (++scripts > 1) return bad("--keys is given more than once");
      continue;
    }
    // A value belongs to its own option, even an empty one, which no option
    // but --keys takes; the next argument is never taken in its place.
    if (takes_value(arg)) {
      if (i + 1 >= argc) return bad(arg + " needs a value");
      if (argv[i + 1][0] == '\0') return bad(arg + " needs a value, not an empty one");
      arg += "=";
      arg += argv[++i];
    } else if (auto name = value_option_of(arg); !name.empty() && arg.size() == name.size() + 1) {
      return bad(std::string(name) + " needs a value, not an empty one");
    }
    host_args.push_back(arg);
  }

  CLI::App app{"Vorur: the Hebrew bingo player on an emulated CGA PC.", "vorur"};
  app.formatter(std::make_shared<Usage>());
  app.set_help_flag("--help", "Show this help and exit (also -h)");
  app.set_version_flag("--version", "vorur " VORUR_VERSION, "Show the version and exit (also -V)");
  app.footer(
      "Arguments that do not start with -- (and all after a bare --) go to the program.\n\n"
      "Exit status: 0 normal end; 2 a bad option; 3 a headless run's key script is used up; 4 a "
      "--dump or --snap (or a dump= or snap= of the script) cannot be written, which wins over "
      "3; 5 no window can be opened (no display).");
  std::vector<std::string> drive_specs;
  app.add_option("--dir", options.dir, "Host directory that is drive C: (start in C:\\)");
  app.add_option("--drive", drive_specs, "Map drive letter L to a host directory (L=PATH)");
  app.add_option("--start", options.start, "Start in this DOS directory, e.g. A:\\");
  app.add_option("--settings", options.settings,
                 "Read this settings file only (the one way a headless run reads one)");
  app.add_flag("--headless", options.headless, "No window and no sound; keys from --keys");
  // Registered for the help text only: the loop above has already taken every --keys.
  app.add_option("--keys", options.keys, "Key script (headless)");
  app.add_option("--keys-file", options.keys_file, "File holding the key script (headless)");
  app.add_option("--clock", options.clock, "Virtual time of day at start, HH:MM:SS (headless)");
  std::string deal_text;
  app.add_option("--deal", deal_text,
                 "Deal these questions on the board's squares, left to right and top to bottom "
                 "(headless; Q1,Q2,...)");
  app.add_option("--dump", options.dump, "Write the screen state as JSON at the end");
  app.add_option("--snap", options.snap, "Write a PNG of the screen at the end");
  app.add_option("--scale", options.scale, "Window scale factor")->check(CLI::Range(1, kMaxScale));
  app.add_flag("--fullscreen", options.fullscreen, "Full-screen window");
  // The flag has the opposite sense of options.remember, so it is read into a local and applied
  // after the parse.
  bool no_remember = false;
  app.add_flag("--no-remember", no_remember,
               "Read what the last run remembered but write nothing of this run");
  app.add_option("--keyboard", options.keyboard, "Keyboard layout: us or system")
      ->check(CLI::IsMember({"us", "system"}));
  app.add_option("--volume", options.volume, "Beep volume 0..100")->check(CLI::Range(0, 100));
  app.add_flag("--mute", options.mute, "No sound");
  bool no_mouse = false;
  app.add_flag("--no-mouse", no_mouse, "Mouse, touch and pen do nothing; play by keys");
  app.add_option("--renderer", options.renderer,
                 "How the window draws: auto (the GPU where there is one), software or gpu")
      ->check(CLI::IsMember({"auto", "software", "gpu"}));

  // CLI11 takes a vector of arguments from its back, so the order is turned round to read them as
  // typed.
  std::reverse(host_args.begin(), host_args.end());
  try {
    app.parse(host_args);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // --help and --version arrive as exceptions too; for them exit() gives 0.
    int code = app.exit(e, out, err);
    if (code == 0) return {ParseResult::Action::kExit, kExitNormal, out.str() + err.str()};
    // The parser's own text ends in its newline.
    std::string said = report_line(err.str() + out.str());
    said.pop_back();
    return {ParseResult::Action::kExit, kExitBadOption, said};
  }

  // The flag can only switch the mouse off; without it, the settings' choice stands.
  if (no_mouse) options.mouse = false;
  if (no_remember) options.remember = false;
  for (const std::string& spec : drive_specs) {
    // The shortest valid spec is three characters, such as A=x. The size test comes first, as it
    // guards the indexing after it.
    if (spec.size() < 3 || spec[1] != '=' || !std::isalpha(static_cast<unsigned char>(spec[0])))
      return bad("--drive wants L=PATH, not '" + spec + "'");
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    // Only the command line's drives are in the list yet, so a letter the settings also map is no
    // duplicate. The letter is already upper case: a=/x and A=/y clash.
    bool twice = std::any_of(options.drives.begin(), options.drives.end(),
                             [&, letter = letter](const auto& d) { return d.first == letter; });
    if (twice || (letter == 'C' && !options.dir.empty()))
      return bad(std::string("drive ") + letter + ": is mapped twice");
    options.drives.emplace_back(letter, spec.substr(2));
  }
  for (auto& [letter, path] : set_drives) {
    // The letter is copied into the lambda by name because C++17 does not let a lambda capture a
    // structured binding.
    bool given = std::any_of(options.drives.begin(), options.drives.end(),
                             [&, letter = letter](const auto& d) { return d.first == letter; });
    if (!given) options.drives.emplace_back(letter, std::move(path));
  }
  // What a file manager gives when it opens a folder with the program.
  if (options.program_args.size() == 1 && options.dir.empty() &&
      is_folder(options.program_args[0])) {
    // The argument is then removed, so the program does not also receive the folder as one of its
    // own.
    options.dir = options.program_args[0];
    options.program_args.clear();
  }
  // Checked after the whole parse, so --headless may stand anywhere among the options.
  if (!options.headless) {
    if (scripts > 0 || app.count("--keys-file") > 0)
      return bad("--keys and --keys-file need --headless");
    if (app.count("--clock") > 0) return bad("--clock needs --headless");
    if (app.count("--deal") > 0) return bad("--deal needs --headless");
  }
  if (app.count("--deal") > 0) {
    std::string error;
    options.deal = parse_deal(deal_text, error);
    // parse_deal returns an empty list only together with an error.
    if (options.deal.empty()) return bad(error);
  }
  if (scripts > 0 && app.count("--keys-file") > 0)
    return bad("give the key script with --keys or --keys-file, not both");
  // A default ParseResult means kRun.
  return {};
}

}  // namespace host
