// SPDX-License-Identifier: GPL-3.0-or-later
// The disks a class plays, read once when the server starts: each game of
// the disk's list as the player shows it, with the pairs that have a
// question. This file is the server's one door to the disk format: it reads
// through the tool's core (read_disk on the machine's files) and nothing
// else of the server does.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/text.h"
#include "play/board.h"

namespace vclass {

// One pair of a game: the question called, the answer on the squares, as
// stored (code page 862, typing order) with their vowel codes.
struct ClassPair {
  int number = 0;  // 1..25, the pair's place in the game file
  pc::Text question, question_vowels, answer, answer_vowels;
  std::array<std::uint8_t, play::kAnswerImageBytes> tile{};  // a picture game's square
  std::string question_words;  // the question in logical order (UTF-8), for the results
};

struct ClassGame {
  int number = 0;    // the game's file number
  std::string name;  // logical order, UTF-8
  bool slide = false;
  bool vowel_codes = false;
  std::uint8_t colour_select = 0;  // a picture game: its slide's colour-select value
  std::int16_t cursor_colour = 1, line_colour = 3, fill_colour = 2;
  std::vector<ClassPair> pairs;  // the pairs with a question, in the file's order
  // The board sizes (3, 4, 5) that its pairs can fill.
  std::vector<int> boards() const;
};

struct ClassDisk {
  std::string name;              // the folder's name
  std::vector<ClassGame> games;  // the disk's list, in the order the player shows it
};

// Reads the library folder dir: false with the fault in words when it holds
// no catalogue the player can read. A game whose file is missing or damaged
// is left out of the list.
bool read_class_disk(const std::filesystem::path& dir, ClassDisk& out, std::string& error);

}  // namespace vclass
