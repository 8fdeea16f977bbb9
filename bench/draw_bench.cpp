// SPDX-License-Identifier: GPL-3.0-or-later
// What each drawing primitive costs on the mode-4 screen, at the sizes the
// game draws them (a board square, its outline and cursor frame, a glyph),
// and the same shapes drawn one pixel at a time through the PC's pixel call
// for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gfx/graphics.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

// A board square: 65 x 37 pixels with its outline.
constexpr int kSquareWidth = 65, kSquareHeight = 37;

void graphics_screen() {
  pc::reset_machine(nullptr);
  gfx::enter_graphics_mode();
  std::uint32_t x = 12345;
  for (auto& b : pc::machine().video) {
    x = x * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
}

void BM_FillSquare(benchmark::State& state) {
  graphics_screen();
  const int left = static_cast<int>(state.range(0));
  for (auto _ : state) gfx::fill_rectangle(left + 1, 37, left + 61, 71, 2);
}
BENCHMARK(BM_FillSquare)->Arg(64)->Arg(65);  // aligned to a byte, and not

void BM_FillSquarePixelByPixel(benchmark::State& state) {
  graphics_screen();
  for (auto _ : state)
    for (int y = 37; y <= 71; ++y)
      for (int x = 65; x <= 125; ++x) pc::put_pixel(x, y, 2);
}
BENCHMARK(BM_FillSquarePixelByPixel);

void BM_FillScreen(benchmark::State& state) {
  graphics_screen();
  for (auto _ : state) gfx::fill_window(1);
}
BENCHMARK(BM_FillScreen);

void BM_Line(benchmark::State& state) {
  graphics_screen();
  const int dx = static_cast<int>(state.range(0)), dy = static_cast<int>(state.range(1));
  for (auto _ : state) gfx::draw_line(100, 50, 100 + dx, 50 + dy, 3);
}
// Across, down, a slope; and one that reaches far off the screen.
BENCHMARK(BM_Line)->Args({62, 0})->Args({0, 36})->Args({62, 36})->Args({100000, 30});

void BM_CursorFrame(benchmark::State& state) {
  graphics_screen();
  for (auto _ : state) {
    for (int i = 1; i <= 2; ++i) {
      const int x1 = 96 - 29 - i, y1 = 54 - 15 - i, x2 = 96 + 29 + i, y2 = 54 + 15 + i;
      gfx::draw_line(x1, y1, x2, y1, 1);
      gfx::draw_line(x1, y1, x1, y2, 1);
      gfx::draw_line(x1, y2, x2, y2, 1);
      gfx::draw_line(x2, y1, x2, y2, 1);
    }
  }
}
BENCHMARK(BM_CursorFrame);

void BM_CaptureBlock(benchmark::State& state) {
  graphics_screen();
  const int left = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> block(gfx::block_bytes(kSquareWidth, kSquareHeight));
  for (auto _ : state) {
    gfx::capture_block(block, left, 36, left + kSquareWidth - 1, 36 + kSquareHeight - 1);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_CaptureBlock)->Arg(64)->Arg(65);

void BM_DrawBlock(benchmark::State& state) {
  graphics_screen();
  const int left = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> block(gfx::block_bytes(kSquareWidth, kSquareHeight));
  gfx::capture_block(block, 0, 0, kSquareWidth - 1, kSquareHeight - 1);
  for (auto _ : state) gfx::draw_block(block, left, 36 + kSquareHeight - 1);
}
BENCHMARK(BM_DrawBlock)->Arg(64)->Arg(65);

// A line of 40 characters on the graphics screen through the console.
void BM_GraphicsText(benchmark::State& state) {
  graphics_screen();
  pc::console_init();
  pc::Text line;
  for (int i = 0; i < 39; ++i) line.push_back(static_cast<std::uint8_t>(0x80 + i % 27));
  for (auto _ : state) {
    pc::goto_xy(1, 12);
    pc::write_text(line);
  }
}
BENCHMARK(BM_GraphicsText);

// Blanking the whole graphics screen through the console.
void BM_GraphicsClearScreen(benchmark::State& state) {
  graphics_screen();
  pc::console_init();
  for (auto _ : state) pc::clear_screen();
}
BENCHMARK(BM_GraphicsClearScreen);

}  // namespace

BENCHMARK_MAIN();
