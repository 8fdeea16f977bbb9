// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: run the real program through the headless host and read what
// a pupil would see from its screen dump; make game directories with the
// library's own format code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "gfx/screen_image.h"

namespace vt {

struct Run {
  int status = -1;       // exit status of vorur
  std::string out, err;  // its standard output and error
  nlohmann::json dump;   // the --dump written at the end (null if none)
  // Convenience views of the dump.
  std::string row(int row) const;                // text row 1..25 (UTF-8)
  std::uint8_t attr(int column, int row) const;  // text modes
  std::uint8_t pixel(int x, int y) const;        // mode 4 pixel value from the video bytes
  std::vector<std::uint8_t> video() const;
  int mode() const;
  int beeps() const;
};

// Runs `vorur --headless --dump <tmp> <options...>` with the key script; the
// options list holds further host options and program arguments as given.
Run run_vorur(const std::vector<std::string>& options, const std::string& keys,
              const std::filesystem::path& work_dir = {});

// An environment variable set for a run, or removed (no value).
struct EnvChange {
  std::string name;
  std::optional<std::string> value;
};
// Runs vorur with exactly these arguments (no --headless, no --dump), in
// this process's environment with the changes, in work_dir (empty: here).
Run run_vorur_plain(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {},
                    const std::filesystem::path& work_dir = {});
// Runs a program (argv[0], a path) the same way.
Run run_command(const std::vector<std::string>& argv, const std::vector<EnvChange>& env = {},
                const std::filesystem::path& work_dir = {});

// Reads a dump file written by a dump=FILE token.
nlohmann::json read_dump(const std::filesystem::path& file);
std::vector<std::uint8_t> dump_video(const nlohmann::json& dump);
std::uint8_t dump_pixel(const nlohmann::json& dump, int x, int y);

// A fresh empty directory under the build tree, removed at exit of the test program.
std::filesystem::path temp_dir(const std::string& name);

// Game directories made with the library's format code.
struct FixtureGame {
  int number = 1;                 // game number 1..255
  std::string name, description;  // UTF-8, typing order
  int position = 0;               // 0 not active, 1..20 (21+ stored as given)
  bool in_use = true;
  bool write_file = true;                                   // write ZUdud<n>.dat
  std::vector<std::pair<std::string, std::string>> pairs;   // question, answer (UTF-8)
  std::vector<std::pair<std::string, std::string>> vowels;  // per pair: codes (raw ASCII)
  bool with_vowel_records = false;
  // When set, record 25 holds this list (raw bytes) and the records after it
  // are `vowels` in their order, not by pair: for lists that skip, repeat or
  // name pairs out of order.
  std::optional<std::string> vowel_list;
};
void write_catalogue(const std::filesystem::path& dir, const std::vector<FixtureGame>& games);
void write_game_file(const std::filesystem::path& file, const FixtureGame& game);

// A screen-image file of a header and video bytes, written with the format code.
void write_screen_image(const std::filesystem::path& file, const gfx::ScreenImageHeader& header,
                        const std::vector<std::uint8_t>& video);
// A mode-4 picture (intensity, palette set 0) whose first `rows` pixel rows
// are all pixel value `value`; the rest of video memory 0.
void write_solid_picture(const std::filesystem::path& file, std::uint8_t value, int rows = 200);

}  // namespace vt
