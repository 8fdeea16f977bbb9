// SPDX-License-Identifier: GPL-3.0-or-later
// Which way the window draws: SDL's software renderer (no GL context, one
// thread, a few MB) or an accelerated one on the GPU. A software GL driver
// (Mesa's llvmpipe, with a thread a core) only costs memory and threads to
// show a 320 x 200 picture, so `auto` takes the GPU only where there is one.
#pragma once

#include <optional>
#include <string_view>

namespace host {

// --renderer and the settings key `renderer`.
enum class RendererChoice { kAuto, kSoftware, kGpu };
std::optional<RendererChoice> parse_renderer(std::string_view name);  // auto, software, gpu

// What the window asks SDL for.
enum class RenderRequest {
  kSdlChooses,   // SDL's own order (SDL_RENDER_DRIVER names a driver)
  kSoftware,     // the software renderer on the window's own framebuffer
  kAccelerated,  // a GPU renderer
};

// What the machine offers.
struct RenderEnvironment {
  bool sdl_render_driver = false;   // SDL_RENDER_DRIVER is set
  bool software_gl_forced = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER a software one
  bool gpu_device = false;          // a GPU render node (/dev/dri/renderD*) opens for us
};

// The environment variables and devices of this machine.
RenderEnvironment probe_render_environment();

// The choice given, or for `auto` the machine's: SDL's own when
// SDL_RENDER_DRIVER asks for a driver, the GPU where a hardware one is there,
// else software.
RenderRequest render_request(RendererChoice choice, const RenderEnvironment& env);

// Whether a GL_RENDERER string names a software rasteriser (llvmpipe,
// softpipe, swrast, ...): an accelerated renderer on it is given up for the
// software one.
bool is_software_gl(std::string_view gl_renderer);

}  // namespace host
