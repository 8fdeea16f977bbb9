// SPDX-License-Identifier: GPL-3.0-or-later
// DOS services: drives mapped to host directories, current drive and
// directory, files read as records, the pending file-error number, the time
// of day. Names are matched without regard to case; a DOS path never leaves
// its drive's host directory. Every file is opened read-only on the host.
#pragma once

#include <cstdint>
#include <filesystem>

#include "pc/text.h"

namespace pc {

// File-error numbers as the file layer reports them.
enum : int {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrAccessDenied = 5,
  kErrInvalidDrive = 15,
  kErrSharingViolation = 32,
  kErrLockViolation = 33,
  kErrReadPastEnd = 100,  // disk read error: a read past the end, or a failed read
  kErrDiskWrite = 101,
  kErrWriteProtected = 150,  // 150 + critical error 0
  kErrDriveNotReady = 152,   // 150 + critical error 2
  kErrCrc = 154,             // 150 + critical error 4: data error
  kErrSeek = 156,            // 150 + critical error 6
  kErrSectorNotFound = 158,  // 150 + critical error 8
  kErrHardware = 162,        // 150 + critical error 12: general failure
};

// Maps a drive letter to a host directory. A: and B: without a mapping are
// diskette drives without a diskette (not ready); other unmapped letters do
// not exist.
void map_drive(char letter, const std::filesystem::path& dir);
void set_current_drive(char letter);
// Sets the current directory of a drive without checks ("\" or "\GAMES").
void set_current_directory(char letter, const std::string& dos_dir);

// "C:\" or "C:\GAMES": the current drive and directory (GetDir).
Text get_current_dir();
// Changes drive and/or directory; the outcome goes to the pending error:
// "" succeeds unchanged; "X:" selects drive X (15 when it does not exist);
// "X:\DIR", "\DIR", "DIR", ".." change the directory (3 when missing).
void change_dir(const Text& path);

// Open modes: read-only, other programs denied write access.
inline constexpr std::uint8_t kOpenReadDenyWrite = 0x20;
// The open mode of following opens.
void set_file_mode(std::uint8_t mode);
std::uint8_t file_mode();

struct File {
  int handle = -1;
  std::uint16_t record_size = 128;
  bool is_open() const { return handle >= 0; }
};
// Opens an existing file for reading with the given record size; on failure
// the file stays closed and the error is pending (2, 3, 15, 152 ...).
void file_open(File& f, const Text& dos_path, std::uint16_t record_size);
// Reads `count` records into buf (count x record_size bytes). A short read
// reads what there is and leaves error 100 pending.
void file_read(File& f, void* buf, std::uint32_t count);
// Reads up to `bytes` bytes; returns how many were read (no error for short).
std::uint32_t file_read_bytes(File& f, void* buf, std::uint32_t bytes);
void file_seek(File& f, std::uint32_t record);
std::int32_t file_size(File& f);  // in records, -1 with an error pending when closed
void file_close(File& f);

// Takes the pending file-error number and clears it (IOResult).
int io_result();
// INT 21h 59h: the extended error code of the last failing DOS call.
int dos_extended_error();

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
TimeOfDay get_time();

// The host path a DOS path resolves to, when it resolves (for tests and the
// host's diagnostics; the program never needs it).
bool resolve_dos_path(const Text& dos_path, std::filesystem::path& host_path, int& error);

}  // namespace pc
