// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the stored games that the player and the tool share: how a
// game file's texts decide the board, a slide and its colours, where its vowel
// codes are, which games the index lists, how large a screen image may be.
// Pure functions on the records' texts and bytes, no files and no screen:
// the player reads the files (and shows its errors), the tool too.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/screen_image.h"
#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "pc/text.h"

namespace library {

// --- the board --------------------------------------------------------------

// An empty question, or one made of a single blank, counts as missing.
bool question_missing(const pc::Text& question);
// The board a game's questions give: 3 (3 x 3) when question 10 is missing,
// else 4 when question 17 is, else 5. No other question decides it.
std::int16_t board_size_for(std::span<const pc::Text, kPairs> questions);

// --- slides -----------------------------------------------------------------

// A slide game: its first answer holds ".SLG" (anywhere, as stored).
bool is_slide_answer(const pc::Text& first_answer);
// The slide's file name from the first answer: blanks trimmed, upper case,
// at most 12 characters.
pc::Text slide_file_name(const pc::Text& first_answer);

inline constexpr std::int16_t kDefaultCursorColour = 1;
inline constexpr std::int16_t kDefaultLineColour = 3;
inline constexpr std::int16_t kDefaultFillColour = 2;

// The colours of a slide game, from the digits of its last answer: the first
// character the cursor colour, the second the line colour; a character that
// is not there or not a number gives the default.
struct SlideColours {
  std::int16_t cursor = kDefaultCursorColour;
  std::int16_t line = kDefaultLineColour;
};
SlideColours slide_colours(const pc::Text& last_answer);
// The fill colour moved off a cursor colour that equals it: the next one,
// 3 after 2 and 2 after 3; otherwise fill unchanged.
std::int16_t fill_colour_beside(std::int16_t cursor, std::int16_t fill);

// --- vowel codes ------------------------------------------------------------

// A game file holds vowel codes when it has records past its 25 pairs.
constexpr bool has_vowel_records(std::size_t records) {
  return records > static_cast<std::size_t>(kPairs);
}
// The vowel-code list (the question of record 25, 0-based): its i-th character
// (1-based) says that record 25 + i holds the codes of one pair.
struct VowelRecord {
  std::uint32_t record = 0;  // 0-based record of the file
  int pair = 0;              // 1..25; 0 when the character names no pair
};
std::vector<VowelRecord> vowel_records(const pc::Text& list);

// --- the active list ----------------------------------------------------------

inline constexpr int kListPlaces = 20;
inline constexpr int kGameNumbers = 255;

// The games the index lists, by place: the lowest game number whose position
// byte holds a place takes it, and only when it is in use (else the place
// stays empty).
struct ActiveList {
  std::array<int, kListPlaces> game_at{};  // game number at place 1..20 (index 0..19), 0: none
  int listed = 0;                          // places that hold a game
  int in_use = 0;                          // games marked in use, listed or not
  int dormant() const { return in_use - listed; }
};
ActiveList active_list(std::span<const std::uint8_t, kIndexRecordBytes> index);

// --- screen images ------------------------------------------------------------

// A screen-image file is read whole into one block: at least its header and
// at most kLargestScreenImageBytes.
constexpr bool screen_image_size_fits(std::uint64_t file_bytes) {
  return file_bytes >= gfx::kScreenImageHeaderBytes && file_bytes <= gfx::kLargestScreenImageBytes;
}

}  // namespace library
