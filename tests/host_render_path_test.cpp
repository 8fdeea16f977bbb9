// SPDX-License-Identifier: GPL-3.0-or-later
// How the window chooses its way of drawing: what --renderer asks for, and
// for `auto` what the machine offers (SDL_RENDER_DRIVER, a software GL forced
// by Mesa's variables, a GPU render node).
#include <gtest/gtest.h>

#include "host/window/render_path.h"

namespace {

using host::RenderEnvironment;
using host::RendererChoice;
using host::RenderRequest;

TEST(RenderPath, ChoiceAndMachineGiveTheRequest) {
  struct Case {
    RendererChoice choice;
    RenderEnvironment env;  // SDL_RENDER_DRIVER, software GL forced, GPU device
    RenderRequest request;
  };
  const Case cases[] = {
      // No GPU (a virtual X server, a machine without one): no GL context.
      {RendererChoice::kAuto, {false, false, false}, RenderRequest::kSoftware},
      {RendererChoice::kAuto, {false, false, true}, RenderRequest::kAccelerated},
      // Mesa told to draw in software: the GPU is no use to GL.
      {RendererChoice::kAuto, {false, true, true}, RenderRequest::kSoftware},
      // SDL's own variable still decides when set.
      {RendererChoice::kAuto, {true, false, false}, RenderRequest::kSdlChooses},
      {RendererChoice::kAuto, {true, true, true}, RenderRequest::kSdlChooses},
      // A choice on the command line or in the settings stands.
      {RendererChoice::kSoftware, {false, false, true}, RenderRequest::kSoftware},
      {RendererChoice::kSoftware, {true, false, true}, RenderRequest::kSoftware},
      {RendererChoice::kGpu, {false, false, false}, RenderRequest::kAccelerated},
      {RendererChoice::kGpu, {true, true, false}, RenderRequest::kAccelerated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.choice) << " " << c.env.sdl_render_driver
                                    << c.env.software_gl_forced << c.env.gpu_device);
    EXPECT_EQ(host::render_request(c.choice, c.env), c.request);
  }
}

TEST(RenderPath, NamesOfTheChoices) {
  EXPECT_EQ(host::parse_renderer("auto"), RendererChoice::kAuto);
  EXPECT_EQ(host::parse_renderer("software"), RendererChoice::kSoftware);
  EXPECT_EQ(host::parse_renderer("gpu"), RendererChoice::kGpu);
  for (const char* bad : {"", "GPU", "opengl", "soft", "auto "})
    EXPECT_FALSE(host::parse_renderer(bad).has_value()) << bad;
}

TEST(RenderPath, SoftwareGlDriversAreKnownByTheirNames) {
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                           "Mesa X11 swrast", "LLVMPIPE"})
    EXPECT_TRUE(host::is_software_gl(soft)) << soft;
  for (const char* hard :
       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi)",
        "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl", ""})
    EXPECT_FALSE(host::is_software_gl(hard)) << hard;
}

}  // namespace
