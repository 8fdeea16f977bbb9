// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/render_path.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace host {

namespace {

// Settles how the window gets drawn: a renderer name becomes a choice, the environment and device
// nodes are probed, and both together give software, accelerated or SDL's own pick. No state is
// kept, so every probe reads the environment afresh. The driver name test serves GALLIUM_DRIVER
// here and, in the picture code, the GL_RENDERER of a context already made.
bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Only text is lowered, and only its ASCII letters, so word must come in lower case. "LLVMpipe
// (x)" matches "llvmpipe".
bool contains_word(std::string_view text, std::string_view word) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find(word) != std::string::npos;
}

// Mesa's software drivers as GALLIUM_DRIVER and GL_RENDERER name them.
constexpr std::array<std::string_view, 5> kSoftwareDrivers = {"llvmpipe", "softpipe", "swrast",
                                                              "software rasterizer", "swr"};

}  // namespace

std::optional<RendererChoice> parse_renderer(std::string_view name) {
  if (name == "auto") return RendererChoice::kAuto;
  if (name == "software") return RendererChoice::kSoftware;
  if (name == "gpu") return RendererChoice::kGpu;
  return std::nullopt;
}

RenderEnvironment probe_render_environment() {
  RenderEnvironment env;
  env.sdl_render_driver = env_set("SDL_RENDER_DRIVER");
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  // Unset, empty or exactly "0" does not force software; "1" does, and so would "false".
  env.software_gl_forced =
      (always != nullptr && *always != '\0' && std::string_view(always) != "0") ||
      (gallium != nullptr && is_software_gl(gallium));
  std::error_code ec;
  // With ec, a missing /dev/dri gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // A render node this user cannot open for reading and writing does not count.
    if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) {
      env.gpu_device = true;
      break;
    }
  }
  return env;
}

RenderRequest render_request(RendererChoice choice, const RenderEnvironment& env) {
  switch (choice) {
    case RendererChoice::kSoftware:
      return RenderRequest::kSoftware;
    case RendererChoice::kGpu:
      return RenderRequest::kAccelerated;
    case RendererChoice::kAuto:
      break;
  }
  // Tested first, so a driver named in SDL_RENDER_DRIVER wins even when software GL is forced.
  if (env.sdl_render_driver) return RenderRequest::kSdlChooses;
  if (env.gpu_device && !env.software_gl_forced) return RenderRequest::kAccelerated;
  return RenderRequest::kSoftware;
}

bool is_software_gl(std::string_view gl_renderer) {
  for (std::string_view d : kSoftwareDrivers)
    if (contains_word(gl_renderer, d)) return true;
  return false;
}

}  // namespace host
