// SPDX-License-Identifier: GPL-3.0-or-later
// Byte layout of a game file: 54-byte records of a 40-character question
// field and a 12-character answer field. Reading and writing side together.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/text.h"

namespace library {

inline constexpr std::size_t kGameRecordBytes = 54;
inline constexpr int kQuestionCapacity = 40;
inline constexpr int kAnswerCapacity = 12;
inline constexpr int kPairs = 25;
// Vowel-code list character of pair k (1..25) and back: "I" is pair 1.
constexpr std::uint8_t vowel_list_char(int pair) {
  return static_cast<std::uint8_t>(72 + pair);
}
constexpr int vowel_list_pair(std::uint8_t c) {
  return static_cast<int>(c) - 72;
}

using GameRecord = std::array<std::uint8_t, kGameRecordBytes>;

struct GameRecordFields {
  pc::Text question;  // capacity 40
  pc::Text answer;    // capacity 12
};

GameRecordFields decode_game_record(std::span<const std::uint8_t, kGameRecordBytes> record);
GameRecord encode_game_record(const GameRecordFields& fields);

// "ZUdud" + the game number in decimal + ".dat".
pc::Text game_file_name(int game_number);

}  // namespace library
