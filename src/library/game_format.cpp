// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/game_format.h"

#include <algorithm>
#include <string>

namespace library {

namespace {

// Converts between a game file's raw records and their question and answer texts, and builds the
// file's name. Decoding and encoding share the offsets and capacities below, so a change to one
// reaches both directions.
constexpr std::size_t kQuestionOffset = 0;
constexpr std::size_t kAnswerOffset = 1 + kQuestionCapacity;  // 41

// A length byte above the capacity is cut down, so a damaged record cannot make the question run
// into the answer.
pc::Text decode_field(std::span<const std::uint8_t> record, std::size_t offset, int capacity) {
  int length = std::min<int>(record[offset], capacity);
  pc::Text t;
  for (int i = 0; i < length; ++i) t.push_back(record[offset + 1 + static_cast<std::size_t>(i)]);
  return t;
}

void encode_field(std::span<std::uint8_t> record, std::size_t offset, int capacity,
                  const pc::Text& text) {
  pc::Text t = pc::cut(text, capacity);
  record[offset] = static_cast<std::uint8_t>(t.length());
  for (int i = 0; i < t.length(); ++i) record[offset + 1 + static_cast<std::size_t>(i)] = t[i];
}

}  // namespace

GameRecordFields decode_game_record(std::span<const std::uint8_t, kGameRecordBytes> record) {
  GameRecordFields fields;
  fields.question = decode_field(record, kQuestionOffset, kQuestionCapacity);
  fields.answer = decode_field(record, kAnswerOffset, kAnswerCapacity);
  return fields;
}

GameRecord encode_game_record(const GameRecordFields& fields) {
  // Must start zeroed: encode_field does not touch the bytes after a short text.
  GameRecord record{};
  encode_field(record, kQuestionOffset, kQuestionCapacity, fields.question);
  encode_field(record, kAnswerOffset, kAnswerCapacity, fields.answer);
  return record;
}

// The number is not padded: game 7 gives "ZUdud7.dat".
pc::Text game_file_name(int game_number) {
  pc::Text name("ZUdud");
  name.append(pc::Text(std::to_string(game_number)));
  name.append(pc::Text(".dat"));
  return name;
}

}  // namespace library
