// SPDX-License-Identifier: GPL-3.0-or-later
// The class page's pictures: a pupil's board and the caller's question line,
// drawn by the player's own code on the emulated PC without its game loop
// (no waits, no keys, no disk), then rendered for the page's canvas. The
// page fills in the board through these calls, then draws it.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/display/render.h"
#include "host/display/still_host.h"
#include "pc/machine.h"
#include "play/given_board.h"
#include "shell/program_main.h"

namespace {

host::StillHost still;
play::GivenBoard board;
host::Frame frame;
std::vector<std::uint8_t> rgba;

pc::Text text_of(const std::uint8_t* bytes, int length) {
  pc::Text t;
  for (int i = 0; i < length; ++i) t.push_back(bytes[i]);
  return t;
}

}  // namespace

extern "C" {

// A new board: size 3, 4 or 5 (0 for the question line alone).
EMSCRIPTEN_KEEPALIVE void vorur_class_begin(int size, int picture, int vowels, int colour_select,
                                            int cursor_colour, int line_colour, int fill_colour) {
  board = play::GivenBoard{};
  board.size = size;
  board.slide = picture != 0;
  board.vowel_codes = vowels != 0;
  board.colour_select = static_cast<std::uint8_t>(colour_select);
  board.cursor_colour = static_cast<std::int16_t>(cursor_colour);
  board.line_colour = static_cast<std::int16_t>(line_colour);
  board.fill_colour = static_cast<std::int16_t>(fill_colour);
}

// Square k's answer (code page 862, as stored) and its vowel codes.
EMSCRIPTEN_KEEPALIVE void vorur_class_answer(int k, const std::uint8_t* text, int length,
                                             const std::uint8_t* vowels, int vowel_length) {
  if (k < 1 || k > play::kSquares) return;
  board.answers[play::entry(k)] = text_of(text, length);
  board.answer_vowels[play::entry(k)] = text_of(vowels, vowel_length);
}

// Square k's picture tile (an image block as the game cuts it from the slide).
EMSCRIPTEN_KEEPALIVE void vorur_class_tile(int k, const std::uint8_t* block, int length) {
  if (k < 1 || k > play::kSquares) return;
  auto& tile = board.tiles[play::entry(k)];
  std::memcpy(tile.data(), block,
              std::min<std::size_t>(tile.size(), static_cast<std::size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE void vorur_class_question(const std::uint8_t* text, int length,
                                               const std::uint8_t* vowels, int vowel_length) {
  board.question = text_of(text, length);
  board.question_vowels = text_of(vowels, vowel_length);
}

// Draws the board with its covered squares (a bit per square, square 1 the
// lowest), the cursor on a square and a step of a square's flash (0: none);
// returns the 320 x 200 RGBA picture.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vorur_class_draw(int covered_bits, int cursor, int flash,
                                                          int flash_colour) {
  for (int k = 1; k <= play::kSquares; ++k)
    board.covered[play::entry(k)] = ((covered_bits >> (k - 1)) & 1) != 0;
  board.cursor = cursor;
  board.flash = flash;
  board.flash_colour = flash_colour;
  pc::reset_machine(&still);
  shell::reset_program();
  play::draw_given_board(board);
  host::render_frame(pc::machine(), frame);
  rgba.resize(frame.rgb.size() * 4);
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    rgba[i * 4] = static_cast<std::uint8_t>(frame.rgb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(frame.rgb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(frame.rgb[i]);
    rgba[i * 4 + 3] = 255;
  }
  return rgba.data();
}

EMSCRIPTEN_KEEPALIVE int vorur_class_width() {
  return frame.width;
}
EMSCRIPTEN_KEEPALIVE int vorur_class_height() {
  return frame.height;
}
}
