// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/game_content.h"

#include "gfx/graphics.h"
#include "library/game_format.h"
#include "library/game_open.h"
#include "library/game_rules.h"
#include "pc/dos.h"
#include "state/program_state.h"
#include "ui/file_errors.h"
#include "ui/text_ops.h"

namespace library {

namespace {

// Reads record `index` of the open game file; false (the error shown) when
// the file does not hold it whole or cannot be read.
bool read_record(pc::File& file, std::uint32_t index, GameRecordFields& fields) {
  GameRecord record{};
  pc::file_seek(file, index);
  pc::file_read(file, record.data(), 1);
  int error = ui::io_check();
  if (error != 0) {
    ui::show_file_error(error);
    return false;
  }
  fields = decode_game_record(record);
  return true;
}

void close_game_file(pc::File& file) {
  pc::file_close(file);
  pc::io_result();  // closing a read-only file: nothing to report
}

}  // namespace

GameContent& game_content() {
  static GameContent content;
  return content;
}

void load_game(bool& ok) {
  GameContent& g = game_content();
  shell::ProgramState& state = shell::program_state();
  pc::File& file = game_file();

  for (int n = 0; n < kPairs; ++n) {
    auto i = static_cast<std::size_t>(n);
    g.questions[i].clear();
    g.answers[i].clear();
    g.question_vowels[i].clear();
    g.answer_vowels[i].clear();
  }
  g.has_vowel_codes = false;
  g.has_slide = false;
  g.slide_name.clear();

  gfx::clear_window();

  // A file that does not hold its 25 pairs, or its vowel-code records, or
  // that cannot be read, cannot be played as stored: the error is reported
  // and the caller goes back (to the list, or to the end in direct mode).
  ok = false;
  for (int n = 0; n < kPairs; ++n) {
    GameRecordFields fields;
    if (!read_record(file, static_cast<std::uint32_t>(n), fields)) {
      close_game_file(file);
      return;
    }
    g.questions[static_cast<std::size_t>(n)] = fields.question;
    g.answers[static_cast<std::size_t>(n)] = fields.answer;
  }

  // The board and the colours reach ProgramState only once the whole file
  // has been read.
  const std::int16_t board_size = board_size_for(g.questions);
  std::int16_t cursor_colour = state.cursor_colour;
  std::int16_t line_colour = state.line_colour;
  std::int16_t fill_colour = state.fill_colour;
  if (is_slide_answer(g.answers[0])) {
    g.has_slide = true;
    g.slide_name = slide_file_name(g.answers[0]);
    const SlideColours colours = slide_colours(g.answers[kPairs - 1]);
    cursor_colour = colours.cursor;
    fill_colour = fill_colour_beside(cursor_colour, fill_colour);
    line_colour = colours.line;
  }

  std::int32_t records = pc::file_size(file);
  if (records < 0) {
    int error = ui::io_check();
    ui::show_file_error(error != 0 ? error : pc::kErrReadPastEnd);
    close_game_file(file);
    return;
  }
  if (has_vowel_records(static_cast<std::size_t>(records))) {
    g.has_vowel_codes = true;
    GameRecordFields list;
    if (!read_record(file, kPairs, list)) {
      close_game_file(file);
      return;
    }
    // Every record the list names is read, also one for no pair: a file too
    // short for its list cannot be played.
    for (const VowelRecord& v : vowel_records(list.question)) {
      GameRecordFields codes;
      if (!read_record(file, v.record, codes)) {
        close_game_file(file);
        return;
      }
      if (v.pair == 0) continue;
      g.question_vowels[static_cast<std::size_t>(v.pair - 1)] = codes.question;
      g.answer_vowels[static_cast<std::size_t>(v.pair - 1)] = codes.answer;
    }
  }

  close_game_file(file);
  state.board_size = board_size;
  state.cursor_colour = cursor_colour;
  state.line_colour = line_colour;
  state.fill_colour = fill_colour;
  ok = true;
}

}  // namespace library
