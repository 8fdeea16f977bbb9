// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the tool's core in the web page (and under node): the
// JavaScript engine's own Unicode normalisation, case and character classes
// and text decoders, and the portable ones (GNU FriBidi, libpng) built for
// WebAssembly.
#pragma once

#include "services.h"

namespace tools {

// The web services, set once before the core is called.
void use_web_services();
// The same with another PNG service (the page's workshop, whose pictures the
// browser decodes, leaves libpng out).
void use_web_services(const PngService& png);

}  // namespace tools
