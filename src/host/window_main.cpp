// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-window: the whole player with the window, which vorur hands each
// window run to (with the same command line).
#include <memory>

#include "host/native/run.h"
#include "host/player_main.h"
#include "host/window/render_path.h"
#include "host/window/sdl_host.h"

namespace {

// The window as the command line and the settings files ask for it, where
// the last run left it.
std::unique_ptr<pc::Host> open_window(const host::Options& options, host::WindowMemory& memory) {
  host::WindowSettings settings;
  settings.scale = options.scale;
  settings.fullscreen = options.fullscreen;
  settings.system_keyboard = options.keyboard == "system";
  settings.volume = options.volume;
  settings.mute = options.mute;
  settings.mouse = options.mouse;
  settings.renderer = host::parse_renderer(options.renderer).value_or(host::RendererChoice::kAuto);
  settings.place = memory.place;
  return host::make_sdl_host(settings, memory);
}

}  // namespace

int main(int argc, char** argv) {
  return host::run(argc, argv, host::kPlayerProgram,
                   host::WindowStart{host::WindowStart::Way::kOpen, &open_window});
}
