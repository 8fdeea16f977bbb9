// SPDX-License-Identifier: GPL-3.0-or-later
// How the commands speak: a line of their report on the standard output, a
// fault on the standard error ("error: " and the message, in the user's
// language) with the status the command ends with, and the one printer of
// the core's diagnostics.
#pragma once

#include <cstdio>
#include <string>

#include "diagnostics.h"
#include "file_system.h"

namespace tools {

void say(const std::string& line);
// "error: " and the message, on the standard error.
void say_error(const std::string& message);
int fault(const std::string& message, int status);
// A write the file system refused: kStatusUsage when the in-order way would
// have mixed the libraries, else kStatusInputFaults.
int write_fault(const LibraryWriteResult& written);

// Each diagnostic on its own line, "error: " or "warning: " first, in the
// user's language: files in the order they were first named and lines in
// order within each, so that a teacher can work down the source.
void print_diagnostics(const Diagnostics& diagnostics, std::FILE* out = stderr);
// print_diagnostics, and with errors how many there are and that nothing was
// written (a command refusing its work); true when there are none.
bool print_or_refuse(const Diagnostics& diagnostics, std::FILE* out = stderr);

}  // namespace tools
