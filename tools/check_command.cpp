// vorur-make check: everything that would go wrong when a library is played.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "commands.h"
#include "files.h"
#include "hebrew_text.h"
#include "library/game_format.h"
#include "library/game_rules.h"
#include "stored_library.h"

namespace tools {

namespace {

// Collects the faults of a library folder as text lines and prints them together at the end.
// run_check reads the catalogue, then hands the listed game numbers to check_game, which passes a
// game's slide on to check_picture. One Faults object goes through these calls by reference, so
// the lines come out in the order they were found. A function returns early when the steps after
// it would need data that is absent or too short. Records in the messages count from 0, questions,
// answers and pairs from 1.
struct Faults {
  std::vector<std::string> lines;
  void add(const std::string& file, const std::string& m) { lines.push_back(file + ": " + m); }
  void add(const std::string& file, std::size_t record, const std::string& m) {
    lines.push_back(file + ": record " + std::to_string(record) + ": " + m);
  }
};

// Stored length byte of the question (0) or answer (41) field of a record.
int stored_length(const std::vector<std::uint8_t>& bytes, std::size_t record, std::size_t at) {
  // There is no range check here, so the caller must know that the record lies inside the file.
  // The raw byte is read so that a length over the field's capacity can be reported as it stands.
  return bytes[record * library::kGameRecordBytes + at];
}

bool marks_past_text(const pc::Text& text, const pc::Text& codes) {
  // Codes beyond the text count just when they draw a mark. With a text of 5 characters and 7
  // codes, codes 5 and 6 are looked at, and blank ones there are no fault.
  for (int i = text.length(); i < codes.length(); ++i)
    if (code_draws_mark(codes[i])) return true;
  return false;
}

void check_picture(const std::filesystem::path& dir, const std::string& name, bool slide,
                   const std::string& used_by, Faults& f) {
  auto path = find_no_case(dir, name);
  if (!path) {
    // Only a slide has to exist; the other pictures are optional, so their absence is passed over
    // and used_by can be empty for them.
    if (slide) f.add(used_by, "the slide " + name + " does not exist");
    return;
  }
  auto bytes = read_file(*path);
  gfx::ScreenImageHeader h;
  std::vector<std::uint8_t> video;
  const std::string file = path->filename().string();
  // The order matters: bytes is tested before its size is read, and the size before the decoder
  // gets the data.
  if (!bytes || !library::screen_image_size_fits(bytes->size()) ||
      !gfx::decode_screen_image(*bytes, h, video)) {
    f.add(file, "not a screen-image file the player can read");
    return;
  }
  if (slide && h.video_mode != 4)
    f.add(file, "the slide of " + used_by + " is a picture of video mode " +
                    std::to_string(h.video_mode) + ", not mode 4");
}

void check_game(const std::filesystem::path& dir, int n, Faults& f) {
  const std::string fname(library::game_file_name(n).bytes());
  auto path = find_no_case(dir, fname);
  auto bytes = path ? read_file(*path) : std::nullopt;
  if (!bytes) {
    f.add(fname, "game " + std::to_string(n) + " is listed but its file does not exist");
    return;
  }
  const StoredGame g = decode_stored_game(*bytes);
  // The checks below index 25 questions and answers and their raw records, so a shorter file ends
  // here with this one fault.
  if (g.records < 25) {
    f.add(fname, "holds " + std::to_string(g.records) + " records (" +
                     std::to_string(bytes->size()) + " bytes); a game file needs 25");
    return;
  }
  for (std::size_t r = 0; r < g.records && r < 25; ++r) {
    if (stored_length(*bytes, r, 0) > library::kQuestionCapacity)
      f.add(fname, r,
            "question length " + std::to_string(stored_length(*bytes, r, 0)) + " over 40");
    if (stored_length(*bytes, r, 41) > library::kAnswerCapacity)
      f.add(fname, r, "answer length " + std::to_string(stored_length(*bytes, r, 41)) + " over 12");
  }
  const int board = library::board_size_for(g.questions);
  // Just the pairs that the board uses must be filled: a 4 x 4 board needs questions 1 to 16, and
  // 17 to 25 may be empty.
  for (int q = 1; q <= board * board; ++q) {
    const auto k = static_cast<std::size_t>(q - 1);
    if (library::question_missing(g.questions[k]))
      f.add(fname, k,
            "question " + std::to_string(q) + " is empty, but the " + std::to_string(board) +
                " x " + std::to_string(board) + " board needs it");
    // A game with a slide shows picture tiles on its squares, so its answer texts may be empty.
    if (!g.has_slide && g.answers[k].empty())
      f.add(fname, k,
            "answer " + std::to_string(q) + " is empty, but the " + std::to_string(board) + " x " +
                std::to_string(board) + " board shows it");
  }
  if (g.has_slide) {
    const pc::Text& a25 = g.answers[24];
    // The length test comes first, so a short answer 25 fails without being indexed past its end.
    // "13" passes, while "1" and "14" fail on the second digit.
    auto digit_ok = [&](int i) { return a25.length() > i && a25[i] >= '0' && a25[i] <= '3'; };
    if (!digit_ok(0) || !digit_ok(1))
      f.add(fname, 24,
            "the colour digits \"" + std::string(a25.bytes()) +
                "\" are not two digits 0 to 3 (cursor colour, line colour)");
    check_picture(dir, g.slide_name, true, fname, f);
  }
  // Record 25, the first after the pairs, holds the list in its question field. Each of its
  // characters names the pair whose vowel codes stand in the matching record after it.
  if (g.records > 25) {
    const int list_length = stored_length(*bytes, 25, 0);
    if (list_length > library::kQuestionCapacity)
      f.add(fname, 25, "vowel-code list length " + std::to_string(list_length) + " over 40");
    const pc::Text list =
        library::decode_game_record(
            std::span<const std::uint8_t, library::kGameRecordBytes>(
                bytes->data() + 25 * library::kGameRecordBytes, library::kGameRecordBytes))
            .question;
    // A list of n characters takes records 26 to 25 + n, so the file needs 26 + n records. With n
    // = 3 and 28 records, 28 >= 28 reports the fault, and 28 - 26 = 2 code records are there.
    if (25 + static_cast<std::size_t>(list.length()) >= g.records)
      f.add(fname, 25,
            "the vowel-code list names " + std::to_string(list.length()) +
                " records, but the file holds only " + std::to_string(g.records - 26));
    for (int i = 1; i <= list.length(); ++i) {
      const int k = library::vowel_list_pair(list[i - 1]);
      if (k < 1 || k > 25)
        f.add(fname, 25,
              "vowel-code list character " + std::to_string(i) + " names pair " +
                  std::to_string(k) + ", outside 1 to 25");
      const std::size_t r = 25 + static_cast<std::size_t>(i);
      // The shortage was reported above once for the whole list; skipping here keeps stored_length
      // inside the file.
      if (r >= g.records) continue;
      if (stored_length(*bytes, r, 0) > library::kQuestionCapacity)
        f.add(fname, r,
              "vowel-code length " + std::to_string(stored_length(*bytes, r, 0)) + " over 40");
      if (stored_length(*bytes, r, 41) > library::kAnswerCapacity)
        f.add(fname, r,
              "vowel-code length " + std::to_string(stored_length(*bytes, r, 41)) + " over 12");
    }
    for (std::size_t k = 0; k < 25; ++k) {
      if (marks_past_text(g.questions[k], g.question_vowels[k]))
        f.add(fname, k,
              "vowel codes of question " + std::to_string(k + 1) + " are longer than its text");
      if (!g.has_slide && marks_past_text(g.answers[k], g.answer_vowels[k]))
        f.add(fname, k,
              "vowel codes of answer " + std::to_string(k + 1) + " are longer than its text");
    }
  }
}

}  // namespace

int run_check(const std::filesystem::path& dir) {
  Faults f;
  const StoredCatalogue cat = read_stored_catalogue(dir);
  if (!cat.names) f.add(library::kNamesFileName, "missing");
  if (!cat.index) {
    f.add(library::kIndexFileName, "missing");
  } else if (cat.index->size() < library::kIndexRecordBytes) {
    f.add(library::kIndexFileName,
          "holds " + std::to_string(cat.index->size()) + " bytes; its record needs 510");
  }
  int listed = 0;
  if (cat.names && cat.index && cat.index->size() >= library::kIndexRecordBytes) {
    for (int k = 1; k <= 20; ++k) {
      // Entries 1 to 20 of listed hold game numbers, and 0 marks an unused place. Unused places
      // may lie between used ones, so the loop goes on past them.
      const int n = cat.listed[static_cast<std::size_t>(k)];
      if (n == 0) continue;
      ++listed;
      const std::size_t record = static_cast<std::size_t>(n - 1);
      if (!cat.entry(n)) {
        f.add(library::kNamesFileName, record,
              "missing: listed game " + std::to_string(n) + " has no names record");
      } else {
        // Within a names record the name's length byte is at 0 and its 35 characters follow, which
        // puts the description's length byte at 36. The entry test above must come first, as it
        // shows that the record exists.
        const std::size_t at = record * library::kNamesRecordBytes;
        if ((*cat.names)[at] > library::kNameCapacity)
          f.add(library::kNamesFileName, record,
                "name length " + std::to_string((*cat.names)[at]) + " over 35");
        if ((*cat.names)[at + 36] > library::kNameCapacity)
          f.add(library::kNamesFileName, record,
                "description length " + std::to_string((*cat.names)[at + 36]) + " over 35");
      }
      check_game(dir, n, f);
    }
    if (listed == 0)
      f.add(library::kIndexFileName, "no game is listed; the player will not open this folder");
  }
  check_picture(dir, "Vorur.slg", false, "", f);
  check_picture(dir, "Vorur.slb", false, "", f);
  // Fault lines go to standard output and the count to standard error, so the list can be
  // redirected by itself.
  for (const auto& l : f.lines) std::printf("%s\n", l.c_str());
  if (!f.lines.empty()) {
    std::fprintf(stderr, "%zu fault(s) found in %s\n", f.lines.size(), dir.c_str());
    return kStatusInputFaults;
  }
  std::printf("%s: %d listed games, no faults\n", dir.c_str(), listed);
  return kStatusDone;
}

}  // namespace tools
