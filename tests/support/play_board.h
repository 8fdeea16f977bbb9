// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the play tests: a numbered game whose every question names its
// answer, direct-mode options, and the board read back from a screen dump
// (squares' answers, the question line, the cursor, covered squares).
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "gfx/screen_image.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/run_vorur.h"

namespace vt::board {

// Board origin and answer layout (first text column, first text row of each
// board row) by board size.
inline int origin_x(int n) {
  return n == 3 ? 64 : (n == 4 ? 32 : 0);
}
inline int origin_y(int n) {
  return n == 3 ? 36 : (n == 4 ? 18 : 0);
}
inline int left(int n, int k) {
  return origin_x(n) + 64 * ((k - 1) % n);
}
inline int top(int n, int k) {
  return origin_y(n) + 36 * ((k - 1) / n);
}
inline int text_column(int n, int k) {
  const int b = n == 3 ? 10 : (n == 4 ? 6 : 2);
  return b + 8 * ((k - 1) % n);
}
inline int text_row(int n, int k) {
  static const int rows[3][5] = {{6, 11, 15, 0, 0}, {4, 8, 13, 17, 0}, {2, 6, 11, 15, 20}};
  return rows[n - 3][(k - 1) / n];
}

// "<prefix><k>", built without operator+ (g++ 12 warns wrongly of overlapping
// copies for a literal plus a temporary in release builds).
inline std::string numbered(const char* prefix, int k) {
  std::string s(prefix);
  s += std::to_string(k);
  return s;
}

// Pair k: question "q<k>", answer "a<k>" (Latin, so the dump reads them back).
inline FixtureGame numbered_game(int pairs) {
  FixtureGame g;
  g.number = 1;
  g.name = "numbers";
  g.position = 1;
  for (int k = 1; k <= pairs; ++k) g.pairs.emplace_back(numbered("q", k), numbered("a", k));
  return g;
}

inline std::filesystem::path game_dir(const std::string& name, const FixtureGame& game) {
  std::filesystem::path dir = temp_dir(name);
  write_catalogue(dir, {game});
  return dir;
}

// `vorur --dir DIR 1 TIME FLASH SIZE`, with --clock when given.
inline std::vector<std::string> direct(const std::filesystem::path& dir, int time_choice,
                                       bool flash, int size_choice, const std::string& clock = "") {
  std::vector<std::string> o{"--dir", dir.string()};
  if (!clock.empty()) {
    o.push_back("--clock");
    o.push_back(clock);
  }
  o.push_back("1");
  o.push_back(std::to_string(time_choice));
  o.push_back(flash ? "y" : "n");
  o.push_back(std::to_string(size_choice));
  return o;
}

// The cells of a dump's text row 1..25, one UTF-8 character each.
inline std::vector<std::string> cells(const nlohmann::json& dump, int row) {
  std::vector<std::string> out;
  const std::string s = dump.at("text").at(static_cast<std::size_t>(row - 1)).get<std::string>();
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

// `count` cells from column `column` of a row, joined.
inline std::string cells_at(const nlohmann::json& dump, int row, int column, int count) {
  const std::vector<std::string> c = cells(dump, row);
  std::string out;
  for (int i = column - 1; i < column - 1 + count && i < static_cast<int>(c.size()); ++i)
    out += c[static_cast<std::size_t>(i)];
  return out;
}

inline std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// The answer shown in square k, back in typing order (ASCII answers only).
inline std::string square_answer(const nlohmann::json& dump, int n, int k) {
  const int column = text_column(n, k);
  const int row = text_row(n, k);
  std::string first = cells_at(dump, row, column, 6);
  std::string second = cells_at(dump, row + 2, column, 6);
  std::reverse(first.begin(), first.end());
  std::reverse(second.begin(), second.end());
  return trim(first + second);
}

// The square showing answer "a<q>", 0 when none does.
inline int square_of(const nlohmann::json& dump, int n, int q) {
  for (int k = 1; k <= n * n; ++k)
    if (square_answer(dump, n, k) == numbered("a", q)) return k;
  return 0;
}

// The number of the question "q<k>" on the question line of a text game
// (written reversed from column 1); 0 when the line holds no such question.
inline int question_number(const nlohmann::json& dump) {
  std::string line = trim(cells_at(dump, 24, 1, 40));
  std::reverse(line.begin(), line.end());
  if (line.size() < 2 || line[0] != 'q') return 0;
  return std::stoi(line.substr(1));
}

// A dump's mode-4 pixels, decoded once.
struct Pixels {
  explicit Pixels(const nlohmann::json& dump) : video(dump_video(dump)) {}
  std::vector<std::uint8_t> video;
  int operator()(int x, int y) const {
    if (x < 0 || x >= 320 || y < 0 || y >= 200 || video.size() < 16384) return -1;
    const std::size_t at = 0x2000u * static_cast<std::size_t>(y % 2) +
                           80u * static_cast<std::size_t>(y / 2) + static_cast<std::size_t>(x / 4);
    return (video[at] >> (6 - 2 * (x % 4))) & 3;
  }
};

// The pixel values other than 0 in `count` text cells from (column, row): a
// text written in one colour gives that colour alone.
inline std::set<int> lit_colours(const Pixels& px, int column, int row, int count) {
  std::set<int> out;
  for (int y = (row - 1) * 8; y < row * 8; ++y)
    for (int x = (column - 1) * 8; x < (column - 1 + count) * 8; ++x)
      if (px(x, y) > 0) out.insert(px(x, y));
  return out;
}

// A slide whose every pixel of the picture area is pseudo-random, so that a
// square's interior tells which tile it was cut from.
inline std::uint8_t noise(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return static_cast<std::uint8_t>((h >> 11) & 3);
}

inline void write_slide(const std::filesystem::path& file) {
  std::vector<std::uint8_t> video(pc::kVideoBytes, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::uint32_t at = pc::pixel_offset(x, y);
      const int shift = 6 - 2 * (x % 4);
      video[at] = static_cast<std::uint8_t>(video[at] | (noise(x, y) << shift));
    }
  gfx::ScreenImageHeader h;
  h.video_mode = 4;
  h.palette_code = 1;  // intensity, palette set 0
  h.background = 1;
  vt::write_screen_image(file, h, video);
}

// Whether the cursor frame (cursor colour 1 unless told) stands in square k.
inline bool cursor_in(const Pixels& px, int n, int k, int colour = 1) {
  return px(left(n, k) + 1, top(n, k) + 18) == colour &&
         px(left(n, k) + 2, top(n, k) + 18) == colour &&
         px(left(n, k) + 32, top(n, k) + 1) == colour;
}
inline bool cursor_in(const nlohmann::json& dump, int n, int k) {
  return cursor_in(Pixels(dump), n, k);
}

// Whether square k's interior, inside the cursor's ring, has the fill colour.
inline bool covered(const Pixels& px, int n, int k, int fill = 2) {
  for (int y = top(n, k) + 3; y <= top(n, k) + 33; ++y)
    for (int x = left(n, k) + 3; x <= left(n, k) + 61; ++x)
      if (px(x, y) != fill) return false;
  return true;
}
inline bool covered(const nlohmann::json& dump, int n, int k, int fill = 2) {
  return covered(Pixels(dump), n, k, fill);
}

// Keys that move the cursor from square `from` to square `to` (Right and Down
// wrap round the board).
inline std::string moves(int n, int from, int to) {
  std::string keys;
  const int dc = (((to - 1) % n) - ((from - 1) % n) + n) % n;
  const int dr = (((to - 1) / n) - ((from - 1) / n) + n) % n;
  for (int i = 0; i < dc; ++i) keys += " Right";
  for (int i = 0; i < dr; ++i) keys += " Down";
  return keys;
}

// Plays a direct-mode game of a numbered text game to its bingo by reading
// the board from the dump, one run per turn. Returns the key scripts of the
// turns: the moves of each turn followed by its "Enter". The options must not
// end a turn by time.
struct BingoScript {
  std::vector<std::string> turn_moves;  // per turn, the moves before its Enter
  std::vector<int> squares;             // the square chosen in each turn
  std::string keys(const std::string& before_last_enter = "") const {
    std::string k;
    for (std::size_t i = 0; i < turn_moves.size(); ++i) {
      k += turn_moves[i];
      if (i + 1 == turn_moves.size() && !before_last_enter.empty()) k += " " + before_last_enter;
      k += " Enter";
    }
    return k;
  }
};

inline const std::string kAnyKey = "ךשמהל - שקמ לכ";

// Whether a dump shows an ending (the continue prompt at column 2 of row 25).
inline bool at_game_end(const nlohmann::json& dump) {
  return dump.at("mode").get<int>() == 4 && cells_at(dump, 25, 2, 14) == kAnyKey;
}

// Plays a numbered text game to its bingo through runs with growing scripts.
// Returns false with a reason when the board cannot be read or no bingo comes.
inline bool play_to_bingo(const std::vector<std::string>& options, int n, BingoScript& script,
                          std::string& failure) {
  int cursor = 1;
  for (int turn = 0; turn <= n * n; ++turn) {
    const Run r = run_vorur(options, script.keys());
    if (r.status != 3 || r.dump.is_null()) {
      failure = "run ended with status " + std::to_string(r.status) + ": " + r.err;
      return false;
    }
    if (at_game_end(r.dump)) return true;
    const int q = question_number(r.dump);
    const int k = q == 0 ? 0 : square_of(r.dump, n, q);
    if (k == 0) {
      failure = "cannot read the board at turn " + std::to_string(turn + 1);
      return false;
    }
    script.turn_moves.push_back(moves(n, cursor, k));
    script.squares.push_back(k);
    cursor = k;
  }
  failure = "no bingo after every square";
  return false;
}

}  // namespace vt::board
