// The window backend of the PC: an SDL2 window showing the CGA screen at the
// 4:3 shape of the monitor, the keyboard read as a PC's BIOS reads it, the
// bell as a short tone, the host's time of day. Waiting for a key sleeps
// until the next event or frame.
#pragma once

#include <memory>

#include "host/options.h"
#include "pc/host.h"

namespace host {

// Opens the window (and, at the first bell, the sound device). Returns null
// with a message on standard error when no window can be opened.
std::unique_ptr<pc::Host> make_sdl_host(const Options& options);

}  // namespace host
