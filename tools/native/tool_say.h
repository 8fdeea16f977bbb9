// SPDX-License-Identifier: GPL-3.0-or-later
// How the commands speak: a line of their report on the standard output, a
// fault on the standard error ("error: " and the message, in the user's
// language) with the status the command ends with.
#pragma once

#include <string>

#include "file_system.h"

namespace tools {

void say(const std::string& line);
int fault(const std::string& message, int status);
// A write the file system refused: kStatusUsage when the in-order way would
// have mixed the libraries, else kStatusInputFaults.
int write_fault(const LibraryWriteResult& written);

}  // namespace tools
