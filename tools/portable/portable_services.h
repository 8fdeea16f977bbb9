// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the tool's core that come from portable C libraries, the
// same code on this machine and in the web page: the bidirectional algorithm
// of GNU FriBidi, PNG files by libpng (the player's own encoder).
#pragma once

#include "services.h"

namespace tools {

const BidiService& fribidi_bidi();
const PngService& libpng_pictures();

}  // namespace tools
