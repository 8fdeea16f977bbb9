// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_library.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hebrew_text.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "messages.h"
#include "stored_library.h"

namespace tools {

namespace {

// Each fault names what a teacher wrote (question 19, the name of game 3),
// counted from 1.
struct Faults : LibraryFaults {
  // The file's name goes in front of each message, as these lists gather findings from the whole
  // folder.
  void add(const std::string& file, const std::string& m) { lines.push_back(file + ": " + m); }
  void warn(const std::string& file, const std::string& m) { warnings.push_back(file + ": " + m); }
  // A file of the disk, whole; a file that is there but cannot be read is
  // noted among read_errors.
  std::optional<std::vector<std::uint8_t>> read(const FileSystem& files,
                                                const std::filesystem::path& path) {
    // The reason for a failure is kept here, so a caller needs to test only for an empty result.
    std::string error;
    auto bytes = files.read(path, error);
    if (!bytes) read_errors.push_back(error);
    return bytes;
  }
};

// Characters in the first line of an answer on the board; the rest goes below it.
constexpr int kLineCells = 6;

// Punctuation counts too: a space and code 0 are the two blanks.
bool letter_or_digit(std::uint8_t c) {
  return c != ' ' && c != 0;
}

// An answer the board breaks inside a word: both characters beside the
// break after the sixth are not blanks.
void check_answer_break(const std::string& file, std::size_t k, const pc::Text& answer, Faults& f) {
  // Up to six characters fit on the first line. Returning here also makes the index kLineCells
  // valid below.
  if (answer.length() <= kLineCells) return;
  if (!letter_or_digit(answer[kLineCells - 1]) || !letter_or_digit(answer[kLineCells])) return;
  pc::Text first, second;
  // Indexes 0 to 5 go above and the rest below: an answer of 8 characters splits into 6 and 2.
  for (int i = 0; i < answer.length(); ++i) (i < kLineCells ? first : second).push_back(answer[i]);
  f.warn(file,
         fill(tr("answer {1} \"{2}\" breaks inside a word on the board: \"{3}\" above \"{4}\""),
              {std::to_string(k + 1), logical_text(answer), logical_text(first),
               logical_text(second)}));
}

// Stored length byte of the question (0) or answer (41) field of a record.
int stored_length(const std::vector<std::uint8_t>& bytes, std::size_t record, std::size_t at) {
  // Reads the raw byte, so a length beyond the field's capacity is seen as it was stored. The
  // index is not tested: the caller must make sure that the file holds the record.
  return bytes[record * library::kGameRecordBytes + at];
}

// Codes beyond the end of the text matter only if they draw a mark. With a text of 5 and 7 codes,
// positions 5 and 6 are looked at, and codes there that draw nothing are accepted.
bool marks_past_text(const pc::Text& text, const pc::Text& codes) {
  for (int i = text.length(); i < codes.length(); ++i)
    if (code_draws_mark(codes[i])) return true;
  return false;
}

// Serves both the slide of a game and the library's own pictures. With slide set, a missing file
// is a fault of used_by and the mode must be 4; otherwise the file may be absent and its mode is
// not tested here.
void check_picture(const FileSystem& files, const std::filesystem::path& dir,
                   const std::string& name, bool slide, const std::string& used_by, Faults& f) {
  auto path = find_no_case(files, dir, name);
  if (!path) {
    if (slide) f.add(used_by, fill(tr("the slide {1} does not exist"), {name}));
    return;
  }
  auto bytes = f.read(files, *path);
  gfx::ScreenImageHeader h;
  std::vector<std::uint8_t> video;
  const std::string file = path->filename().string();
  // The order matters: bytes must be known to exist before its size is taken, and the size is
  // tested before decoding. Decoding fills h, which the mode test below reads.
  if (!bytes || !library::screen_image_size_fits(bytes->size()) ||
      !gfx::decode_screen_image(*bytes, h, video)) {
    f.add(file, tr("not a screen-image file the player can read"));
    return;
  }
  if (slide && h.video_mode != 4)
    f.add(file, fill(tr("the slide of {1} is a picture of video mode {2}, not mode 4"),
                     {used_by, std::to_string(h.video_mode)}));
}

// Checks run from the file as a whole to its details: the record count, stored lengths, the pairs
// the board needs, the slide, then the vowel codes. The first two failures, no bytes and too few
// records, end the check because later steps index into the data.
void check_game(const FileSystem& files, const std::filesystem::path& dir, int n, Faults& f) {
  const std::string fname(library::game_file_name(n).bytes());
  auto path = find_no_case(files, dir, fname);
  auto bytes = path ? f.read(files, *path) : std::nullopt;
  if (!bytes) {
    f.add(fname, fill(tr("game {1} is listed but its file does not exist"), {std::to_string(n)}));
    return;
  }
  const StoredGame g = decode_stored_game(*bytes);
  // The loops below read the length bytes of records 0 to 24, so a shorter file must stop here.
  if (g.records < 25) {
    f.add(fname, fill(tr("holds {1} records ({2} bytes); a game file needs 25"),
                      {std::to_string(g.records), std::to_string(bytes->size())}));
    return;
  }
  // Lengths come from the raw bytes and not from the decoded texts in g. All 25 records are
  // tested, whatever the board size.
  for (std::size_t r = 0; r < g.records && r < 25; ++r) {
    if (stored_length(*bytes, r, 0) > library::kQuestionCapacity)
      f.add(fname, fill(tr("question {1} is {2} characters long; it holds at most 40"),
                        {std::to_string(r + 1), std::to_string(stored_length(*bytes, r, 0))}));
    if (stored_length(*bytes, r, 41) > library::kAnswerCapacity)
      f.add(fname, fill(tr("answer {1} is {2} characters long; it holds at most 12"),
                        {std::to_string(r + 1), std::to_string(stored_length(*bytes, r, 41))}));
  }
  // Only the pairs on the board must be filled: with a board of 4, questions 1 to 16 are needed
  // and 17 to 25 may be empty.
  const int board = library::board_size_for(g.questions);
  for (int q = 1; q <= board * board; ++q) {
    const auto k = static_cast<std::size_t>(q - 1);
    if (library::question_missing(g.questions[k]))
      f.add(fname, fill(tr("question {1} is empty, but the {2} x {2} board needs it"),
                        {std::to_string(q), std::to_string(board)}));
    // A game with a slide is excused from the answer checks, as its board does not show the
    // answers.
    if (!g.has_slide && g.answers[k].empty())
      f.add(fname, fill(tr("answer {1} is empty, but the {2} x {2} board shows it"),
                        {std::to_string(q), std::to_string(board)}));
    if (!g.has_slide) check_answer_break(fname, k, g.answers[k], f);
  }
  if (g.has_slide) {
    const pc::Text& a25 = g.answers[24];
    // The length is tested before the character, so a short answer fails instead of being read
    // past its end. "13" passes; "1" fails at the second digit and "41" at the first.
    auto digit_ok = [&](int i) { return a25.length() > i && a25[i] >= '0' && a25[i] <= '3'; };
    if (!digit_ok(0) || !digit_ok(1))
      f.add(fname, fill(tr("answer 25: the colour digits \"{1}\" are not two digits 0 to 3 (cursor "
                           "colour, line colour)"),
                        {std::string(a25.bytes())}));
    check_picture(files, dir, g.slide_name, true, fname, f);
  }
  // Vowel codes are optional: a file of exactly 25 records has none. Index 25, the 26th record,
  // holds the list in its question field, and the records after it hold the codes, one for each
  // list character.
  if (g.records > 25) {
    const int list_length = stored_length(*bytes, 25, 0);
    if (list_length > library::kQuestionCapacity)
      f.add(fname, fill(tr("the vowel-code list (record 26) is {1} long; it holds at most 40"),
                        {std::to_string(list_length)}));
    const pc::Text list =
        library::decode_game_record(
            std::span<const std::uint8_t, library::kGameRecordBytes>(
                bytes->data() + 25 * library::kGameRecordBytes, library::kGameRecordBytes))
            .question;
    // A list of length L uses indexes 26 to 25 + L. With 28 records there is room for 2: a length
    // of 2 gives 27 and passes, while 3 gives 28 and is a fault.
    if (25 + static_cast<std::size_t>(list.length()) >= g.records)
      f.add(fname,
            fill(tr("the vowel-code list (record 26) names {1} records, but the file holds only "
                    "{2}"),
                 {std::to_string(list.length()), std::to_string(g.records - 26)}));
    // Counting from 1 ties the list to the records: character i, at list[i - 1], describes the
    // record at index 25 + i, so the first one belongs to index 26.
    for (int i = 1; i <= list.length(); ++i) {
      const int k = library::vowel_list_pair(list[i - 1]);
      if (k < 1 || k > 25)
        f.add(fname, fill(tr("vowel-code list character {1} names pair {2}, outside 1 to 25"),
                          {std::to_string(i), std::to_string(k)}));
      const std::size_t r = 25 + static_cast<std::size_t>(i);
      // The list was already reported as too long above; skipping here keeps stored_length from
      // reading past the end of the file.
      if (r >= g.records) continue;
      // The record's question and answer fields hold the codes of that pair.
      auto codes_of = [&](const char* question_or_answer) {
        // A pair number outside 1 to 25 would mislead in a message, so the record is named
        // instead, counted from 1. The texts arrive marked by tr_later and are translated here.
        return k >= 1 && k <= 25
                   ? fill(tr(question_or_answer), {std::to_string(k)})
                   : fill(tr("the vowel codes of record {1}"), {std::to_string(r + 1)});
      };
      if (stored_length(*bytes, r, 0) > library::kQuestionCapacity)
        f.add(fname, fill(tr("{1} are {2} long; they hold at most 40"),
                          {codes_of(tr_later("the vowel codes of question {1}")),
                           std::to_string(stored_length(*bytes, r, 0))}));
      if (stored_length(*bytes, r, 41) > library::kAnswerCapacity)
        f.add(fname, fill(tr("{1} are {2} long; they hold at most 12"),
                          {codes_of(tr_later("the vowel codes of answer {1}")),
                           std::to_string(stored_length(*bytes, r, 41))}));
    }
    // This compares the decoded texts with their codes for all 25 pairs, including those outside
    // the board.
    for (std::size_t k = 0; k < 25; ++k) {
      if (marks_past_text(g.questions[k], g.question_vowels[k]))
        f.add(fname, fill(tr("vowel codes of question {1} are longer than its text"),
                          {std::to_string(k + 1)}));
      if (!g.has_slide && marks_past_text(g.answers[k], g.answer_vowels[k]))
        f.add(fname, fill(tr("vowel codes of answer {1} are longer than its text"),
                          {std::to_string(k + 1)}));
    }
  }
}

}  // namespace

// Checks the names file and the index first, then each listed game, and last the two pictures of
// the library. Findings are collected, so one bad file does not hide faults in the others.
LibraryFaults check_library(const FileSystem& files, const std::filesystem::path& dir) {
  Faults f;
  const StoredCatalogue cat = read_stored_catalogue(files, dir);
  // This assignment replaces the whole list, so it must come before any call of f.read, whose
  // errors it would otherwise discard.
  f.read_errors = cat.read_errors;
  if (!cat.names) f.add(library::kNamesFileName, tr("missing"));
  if (!cat.index) {
    f.add(library::kIndexFileName, tr("missing"));
  } else if (cat.index->size() < library::kIndexRecordBytes) {
    f.add(library::kIndexFileName,
          fill(tr("holds {1} bytes; its record needs 510"), {std::to_string(cat.index->size())}));
  }
  // A reference into the result: counting here fills the field that is returned.
  int& listed = f.listed;
  // Without both files, and a whole index record, the game list cannot be followed. The games are
  // then left unchecked and listed stays 0.
  if (cat.names && cat.index && cat.index->size() >= library::kIndexRecordBytes) {
    // Places are counted from 1 to 20, and a place holding 0 is empty and skipped. An entry is a
    // game number, which also counts from 1, so game 3 has its name in record 2.
    for (int k = 1; k <= 20; ++k) {
      const int n = cat.listed[static_cast<std::size_t>(k)];
      if (n == 0) continue;
      ++listed;
      const std::size_t record = static_cast<std::size_t>(n - 1);
      if (!cat.entry(n)) {
        f.add(library::kNamesFileName,
              fill(tr("listed game {1} has no name: the file is too short"), {std::to_string(n)}));
      } else {
        // The bytes may be indexed directly because entry(n) has found the record. The name's
        // length byte comes first and its 35 characters follow, which puts the description's
        // length byte at offset 36.
        const std::size_t at = record * library::kNamesRecordBytes;
        if ((*cat.names)[at] > library::kNameCapacity)
          f.add(library::kNamesFileName,
                fill(tr("the name of game {1} is {2} characters long; it holds at most 35"),
                     {std::to_string(n), std::to_string((*cat.names)[at])}));
        if ((*cat.names)[at + 36] > library::kNameCapacity)
          f.add(library::kNamesFileName,
                fill(tr("the description of game {1} is {2} characters long; it holds at most 35"),
                     {std::to_string(n), std::to_string((*cat.names)[at + 36])}));
      }
      // Runs even when the name is missing, so faults of the game file are reported as well.
      check_game(files, dir, n, f);
    }
    if (listed == 0)
      f.add(library::kIndexFileName, tr("no game is listed; the player will not open this folder"));
  }
  check_picture(files, dir, library::kTitleFileName, false, "", f);
  check_picture(files, dir, library::kSplashFileName, false, "", f);
  // Returning the base type drops nothing, as Faults adds functions but no data.
  return f;
}

}  // namespace tools
