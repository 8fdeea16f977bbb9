// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated PC as one record: everything the program can change on the
// machine lives here. host/ reads it to draw the screen and write dumps.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/cga.h"
#include "pc/halt.h"
#include "pc/host.h"
#include "pc/input_event.h"
#include "pc/key_stroke.h"
#include "pc/pointer_target.h"

namespace pc {

struct OpenFile {
  std::vector<std::uint8_t> bytes;  // the whole file, read at open
  std::uint32_t position = 0;       // in bytes
  std::uint16_t record_size = 128;
  // Where it was read: its drive, its DOS path folded from the drive's root,
  // and which handle of the drive's folder it was read through.
  char drive = 'C';
  std::vector<std::string> dos_path;
  std::uint64_t folder_handle = 0;
};

struct Machine {
  // CGA display and BIOS video state.
  std::array<std::uint8_t, kVideoBytes> video{};
  std::uint8_t video_mode = 3;       // BIOS mode (0040:0049)
  std::uint8_t colour_select = 0;    // last value of port 0x3D9 (0040:0066)
  std::uint8_t mode_control = 0x29;  // last byte written to port 0x3D8 (0040:0065)
  // The bytes the program wrote to port 0x3D8, the newest last (at most 16 are
  // kept): a display switched off and on again between two key tests leaves
  // no other trace.
  std::array<std::uint8_t, 16> mode_control_writes{};
  std::size_t mode_control_write_count = 0;
  std::uint8_t cursor_start = 6;              // cursor shape, start scan line (bit 5: off)
  std::uint8_t cursor_end = 7;                // cursor shape, end scan line
  std::uint16_t equipment = 0x0021 | 0x0020;  // INT 11h: 80 x 25 colour, one diskette drive
  std::uint32_t status_reads = 0;             // drives the retrace bits of port 0x3DA

  // Console layer (the text window, cursor and attribute, 1-based, absolute).
  std::uint8_t console_start_mode = 3;  // the video mode found at start
  std::uint8_t console_mode = 3;        // the mode set by the last text_mode (or found at start)
  int window_left = 1, window_top = 1, window_right = 80, window_bottom = 25;
  int cursor_column = 1, cursor_row = 1;
  std::uint8_t text_attr = 0x07;
  bool check_snow = false;
  std::uint8_t pending_scan = 0;  // second half of an extended key for read_key
  bool has_pending_scan = false;

  // Keyboard type-ahead buffer (the BIOS holds 15 keys). The pointer's clicks
  // and wheel turns queue in it too, between the keys typed before and after.
  std::array<InputEvent, 16> keys{};
  std::size_t key_head = 0, key_count = 0;
  // What the program's polling key wait said of its next key test (see
  // wake_at in keyboard.h); taken by that test.
  std::optional<std::uint32_t> next_deadline;

  // The pointer: its last place on the screen, as the host reported it (none
  // before the first report and while it is off the picture), and the places
  // where a click does something in the wait the program is in.
  bool pointer_on_screen = false;
  int pointer_x = 0, pointer_y = 0;
  std::vector<PointerTarget> pointer_targets;

  // DOS: drives, current directories, open files, the pending error number.
  std::map<char, std::filesystem::path> drives;  // 'A'..'Z' -> host directory
  std::map<char, std::string> current_dir;       // per drive, "\" or "\GAMES\SUB"
  char current_drive = 'C';
  std::map<int, OpenFile> files;
  int next_handle = 5;
  int pending_error = 0;       // file-error number until io_result() takes it
  int extended_error = 0;      // INT 21h 59h
  std::uint8_t file_mode = 2;  // DOS open mode of the next open (read/write by default)

  // Counters the host reports.
  std::uint32_t beeps = 0;

  // The runtime's random generator.
  std::uint32_t rand_seed = 0;

  Host* host = nullptr;
};

namespace detail {
extern Machine g_machine;
}  // namespace detail

// The one emulated PC of the process.
inline Machine& machine() {
  return detail::g_machine;
}
// Resets the machine to the state of a PC just booted into DOS, 80 x 25 colour
// text, and attaches the host. Drives must be mapped afterwards.
void reset_machine(Host* host);
Host& host();

}  // namespace pc
