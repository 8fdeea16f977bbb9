// SPDX-License-Identifier: GPL-3.0-or-later
// Games whose files hold anything at all: questions, answers and vowel codes
// of any bytes and stored lengths, colour digits of any value, slides and
// help pictures of any content, played with any keys. The play must stay
// inside its buffers (the sanitizer build catches a stray read or write) and
// end the way a game ends; colours the palette does not have draw nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "gfx/graphics.h"
#include "pc/console.h"
#include "play/board.h"
#include "play/end_screens.h"
#include "play/turn.h"
#include "play/vowels.h"
#include "support/in_process.h"
#include "support/play_board.h"
#include "support/play_in_process.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that matter to the play: control characters, blanks, vowel codes of
// both ranges and the gaps between them, Hebrew letters with the final kaf,
// digits, and anything else.
std::uint8_t hostile_byte(std::mt19937& rng) {
  static const std::uint8_t kSpecial[] = {0,   7,   8,   9,    10,   13,   27,   32,  '0', '1',
                                          '7', '9', ':', ';',  '<',  '=',  '>',  'a', 'b', 'i',
                                          'n', 'o', 'p', 0x80, 0x8A, 0x9A, 0x9B, 0xFF};
  if (rng() % 2 == 0) return kSpecial[rng() % sizeof kSpecial];
  return static_cast<std::uint8_t>(rng());
}

// A 54-byte game record: length bytes of any value, fields of any bytes.
void put_record(Bytes& file, std::mt19937& rng, const std::string& answer = "") {
  file.push_back(static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : rng() % 41));
  for (int i = 0; i < 40; ++i) file.push_back(hostile_byte(rng));
  if (answer.empty()) {
    file.push_back(static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : rng() % 13));
    for (int i = 0; i < 12; ++i) file.push_back(hostile_byte(rng));
  } else {
    file.push_back(static_cast<std::uint8_t>(answer.size()));
    for (int i = 0; i < 12; ++i)
      file.push_back(i < static_cast<int>(answer.size()) ? static_cast<std::uint8_t>(answer[i])
                                                         : 0);
  }
}

Bytes game_file(std::mt19937& rng, bool slide) {
  Bytes file;
  std::string colours;
  colours += static_cast<char>(rng() % 2 ? '0' + rng() % 10 : hostile_byte(rng));
  colours += static_cast<char>(rng() % 2 ? '0' + rng() % 10 : hostile_byte(rng));
  for (int n = 1; n <= 25; ++n) {
    std::string answer;
    if (slide && n == 1) answer = " pic.SLG";
    if (slide && n == 25) answer = colours;
    // A few questions filled with blanks, so that bigger boards come up too.
    put_record(file, rng, answer);
  }
  // The vowel-code list names pairs in and out of 1..25, then one record each.
  const int listed = static_cast<int>(rng() % 30);
  file.push_back(static_cast<std::uint8_t>(listed));
  for (int i = 0; i < 40; ++i)
    file.push_back(static_cast<std::uint8_t>(i < listed ? 'H' + rng() % 27 : 0));
  file.push_back(0);
  for (int i = 0; i < 12; ++i) file.push_back(0);
  for (int i = 0; i < listed; ++i) put_record(file, rng);
  return file;
}

// A screen-image file of any mode, colours and run-length code, ended or not.
Bytes picture_file(std::mt19937& rng) {
  static const std::uint16_t kModes[] = {4, 4, 4, 3, 2, 7, 1, 6, 0xFFFF};
  Bytes file;
  auto word = [&](std::uint16_t w) {
    file.push_back(static_cast<std::uint8_t>(w & 0xFF));
    file.push_back(static_cast<std::uint8_t>(w >> 8));
  };
  word(kModes[rng() % (sizeof kModes / sizeof kModes[0])]);
  for (int i = 0; i < 4; ++i) word(static_cast<std::uint16_t>(rng()));
  const int items = static_cast<int>(rng() % 200);
  for (int i = 0; i < items; ++i) {
    const int kind = static_cast<int>(rng() % 3);
    if (kind == 0) {  // a run, sometimes far too long
      word(static_cast<std::uint16_t>(rng() % 4 == 0 ? 0x7FFF : 1 + rng() % 300));
      word(static_cast<std::uint16_t>(rng()));
    } else if (kind == 1) {  // a copy, sometimes longer than the file
      const int n = static_cast<int>(1 + rng() % 40);
      word(static_cast<std::uint16_t>(rng() % 8 == 0 ? 0x8000 : -n));
      for (int j = 0; j < n; ++j) word(static_cast<std::uint16_t>(rng()));
    } else {
      word(static_cast<std::uint16_t>(rng()));
    }
  }
  if (rng() % 2) word(0);
  if (rng() % 5 == 0) file.resize(rng() % 12);  // too short for its header
  return file;
}

void write_bytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string key_script(std::mt19937& rng) {
  static const char* kTokens[] = {"Up",   "Down",    "Left",     "Right",   "Home",  "End",
                                  "PgUp", "PgDn",    "Enter",    "Enter",   "Enter", "Enter",
                                  "5",    "F1",      "Esc",      "n",       "k",     "Left",
                                  "Esc",  "wait=7",  "wait=200", "x",       "H",     "Q",
                                  "Tab",  "scan=13", "scan=54",  "char=255"};
  std::string keys;
  const int count = static_cast<int>(20 + rng() % 60);
  for (int i = 0; i < count; ++i) {
    keys += kTokens[rng() % (sizeof kTokens / sizeof kTokens[0])];
    keys += ' ';
  }
  return keys;
}

TEST(HostileInput, GamesOfAnyBytesPlayToTheirEnd) {
  for (unsigned seed = 1; seed <= 36; ++seed) {
    std::mt19937 rng(seed);
    const bool slide = seed % 3 == 0;
    vt::FixtureGame g = vt::board::numbered_game(0);
    g.write_file = false;
    const auto dir = vt::board::game_dir("hostile" + std::to_string(seed), g);
    write_bytes(dir / "ZUdud1.dat", game_file(rng, slide));
    if (slide && seed % 2 == 0) write_bytes(dir / "PIC.SLG", picture_file(rng));
    if (seed % 4 != 1) write_bytes(dir / "Vorur.slb", picture_file(rng));
    const int time_choice = static_cast<int>(1 + rng() % 6);
    const int size_choice = static_cast<int>(1 + rng() % 3);
    const std::string keys = key_script(rng);
    const vt::Run r =
        vt::run_vorur(vt::board::direct(dir, time_choice, seed % 2 == 0, size_choice), keys);
    // 0: the game ended (or the slide was missing) and direct mode with it;
    // 3: the keys ran out first. Anything else is a crash or a sanitizer report.
    EXPECT_TRUE(r.status == 0 || r.status == 3)
        << "seed " << seed << ": status " << r.status << "\n"
        << r.err.substr(0, 3000);
    if (r.status == 3) {
      EXPECT_TRUE(r.dump.is_object()) << "seed " << seed;
    }
  }
}

// Video memory bytes that hold no pixel: the last 192 bytes of each bank.
bool slack_is_clear(const pc::Machine& m) {
  for (std::size_t bank : {std::size_t{0}, std::size_t{0x2000}})
    for (std::size_t i = bank + 8000; i < bank + 8192; ++i)
      if (m.video[i] != 0) return false;
  return true;
}

TEST(HostileInput, VowelCodesOfEveryByteStayOnTheScreen) {
  // Every code byte, as long a text as there can be, from the corners of the
  // screen, on one line and on two.
  pc::Text codes, letters;
  for (int i = 0; i < 255; ++i) {
    codes.push_back(static_cast<std::uint8_t>((i * 7 + 1) & 0xFF));
    letters.push_back(i % 2 ? 0x8A : static_cast<std::uint8_t>(i));
  }
  for (int width : {12, 40})
    for (auto [c, r] : {std::pair{1, 1}, std::pair{40, 25}, std::pair{40, 1}, std::pair{1, 25},
                        std::pair{-5, 30}, std::pair{300, -3}}) {
      const int column = c, row = r;  // a lambda takes variables, not bindings (clang 14)
      vt::InProcess pc;
      ASSERT_EQ(pc.run([&] {
        gfx::enter_graphics_mode();
        play::draw_vowel_marks(column, row, codes, width, letters);
      }),
                -1);
      EXPECT_TRUE(slack_is_clear(pc.machine())) << column << "," << row << " width " << width;
    }
}

TEST(HostileInput, LongTextsOnTheBoardAndTheQuestionLine) {
  // Texts longer than their fields, as a program bug could hand over: the
  // board writes six characters a line, the question line what it is given.
  vt::InProcess pc;
  vt::play_setup::text_game(5, {});
  library::GameContent& game = library::game_content();
  game.has_vowel_codes = true;
  for (int q = 0; q < 25; ++q) {
    pc::Text long_text;
    for (int i = 0; i < 255; ++i)
      long_text.push_back(static_cast<std::uint8_t>(q % 2 ? 0x80 + i % 27 : 'a' + i % 26));
    game.questions[static_cast<std::size_t>(q)] = long_text;
    game.answers[static_cast<std::size_t>(q)] = long_text;
    game.question_vowels[static_cast<std::size_t>(q)] = pc::Text(std::string(255, '1'));
    game.answer_vowels[static_cast<std::size_t>(q)] = pc::Text(std::string(255, 'i'));
  }
  ASSERT_EQ(pc.run([] {
    play::reset_board();
    play::draw_text_board();
    for (int q = 1; q <= 25; ++q) play::show_question(q);
  }),
            -1);
  EXPECT_TRUE(slack_is_clear(pc.machine()));
  EXPECT_EQ(pc.machine().video_mode, 4);
}

TEST(HostileInput, ColoursThePaletteLacksDrawNothing) {
  // Colour digits 4..9 from a game file, and values no file can give: the
  // outlines, the cursor, covering, flashing and the line flash leave the
  // screen as it was; nothing is read or written outside the tables.
  for (int colour : {4, 5, 9, -1, 255, 32767}) {
    vt::InProcess pc;
    vt::play_setup::text_game(5, vt::play_setup::numbered_pairs(25), 1, true);
    shell::ProgramState& ps = shell::program_state();
    ps.line_colour = static_cast<std::int16_t>(colour);
    ps.cursor_colour = static_cast<std::int16_t>(colour);
    ps.fill_colour = static_cast<std::int16_t>(colour);
    library::game_content().answers.fill(pc::Text(""));
    ASSERT_EQ(pc.run([] {
      play::reset_board();
      play::draw_text_board();
      play::draw_cursor(288, 162, shell::program_state().cursor_colour);
      play::cover_square(32, 18);
      play::flash_square(256, 144);
      play::restore_square(288, 162);
      play::redraw_right_edge();
      play::flash_complete_line(12);
    }),
              -1);
    // Only the flash frames (colours 3, 2, 1) and the line flash (colours
    // 1..3 before the fill) reach the screen.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const int p = pc.pixel(x, y);
        if (p == 0) continue;
        const bool in_flash = x >= 257 && x <= 319 && y >= 145 && y <= 179;
        const bool on_line = x % 64 != 0 && y % 36 != 0 && ((x / 64) + (y / 36) == 4);
        EXPECT_TRUE(in_flash || on_line) << "colour " << colour << ": pixel " << x << "," << y;
        if (!in_flash && !on_line) return;
      }
    EXPECT_TRUE(slack_is_clear(pc.machine()));
  }
}

}  // namespace
