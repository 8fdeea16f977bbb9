// SPDX-License-Identifier: GPL-3.0-or-later
// What one picture of the screen costs: rendering the PC's state to pixels (every
// frame the window presents, every --snap), scaling it into the window's
// framebuffer (whole and a changed row, at scale 3 and full screen at
// 3840 x 2160) and a JSON screen dump (every dump= token of a key script),
// for the graphics screen of a game and a text screen.
#include <benchmark/benchmark.h>

#include "host/display/render.h"
#include "host/display/sharp_scale.h"
#include "host/files/dump.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

// A board-like graphics screen: noise in every pixel, so nothing is blank.
void graphics_screen() {
  pc::reset_machine(nullptr);
  pc::bios_set_mode(4);
  pc::Machine& m = pc::machine();
  std::uint32_t x = 12345;
  for (auto& b : m.video) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
}

// A 40 x 25 text screen full of Hebrew letters with blinking cells.
void text_screen() {
  pc::reset_machine(nullptr);
  pc::bios_set_mode(1);
  pc::Machine& m = pc::machine();
  for (std::size_t i = 0; i < 40 * 25; ++i) {
    m.video[2 * i] = static_cast<std::uint8_t>(128 + i % 27);
    m.video[2 * i + 1] = static_cast<std::uint8_t>(i % 3 == 0 ? 0x9E : 0x1F);
  }
}

void BM_RenderGraphics(benchmark::State& state) {
  graphics_screen();
  host::Frame frame;
  for (auto _ : state) {
    host::render_frame(pc::machine(), frame);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(BM_RenderGraphics);

void BM_RenderText(benchmark::State& state) {
  text_screen();
  host::Frame frame;
  for (auto _ : state) {
    host::render_frame(pc::machine(), frame,
                       {.blink_on = state.iterations() % 2 == 0, .cursor_on = true});
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(BM_RenderText);

// The graphics screen scaled into a framebuffer of w x h (the picture's 4:3
// rectangle of it): every row, as after a window event, or the rows one
// changed source row reaches, as at a tick of the board's clock.
void BM_ScaleIntoWindow(benchmark::State& state) {
  graphics_screen();
  host::Frame frame;
  host::render_frame(pc::machine(), frame);
  const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool whole = state.range(2) != 0;
  const host::ViewRect view = host::fit_picture(w, h);
  const host::SharpScaling s = host::sharp_scaling(frame.width, frame.height, view.w, view.h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const host::RowSpan span = whole ? host::RowSpan{0, view.h} : host::rows_reached(s, 100, 101);
  for (auto _ : state) {
    host::scale_rows(frame, s, span, out.data(), static_cast<std::size_t>(w));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ScaleIntoWindow)
    ->ArgNames({"w", "h", "whole"})
    ->Args({960, 720, 1})
    ->Args({960, 720, 0})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_DumpGraphics(benchmark::State& state) {
  graphics_screen();
  for (auto _ : state) {
    auto dump = host::screen_dump(pc::display(), host::DumpExtras{});
    benchmark::DoNotOptimize(dump);
  }
}
BENCHMARK(BM_DumpGraphics);

void BM_DumpText(benchmark::State& state) {
  text_screen();
  for (auto _ : state) {
    auto dump = host::screen_dump(pc::display(), host::DumpExtras{});
    benchmark::DoNotOptimize(dump);
  }
}
BENCHMARK(BM_DumpText);

}  // namespace

BENCHMARK_MAIN();
