// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's faults in the teacher's language: a missing argument,
// one not expected, a file or folder that is not there, a command that does
// not exist, instead of the option library's own English.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace tools {

// The help's own words in the user's language: call help_words before the
// commands are made, command_group after.
void help_words(CLI::App& app);
void command_group(CLI::App& app);

// Checks of an argument naming a file, a folder, or either, that exists.
CLI::Validator existing_file();
CLI::Validator existing_folder();
CLI::Validator existing_path();

// Checks of a whole number from lowest to highest, and of one of the choices.
CLI::Validator whole_number_in(long long lowest, long long highest);
CLI::Validator one_of(const std::vector<std::string>& choices);

// The lines vorur-make prints for a fault of its command line.
std::string usage_message(const CLI::Error& error);

// A message when the first argument names no command of app (and is no
// option), else empty.
std::string unknown_command(const CLI::App& app, const std::vector<std::string>& args);

// A message when an option of the command args name is given an empty value
// ("--out=" or "-o ''"), else empty. The option library would take the next
// argument for it, or an empty name for no name at all. Only --description
// takes an empty value: it clears the description.
std::string empty_option_value(const CLI::App& app, const std::vector<std::string>& args);

}  // namespace tools
