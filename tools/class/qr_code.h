// SPDX-License-Identifier: GPL-3.0-or-later
// The QR code of a join address (libqrencode), as rows of '1' (dark) and
// '0' (light) modules, for the teacher's page to draw.
#pragma once

#include <string>
#include <vector>

namespace vclass {

// Empty when the text cannot be encoded.
std::vector<std::string> qr_rows(const std::string& text);

}  // namespace vclass
