#include "library/game_content.h"

#include "gfx/graphics.h"
#include "library/game_format.h"
#include "library/game_open.h"
#include "pc/dos.h"
#include "shell/program_state.h"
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

// An empty question, or one made of a single blank, counts as missing.
bool missing(const pc::Text& question) {
  return question.empty() || (question.length() == 1 && question[0] == ' ');
}

bool contains(const pc::Text& text, const char* part) {
  pc::Text p(part);
  for (int i = 0; i + p.length() <= text.length(); ++i) {
    int j = 0;
    while (j < p.length() && text[i + j] == p[j]) ++j;
    if (j == p.length()) return true;
  }
  return false;
}

// One colour digit of answer 25 (0-based index); `fallback` when there is no
// character there or it is not a number.
std::int16_t colour_digit(const pc::Text& answer, int index, std::int16_t fallback) {
  if (index >= answer.length()) return fallback;
  pc::Text digit;
  digit.push_back(answer[index]);
  std::int16_t value = 0;
  return ui::text_to_int(digit, value) ? value : fallback;
}

pc::Text slide_file_name(const pc::Text& answer) {
  pc::Text name = ui::trim_char(answer, ' ');
  return pc::cut(ui::upper_text(name), kAnswerCapacity);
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

  // Only questions 10 and 17 decide the board. The board and the colours
  // reach ProgramState only once the whole file has been read.
  std::int16_t board_size = 5;
  if (missing(g.questions[9])) {
    board_size = 3;
  } else if (missing(g.questions[16])) {
    board_size = 4;
  }

  std::int16_t cursor_colour = state.cursor_colour;
  std::int16_t line_colour = state.line_colour;
  std::int16_t fill_colour = state.fill_colour;
  if (contains(g.answers[0], ".SLG")) {
    g.has_slide = true;
    g.slide_name = slide_file_name(g.answers[0]);
    const pc::Text& settings = g.answers[24];
    cursor_colour = colour_digit(settings, 0, 1);
    if (cursor_colour == fill_colour) {
      ++fill_colour;
      if (fill_colour == 4) fill_colour = 2;
    }
    line_colour = colour_digit(settings, 1, 3);
  }

  std::int32_t records = pc::file_size(file);
  if (records < 0) {
    int error = ui::io_check();
    ui::show_file_error(error != 0 ? error : pc::kErrReadPastEnd);
    close_game_file(file);
    return;
  }
  if (records > kPairs) {
    g.has_vowel_codes = true;
    GameRecordFields list;
    if (!read_record(file, kPairs, list)) {
      close_game_file(file);
      return;
    }
    for (int i = 1; i <= list.question.length(); ++i) {
      GameRecordFields codes;
      if (!read_record(file, static_cast<std::uint32_t>(kPairs + i), codes)) {
        close_game_file(file);
        return;
      }
      int pair = vowel_list_pair(list.question[i - 1]);
      if (pair < 1 || pair > kPairs) continue;
      g.question_vowels[static_cast<std::size_t>(pair - 1)] = codes.question;
      g.answer_vowels[static_cast<std::size_t>(pair - 1)] = codes.answer;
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
