// SPDX-License-Identifier: GPL-3.0-or-later
// What remove, rename and move say when the core's edit of a catalogue does
// not get done.
#pragma once

#include <filesystem>

#include "catalogue_edits.h"

namespace tools {

// The fault of an edit that was not done, said; the status to end with.
int edit_fault(const EditResult& result, const std::filesystem::path& disk);

}  // namespace tools
