// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the teachers' tool: run vorur-make, read and write whole
// files and folders, PNG pictures in and out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vt {

struct ToolRun {
  int status = -1;
  std::string out, err;
  std::string all() const { return out + err; }
};

// Runs vorur-make with the arguments (no shell involved in their meaning).
ToolRun run_make(const std::vector<std::string>& args);
// Starts vorur-make with its output thrown away; the caller waits for it
// (wait_make) or kills it. Returns the process id, -1 when it cannot start.
int start_make(const std::vector<std::string>& args);
// Waits for a started run: its exit status, or 128 + the signal that ended it.
int wait_make(int pid);
// Runs another program (found on PATH) the same way, for example poppler's
// pdftotext and pdftoppm.
ToolRun run_program(const std::vector<std::string>& argv);

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void write_text(const std::filesystem::path& file, const std::string& text);
// Every file of a folder by name.
std::map<std::string, std::vector<std::uint8_t>> read_folder(const std::filesystem::path& dir);
void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to);

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row by row
  std::uint32_t& at(int x, int y) { return rgb[static_cast<std::size_t>(y * width + x)]; }
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};
Picture read_picture(const std::filesystem::path& png);
void write_picture(const std::filesystem::path& png, const Picture& picture);

}  // namespace vt
