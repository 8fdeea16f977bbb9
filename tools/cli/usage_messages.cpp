// SPDX-License-Identifier: GPL-3.0-or-later
#include "usage_messages.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "messages.h"

namespace tools {

namespace {

// Turns faults of the command line into translated text at three points. The validators judge one
// value each and return an empty string to accept it or a message to refuse it. usage_message
// rewords an exception of the option library by its type and its English text, so its string tests
// must match that library's wording. unknown_command and empty_option_value read the raw argument
// list instead, where the command name comes first, and return an empty string when they have
// nothing to report.
enum class Wanted { kFile, kFolder, kEither };

// The lambda holds its own copy of wanted, since the validator is used after this call has
// returned; kind is the description shown in the help.
CLI::Validator existing(Wanted wanted, const char* kind) {
  return CLI::Validator(
      [wanted](std::string& name) -> std::string {
        // With ec given, a path fault does not throw. ec is not read afterwards because status
        // tells enough: both not_found and none fail exists(). Links are followed, so a link to a
        // folder counts as a folder.
        std::error_code ec;
        const auto status = std::filesystem::status(name, ec);
        if (!std::filesystem::exists(status)) return fill(tr("{1} does not exist"), {name});
        const bool folder = std::filesystem::is_directory(status);
        // Only folders are refused here, so a pipe or device passes as a file. kEither skips both
        // tests and asks only for existence.
        if (wanted == Wanted::kFile && folder)
          return fill(tr("{1} is a folder, not a file"), {name});
        if (wanted == Wanted::kFolder && !folder) return fill(tr("{1} is not a folder"), {name});
        return {};
      },
      kind);
}

// What follows the first ": " of an option library message, else all of it.
std::string after_colon(const std::string& text) {
  // The first ": " decides and later ones stay in the result: "Could not convert: a: b" gives "a:
  // b".
  const auto at = text.find(": ");
  return at == std::string::npos ? text : text.substr(at + 2);
}

std::string commands_of(const CLI::App& app) {
  std::string list;
  // The filter that accepts everything yields all defined subcommands; get_subcommands without a
  // filter gives only those already parsed.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    list += (list.empty() ? "" : ", ") + sub->get_name();
  return list;
}

}  // namespace

void help_words(CLI::App& app) {
  // Set before the help flag is made, since an option copies these defaults when it is added.
  app.option_defaults()->group(tr("Options"));
  app.set_help_flag("-h,--help", tr("print this help and end"));
  const auto formatter = app.get_formatter();
  // The first argument is the key the formatter looks up and must stay in English; only the second
  // is shown.
  formatter->label("Usage", tr("Usage"));
  formatter->label("OPTIONS", tr("OPTIONS"));
  formatter->label("SUBCOMMAND", tr("COMMAND"));
  formatter->label("Positionals", tr("Arguments"));
  formatter->label("REQUIRED", tr("REQUIRED"));
}

void command_group(CLI::App& app) {
  // Reaches only the subcommands that exist by now, hence the call after they are made.
  for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    sub->group(tr("Commands"));
}

CLI::Validator existing_file() {
  return existing(Wanted::kFile, "FILE");
}
CLI::Validator existing_folder() {
  return existing(Wanted::kFolder, "DIR");
}
CLI::Validator existing_path() {
  return existing(Wanted::kEither, "PATH");
}

CLI::Validator whole_number_in(long long lowest, long long highest) {
  // Both bounds are allowed values. Their text is made once and copied into the lambda for its
  // message.
  const std::string low = std::to_string(lowest), high = std::to_string(highest);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading space or plus sign. Empty text and a number too big for long
        // long set fault, while "12a" stops before end, so each of them is refused.
        const auto [stop, fault] = std::from_chars(text.data(), end, value);
        if (fault != std::errc() || stop != end || value < lowest || value > highest)
          return fill(tr("{1} is not a whole number from {2} to {3}"), {text, low, high});
        return {};
      },
      low + ".." + high);
}

// The choices are copied into the validator, so the caller's vector need not outlive it. For a and
// b the message lists "a, b" and the help shows "a|b".
CLI::Validator one_of(const std::vector<std::string>& choices) {
  std::string list, desc;
  for (const auto& c : choices) {
    list += (list.empty() ? "" : ", ") + c;
    desc += (desc.empty() ? "" : "|") + c;
  }
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        if (std::find(choices.begin(), choices.end(), text) != choices.end()) return {};
        return fill(tr("{1} is not one of {2}"), {text, list});
      },
      desc);
}

std::string usage_message(const CLI::Error& error) {
  const std::string what = error.what();
  std::string text;
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    constexpr std::string_view kRequired = " is required";
    // Needs at least one character before the ending, so that a name is left to print: "--out is
    // required" becomes "--out is missing".
    const bool plain =
        what.size() > kRequired.size() &&
        what.compare(what.size() - kRequired.size(), kRequired.size(), kRequired) == 0;
    // Tested before plain, because "A subcommand is required" has the same ending and would
    // otherwise be reported as an argument called "A subcommand".
    if (what.rfind("A subcommand", 0) == 0)
      text =
          tr("a command is missing: vorur-make build, add, check, ... (vorur-make --help lists "
             "them)");
    else if (plain)
      text = fill(tr("{1} is missing"), {what.substr(0, what.size() - kRequired.size())});
    else
      text = what;
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) &&
             what.find(" missing") != std::string::npos && what.find(": ") != std::string::npos) {
    // Keeps what stands before the first colon: "--out: 1 required FILE missing" names "--out".
    text = fill(tr("{1} needs a value after it"), {what.substr(0, what.find(": "))});
  } else if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    text = fill(tr("not expected here: {1}"), {after_colon(what)});
  } else if (dynamic_cast<const CLI::ConversionError*>(&error) &&
             what.rfind("Could not convert: ", 0) == 0) {
    text = fill(tr("a value is not understood: {1}"), {after_colon(what)});
  } else {
    // Failed checks of the validators above come through here, with their message already
    // translated.
    text = what;
  }
  return "vorur-make: " + text + "\n" + tr("Run with --help for more information.") + "\n";
}

std::string unknown_command(const CLI::App& app, const std::vector<std::string>& args) {
  // An empty list or first argument, or an option in first place, is left to the parser. The
  // emptiness tests must precede the look at the first character.
  if (args.empty() || args.front().empty() || args.front()[0] == '-') return {};
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    if (sub->check_name(args.front())) return {};
  return "vorur-make: " +
         fill(tr("{1} is not a command of vorur-make; the commands are {2}"),
              {args.front(), commands_of(app)}) +
         "\n";
}

std::string empty_option_value(const CLI::App& app, const std::vector<std::string>& args) {
  const CLI::App* command = nullptr;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    if (!args.empty() && sub->check_name(args.front())) command = sub;
  if (command == nullptr) return {};
  // Flags have a type size of 0 and so do not count as taking a value; an unknown name gives null.
  auto takes_value = [&](const std::string& name) {
    const CLI::Option* o = command->get_option_no_throw(name);
    return o != nullptr && !o->get_positional() && o->get_type_size_min() > 0;
  };
  // Starts at 1 because args[0] is the command.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // What follows "--" is positional, even when it begins with a dash.
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-') continue;
    std::string name;
    if (arg.back() == '=' && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, arg.size() - 1);
      if (!takes_value(name)) continue;
    } else if (arg.find('=') == std::string::npos && takes_value(arg)) {
      // A value that is not empty is stepped over, so in "--out --title=" the second word is not
      // read as an option. An option in last place has no value at all, which is a different fault
      // from an empty one.
      if (i + 1 >= args.size() || !args[i + 1].empty()) {
        ++i;  // the value, whatever it looks like
        continue;
      }
      name = arg;
    } else {
      continue;
    }
    // Asked of the option itself, so its short name is excused too. The empty value, if separate,
    // is passed over on the next turn by the length test.
    if (command->get_option_no_throw(name)->check_lname("description")) continue;
    return "vorur-make: " + fill(tr("{1} needs a value, not an empty one"), {name}) + "\n";
  }
  return {};
}

}  // namespace tools
