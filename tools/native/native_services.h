// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the tool's core on this machine: ICU for Unicode and code
// pages, GNU FriBidi for the bidirectional algorithm, libpng for pictures.
#pragma once

#include "services.h"

namespace tools {

// The native services, set once for the whole program (every front end and
// test calls it before the core).
void use_native_services();

}  // namespace tools
