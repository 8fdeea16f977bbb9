// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-image file of a picture named in a source: a PNG converted to
// the CGA's four colours, or a ready screen-image file checked and copied.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "diagnostics.h"
#include "library_source.h"

namespace tools {

// nullopt after an error in diags. A slide must be a mode-4 picture.
std::optional<std::vector<std::uint8_t>> picture_source_file(const FileSystem& files,
                                                             const PictureSource& p, bool slide,
                                                             Diagnostics& diags);

}  // namespace tools
