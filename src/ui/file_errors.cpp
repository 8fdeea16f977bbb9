// SPDX-License-Identifier: GPL-3.0-or-later
// Drive check and file-error reporting.
#include "ui/file_errors.h"

#include "pc/dos.h"
#include "ui/dialogs.h"
#include "ui/text_ops.h"

namespace ui {

namespace {

constexpr int kPathCapacity = 80;

// Game(s) not found.
constexpr pc::Text kGamesNotFound = pc::cp862("ו/אצמנ אל םי/קחשמ");
// Problems of access to the file, try this operation again.
constexpr pc::Text kAccessProblem = pc::cp862("תינשב תאז הלועפ הסנ ץבוקל השיג תויעב");
// Problems reading from the diskette.
constexpr pc::Text kReadProblem = pc::cp862("ןוטילקתמ האירק תויעב");
// Problems writing on the diskette (no room).
constexpr pc::Text kWriteProblem = pc::cp862("(םוקמ רסוח) ןוטילקתה לע הביתכ תויעב");
// Writing problem - remove the protection tab.
constexpr pc::Text kWriteProtected = pc::cp862("הנגה תקבדמ רסה - הביתכ תייעב");
// Drive open or diskette not usable.
constexpr pc::Text kNotReady = pc::cp862("רישכ אל ןוטילקת וא חותפ ןנוכ");
// Damaged diskette.
constexpr pc::Text kDamaged = pc::cp862("םוגפ ןוטילקת");
// Hardware problem.
constexpr pc::Text kHardware = pc::cp862("הרמוח תייעב");
// Problem number: (after the number).
constexpr pc::Text kProblemNumber = pc::cp862("  : רפסמ היעב");
// No drive or directory of that name.
constexpr pc::Text kNoSuchDirectory = pc::cp862("הז םשב הירפס/ןנוכ אצמנ אל");

void append_char(pc::Text& path, std::uint8_t c) {
  if (path.length() < kPathCapacity) path.push_back(c);
}

}  // namespace

int io_check() {
  int number = pc::io_result();
  // Access denied says little; the extended error tells a sharing or lock
  // violation apart.
  if (number == pc::kErrAccessDenied) number = pc::dos_extended_error();
  return number;
}

pc::Text file_error_text(int number) {
  switch (number) {
    case pc::kErrFileNotFound:
      return kGamesNotFound;
    case pc::kErrAccessDenied:
    case pc::kErrSharingViolation:
    case pc::kErrLockViolation:
      return kAccessProblem;
    case pc::kErrReadPastEnd:
      return kReadProblem;
    case pc::kErrDiskWrite:
      return kWriteProblem;
    case pc::kErrWriteProtected:
      return kWriteProtected;
    case pc::kErrDriveNotReady:
      return kNotReady;
    case pc::kErrCrc:
    case pc::kErrSeek:
    case pc::kErrSectorNotFound:
      return kDamaged;
    case pc::kErrHardware:
      return kHardware;
    default: {
      pc::Text t = pc::number_text(number);
      t.append(kProblemNumber);
      return t;
    }
  }
}

void show_file_error(int number) {
  message_box(file_error_text(number));
}

void check_directory(bool& ok, pc::Text& path, const pc::Text& home) {
  const pc::Text home_copy = home;
  path = pc::cut(path, kPathCapacity);
  // A drive letter alone gets its colon. A lone backslash is not a drive: it
  // loses its backslash below and stands for the current directory.
  if (path.length() == 1 && path[0] != '\\') append_char(path, ':');
  // A hard-disk letter, with or without its colon, means the start directory;
  // the diskette drives A and B stay drives.
  if (path.length() == 2 && upper_text(path)[0] >= 'C') path = pc::cut(home_copy, kPathCapacity);
  if (!path.empty() && path[path.length() - 1] == '\\') path.resize(path.length() - 1);

  pc::change_dir(path);
  ok = io_check() == 0;
  if (!ok) message_box(kNoSuchDirectory);

  pc::change_dir(home_copy);
  io_check();

  if (!path.empty() && path[path.length() - 1] != '\\') append_char(path, '\\');
}

}  // namespace ui
