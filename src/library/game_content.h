// SPDX-License-Identifier: GPL-3.0-or-later
// The content of one game, as load_game reads it from its game file.
#pragma once

#include <array>

#include "pc/text.h"

namespace library {

struct GameContent {
  std::array<pc::Text, 25> questions{};        // capacity 40, typing order
  std::array<pc::Text, 25> answers{};          // capacity 12
  std::array<pc::Text, 25> question_vowels{};  // capacity 40
  std::array<pc::Text, 25> answer_vowels{};    // capacity 12
  bool has_vowel_codes = false;
  bool has_slide = false;
  pc::Text slide_name;  // capacity 12, upper case, no blanks
};

GameContent& game_content();

// Reads the open game file into game_content(), sets board_size (and the
// colours of a slide game), closes the file. ok is false when the file could
// not be read as stored (too short, a read failure): the error has been shown
// and the game must not be played.
void load_game(bool& ok);

}  // namespace library
