// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend of the PC: an SDL2 window showing the CGA screen at the
// 4:3 shape of the monitor, the keyboard read as a PC's BIOS reads it, the
// bell as a short tone, the host's time of day. Waiting for a key sleeps
// until the next event or frame.
#pragma once

#include <memory>
#include <string>

#include "host/display/window_size.h"
#include "host/window/render_path.h"
#include "pc/host.h"

namespace host {

// What the window is opened with; the command line (and later the settings
// file) fill it in.
struct WindowSettings {
  int scale = 0;  // 320 x 240 times this; 0: the largest that fits the desktop, at most 3
  bool fullscreen = false;
  bool system_keyboard = false;  // the desktop's layout types characters, not the US one
  int volume = 50;               // 0..100
  bool mute = false;
  bool mouse = true;  // mouse, touch and pen reach the program
  RendererChoice renderer = RendererChoice::kAuto;
  WindowPlace place;  // where the window was at the end of the last run
};

// Opens the window (and, at the first bell, the sound device). Returns null
// with a message on standard error when no window can be opened. `memory`
// must outlive the host.
std::unique_ptr<pc::Host> make_sdl_host(const WindowSettings& settings, WindowMemory& memory);

}  // namespace host
