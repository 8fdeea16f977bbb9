/*
 * Checks paths given on the command line and words its errors in the tool's own translatable text.
 * The three public validators share one check and differ in the kind of path wanted. usage_message
 * chooses by the error's class and then by CLI11's English phrases, so its tests depend on that
 * wording. unknown_command judges the first argument by itself and returns an empty string when it
 * has no complaint.
 */
#include "usage_messages.h"

#include <filesystem>
#include <string_view>

#include "messages.h"

namespace tools {

namespace {

enum class Wanted { kFile, kFolder, kEither };

CLI::Validator existing(Wanted wanted, const char* kind) {
  return CLI::Validator(
      [wanted](std::string& name) -> std::string {
        // With an error_code, status reports a failed look-up instead of throwing. An empty result
        // tells CLI11 that the value is accepted.
        std::error_code ec;
        const auto status = std::filesystem::status(name, ec);
        if (!std::filesystem::exists(status)) return fill(tr("{1} does not exist"), {name});
        const bool folder = std::filesystem::is_directory(status);
        if (wanted == Wanted::kFile && folder)
          return fill(tr("{1} is a folder, not a file"), {name});
        if (wanted == Wanted::kFolder && !folder) return fill(tr("{1} is not a folder"), {name});
        return {};
      },
      kind);
}

// What follows the first ": " of an option library message, else all of it.
std::string after_colon(const std::string& text) {
  const auto at = text.find(": ");
  return at == std::string::npos ? text : text.substr(at + 2);
}

std::string commands_of(const CLI::App& app) {
  std::string list;
  // The filter is needed: without one, CLI11 returns just the subcommands it has parsed.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    list += (list.empty() ? "" : ", ") + sub->get_name();
  return list;
}

}  // namespace

CLI::Validator existing_file() {
  return existing(Wanted::kFile, "FILE");
}
CLI::Validator existing_folder() {
  return existing(Wanted::kFolder, "DIR");
}
CLI::Validator existing_path() {
  return existing(Wanted::kEither, "PATH");
}

std::string usage_message(const CLI::Error& error) {
  const std::string what = error.what();
  std::string text;
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    constexpr std::string_view kRequired = " is required";
    // The size test keeps at least one character before the ending: "SOURCE is required" becomes
    // "SOURCE is missing".
    const bool plain =
        what.size() > kRequired.size() &&
        what.compare(what.size() - kRequired.size(), kRequired.size(), kRequired) == 0;
    // Tested before plain, because "A subcommand is required" has the same ending.
    if (what.rfind("A subcommand", 0) == 0)
      text =
          tr("a command is missing: vorur-make build, add, check, ... (vorur-make --help lists "
             "them)");
    else if (plain)
      text = fill(tr("{1} is missing"), {what.substr(0, what.size() - kRequired.size())});
    else
      text = what;
  } else if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    text = fill(tr("not expected here: {1}"), {after_colon(what)});
  } else if (dynamic_cast<const CLI::ConversionError*>(&error) &&
             what.rfind("Could not convert: ", 0) == 0) {
    text = fill(tr("a value is not understood: {1}"), {after_colon(what)});
  } else {
    text = what;
  }
  return "vorur-make: " + text + "\n" + tr("Run with --help for more information.") + "\n";
}

std::string unknown_command(const CLI::App& app, const std::vector<std::string>& args) {
  if (args.empty() || args.front().empty() || args.front()[0] == '-') return {};
  // check_name applies CLI11's own matching, so a name the parser would take is not reported here.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    if (sub->check_name(args.front())) return {};
  return "vorur-make: " +
         fill(tr("{1} is not a command of vorur-make; the commands are {2}"),
              {args.front(), commands_of(app)}) +
         "\n";
}

}  // namespace tools
