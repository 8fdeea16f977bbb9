// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/game_rules.h"

#include "ui/text_ops.h"

namespace library {

namespace {

// Kept (docs/quirks.md, Catalogue and game files): only questions 10 and 17
// decide the board; a missing question 5 does not make it smaller.
constexpr int kMissingAtSmall = 10;   // question 10 missing: a 3 x 3 board
constexpr int kMissingAtMiddle = 17;  // question 17 missing: a 4 x 4 board
constexpr std::int16_t kSmallBoard = 3, kMiddleBoard = 4, kLargeBoard = 5;
constexpr std::int16_t kLastFillColour = 3;

bool contains(const pc::Text& text, const pc::Text& part) {
  for (int i = 0; i + part.length() <= text.length(); ++i) {
    int j = 0;
    while (j < part.length() && text[i + j] == part[j]) ++j;
    if (j == part.length()) return true;
  }
  return false;
}

// One colour digit (0-based index); fallback when there is no character
// there or it is not a number.
std::int16_t colour_digit(const pc::Text& answer, int index, std::int16_t fallback) {
  if (index >= answer.length()) return fallback;
  pc::Text digit;
  digit.push_back(answer[index]);
  std::int16_t value = 0;
  return ui::text_to_int(digit, value) ? value : fallback;
}

}  // namespace

bool question_missing(const pc::Text& question) {
  return question.empty() || (question.length() == 1 && question[0] == ' ');
}

std::int16_t board_size_for(std::span<const pc::Text, kPairs> questions) {
  if (question_missing(questions[kMissingAtSmall - 1])) return kSmallBoard;
  if (question_missing(questions[kMissingAtMiddle - 1])) return kMiddleBoard;
  return kLargeBoard;
}

// Kept (docs/quirks.md, Catalogue and game files): ".SLG" in capitals only.
bool is_slide_answer(const pc::Text& first_answer) {
  return contains(first_answer, pc::Text(".SLG"));
}

pc::Text slide_file_name(const pc::Text& first_answer) {
  pc::Text name = ui::trim_char(first_answer, ' ');
  return pc::cut(ui::upper_text(name), kAnswerCapacity);
}

SlideColours slide_colours(const pc::Text& last_answer) {
  return {colour_digit(last_answer, 0, kDefaultCursorColour),
          colour_digit(last_answer, 1, kDefaultLineColour)};
}

std::int16_t fill_colour_beside(std::int16_t cursor, std::int16_t fill) {
  if (cursor != fill) return fill;
  return fill == kLastFillColour ? kDefaultFillColour : static_cast<std::int16_t>(fill + 1);
}

std::vector<VowelRecord> vowel_records(const pc::Text& list) {
  std::vector<VowelRecord> records;
  for (int i = 1; i <= list.length(); ++i) {
    int pair = vowel_list_pair(list[i - 1]);
    if (pair < 1 || pair > kPairs) pair = 0;
    records.push_back({static_cast<std::uint32_t>(kPairs + i), pair});
  }
  return records;
}

ActiveList active_list(std::span<const std::uint8_t, kIndexRecordBytes> index) {
  ActiveList list;
  for (int place = 1; place <= kListPlaces; ++place) {
    int game = 0;
    for (int n = 1; n <= kGameNumbers; ++n) {
      if (index_position(index, n) == place) {
        game = n;
        break;
      }
    }
    if (game == 0 || index_in_use(index, game) == 0) continue;
    list.game_at[static_cast<std::size_t>(place - 1)] = game;
    ++list.listed;
  }
  for (int n = 1; n <= kGameNumbers; ++n)
    if (index_in_use(index, n) != 0) ++list.in_use;
  return list;
}

}  // namespace library
