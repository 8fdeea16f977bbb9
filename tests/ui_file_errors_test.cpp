// SPDX-License-Identifier: GPL-3.0-or-later
// File-error numbers and their messages, and the drive and directory check,
// on a headless machine whose drives are temporary host directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/console.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/text.h"
#include "support/in_process.h"
#include "support/run_vorur.h"
#include "ui/file_errors.h"
#include "ui/text_screen.h"

namespace {

namespace fs = std::filesystem;

// Hebrew literals here are in screen order, first character leftmost, because the rows they are
// compared with are read off the screen from left to right.
const std::string kNoSuchDirectory = "הז םשב הירפס/ןנוכ אצמנ אל";

// The middle row of a 40-column message box showing `message`.
std::string box_row(const std::string& message) {
  // The width is counted after conversion to pc::Text, which holds one byte per character.
  // message.size() would count two bytes for each Hebrew letter and push the frame out of place.
  const int length = pc::from_utf8(message).length();
  // Centres the message, with an odd spare cell going to the right. The 25 characters of
  // kNoSuchDirectory start in column (40 - 25) / 2 + 1 = 8, which leaves 6 blanks before them and
  // 7 after: 1 + 6 + 25 + 7 + 1 = 40. The message may have at most 38 characters; from 39 on,
  // column - 2 is negative and the cast turns it into a huge count.
  const int column = (40 - length) / 2 + 1;
  return "║" + std::string(static_cast<std::size_t>(column - 2), ' ') + message +
         std::string(static_cast<std::size_t>(40 - column + 1 - length - 1), ' ') + "║";
}

TEST(FileErrorText, EveryMessageOfTheTableAndTheNumberForm) {
  struct Case {
    int number;
    std::string text;
  };
  // Several numbers share one message: 5, 32 and 33, and also 154, 156 and 158. Numbers in the
  // gaps of the table, such as 3, 151 and 153, must fall through to the form that shows the number
  // itself, and negative numbers keep their sign there.
  const Case cases[] = {
      {2, "ו/אצמנ אל םי/קחשמ"},
      {5, "תינשב תאז הלועפ הסנ ץבוקל השיג תויעב"},
      {32, "תינשב תאז הלועפ הסנ ץבוקל השיג תויעב"},
      {33, "תינשב תאז הלועפ הסנ ץבוקל השיג תויעב"},
      {100, "ןוטילקתמ האירק תויעב"},
      {101, "(םוקמ רסוח) ןוטילקתה לע הביתכ תויעב"},
      {150, "הנגה תקבדמ רסה - הביתכ תייעב"},
      {152, "רישכ אל ןוטילקת וא חותפ ןנוכ"},
      {154, "םוגפ ןוטילקת"},
      {156, "םוגפ ןוטילקת"},
      {158, "םוגפ ןוטילקת"},
      {162, "הרמוח תייעב"},
      {0, "0  : רפסמ היעב"},
      {3, "3  : רפסמ היעב"},
      {15, "15  : רפסמ היעב"},
      {19, "19  : רפסמ היעב"},
      {103, "103  : רפסמ היעב"},
      {151, "151  : רפסמ היעב"},
      {153, "153  : רפסמ היעב"},
      {-1, "-1  : רפסמ היעב"},
      {-300, "-300  : רפסמ היעב"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::to_utf8(ui::file_error_text(c.number)), c.text) << c.number;
}

TEST(ShowFileError, ShowsTheMessageInTheBoxAndWaitsForAKey) {
  const fs::path dir = vt::temp_dir("ui_file_errors");
  const fs::path snap = dir / "snap.json";
  for (int number : {2, 5, 19, -1, 32, 101, 158}) {
    // The dump is taken while the box waits, then Enter closes it. A run result of -1 means the
    // call returned by itself; 3 would mean that it still wanted a key when the script ran out.
    vt::InProcess pc("dump=" + snap.string() + " Enter");
    pc::text_mode(1);
    ui::init_text_screen();
    EXPECT_EQ(pc.run([&] { ui::show_file_error(number); }), -1);
    vt::Run s;
    s.dump = vt::read_dump(snap);
    EXPECT_EQ(s.row(24), box_row(pc::to_utf8(ui::file_error_text(number)))) << number;
    EXPECT_EQ(pc.row(24), std::string(40, ' '));  // restored
    // Every pass writes the same file, so it is removed here; otherwise a pass that took no dump
    // would be checked against the previous number's screen.
    fs::remove(snap);
  }
}

// The digits lead on the screen even though the words after them read from right to left. Rows are
// UTF-8, so the frame character fills three bytes and the 11 blanks of columns 2 to 12 end at byte
// 14.
TEST(ShowFileError, NineteenShowsItsDigitsBeforeTheWords) {
  const fs::path snap = vt::temp_dir("ui_file_errors") / "snap.json";
  vt::InProcess pc("dump=" + snap.string() + " Enter");
  pc::text_mode(1);
  EXPECT_EQ(pc.run([] { ui::show_file_error(19); }), -1);
  vt::Run s;
  s.dump = vt::read_dump(snap);
  // 15 characters from column (40 - 15) div 2 + 1 = 13.
  EXPECT_EQ(s.row(24).substr(0, 3 + 11), "║" + std::string(11, ' '));
  EXPECT_NE(s.row(24).find("19  : רפסמ היעב"), std::string::npos);
  // The colours pin the start column independently of the characters: the text colour begins at
  // 13, while the blank before it keeps the plain background of the box.
  EXPECT_EQ(s.attr(13, 24), 0x4E);
  EXPECT_EQ(s.attr(12, 24), 0x40);
}

// Reading the error also clears it, so each failure is followed by a second call that must give 0.
// A caller that needs the number twice has to keep it.
TEST(IoCheck, TakesTheNumberOnce) {
  const fs::path dir = vt::temp_dir("ui_io_check");
  vt::InProcess pc("", "10:00:00", dir);
  pc::File f;
  pc::file_open(f, pc::Text("MISSING.DAT"), 128);
  EXPECT_EQ(ui::io_check(), 2);
  EXPECT_EQ(ui::io_check(), 0);

  pc::change_dir(pc::Text("C:\\NOWHERE"));
  EXPECT_EQ(ui::io_check(), 3);
  EXPECT_EQ(ui::io_check(), 0);
}

TEST(IoCheck, AccessDeniedAsksForTheExtendedError) {
  struct Case {
    int pending, extended, result;
  };
  // The extended number counts only when the pending one is 5. So 5 with 32 gives 32, but 3 with
  // 32 stays 3, and 0 with 32 stays 0: an extended error left behind does not make a failure out
  // of a success.
  for (Case c : {Case{5, 32, 32}, Case{5, 33, 33}, Case{5, 5, 5}, Case{3, 32, 3},
                 Case{152, 21, 152}, Case{0, 32, 0}}) {
    vt::InProcess pc;
    pc.machine().pending_error = c.pending;
    pc.machine().extended_error = c.extended;
    EXPECT_EQ(ui::io_check(), c.result) << c.pending << "/" << c.extended;
    EXPECT_EQ(ui::io_check(), 0);
  }
}

// Drive C: is a directory holding GAMES\SUB, the program started in C:\GAMES;
// drive D: is another directory; A: and B: are diskette drives without a
// diskette; E: does not exist.
struct Drives {
  fs::path c = vt::temp_dir("ui_check_c");
  fs::path d = vt::temp_dir("ui_check_d");
  fs::path snap = c / "snap.json";
  std::unique_ptr<vt::InProcess> pc;

  // The machine is built before the drive, directory and screen calls, which work on it without
  // being handed it.
  explicit Drives(const std::string& keys) {
    fs::create_directories(c / "GAMES" / "SUB");
    pc = std::make_unique<vt::InProcess>(keys, "10:00:00", c);
    pc::map_drive('D', d);
    pc::set_current_directory('C', "\\GAMES");
    pc::text_mode(1);
    ui::init_text_screen();
  }
};

TEST(CheckDirectory, NormalisesAndTestsThePath) {
  struct Case {
    std::string path;
    bool ok;
    std::string result;
  };
  const Case cases[] = {
      {"a", true, "a:\\"},  // a diskette drive: the diskette is not read
      {"B", true, "B:\\"},
      {"a:", true, "a:\\"},
      {"C", true, "C:\\GAMES\\"},  // a hard-disk letter alone: the start directory
      {"c", true, "C:\\GAMES\\"},
      {"c:", true, "C:\\GAMES\\"},
      {"d:", true, "C:\\GAMES\\"},
      {"d", true, "C:\\GAMES\\"},
      {"e:", true, "C:\\GAMES\\"},  // even a drive that does not exist
      {"d:\\", true, "d:\\"},       // three characters: stays drive D
      {"\\", true, ""},             // the current directory
      {"", true, ""},
      {"C:\\GAMES", true, "C:\\GAMES\\"},
      {"C:\\GAMES\\", true, "C:\\GAMES\\"},
      {"c:\\games\\sub", true, "c:\\games\\sub\\"},
      {"SUB", true, "SUB\\"},  // relative to the start directory
      {"\\GAMES", true, "\\GAMES\\"},
      {"C:\\NOPE", false, "C:\\NOPE\\"},
      {"C:\\NOPE\\", false, "C:\\NOPE\\"},
      {"E:\\", false, "E:\\"},
      {"E:\\GAMES", false, "E:\\GAMES\\"},
      {"NOPE", false, "NOPE\\"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh machine and a script with one dump and one key. A path that passes
    // leaves the script unread, while a failing one uses it up in the message box; the last check
    // of the loop relies on this.
    Drives drives("dump=" + (fs::path(vt::temp_dir("ui_check_snap")) / "snap.json").string() +
                  " Space");
    // Starts as the opposite of the expected answer, so a check that never wrote ok would fail the
    // test.
    bool ok = !c.ok;
    pc::Text path(c.path);
    const pc::Text home("C:\\GAMES");
    EXPECT_EQ(drives.pc->run([&] { ui::check_directory(ok, path, home); }), -1) << c.path;
    EXPECT_EQ(ok, c.ok) << c.path;
    EXPECT_EQ(std::string(path.bytes()), c.result) << c.path;
    // Back where it started, with no error left over.
    EXPECT_EQ(std::string(pc::get_current_dir().bytes()), "C:\\GAMES") << c.path;
    EXPECT_EQ(pc::io_result(), 0) << c.path;
    // A key was taken only for the message.
    EXPECT_EQ(drives.pc->host().script_used_up(), !c.ok) << c.path;
  }
}

TEST(CheckDirectory, AMissingDirectoryIsReportedInAMessageBox) {
  const fs::path snap = vt::temp_dir("ui_check_msg") / "snap.json";
  Drives drives("dump=" + snap.string() + " Space");
  bool ok = true;
  pc::Text path("C:\\NOPE");
  EXPECT_EQ(drives.pc->run([&] { ui::check_directory(ok, path, pc::Text("C:\\GAMES")); }), -1);
  EXPECT_FALSE(ok);
  vt::Run s;
  s.dump = vt::read_dump(snap);
  EXPECT_EQ(s.row(24), box_row(kNoSuchDirectory));
  EXPECT_EQ(drives.pc->row(24), std::string(40, ' '));
}

TEST(CheckDirectory, LeavesTheCurrentDriveAsHomeSetsIt) {
  Drives drives("");
  bool ok = false;
  pc::Text path("d:\\");
  pc::set_current_directory('D', "\\");
  // Home differs from the C:\GAMES the machine starts in, so ending in SUB shows that the check
  // goes to the home it is given and not back to the earlier directory. It is called without run()
  // because a path that passes waits for no key.
  ui::check_directory(ok, path, pc::Text("C:\\GAMES\\SUB"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::string(pc::get_current_dir().bytes()), "C:\\GAMES\\SUB");
}

TEST(CheckDirectory, AFullPathKeepsItsCapacity) {
  Drives drives("Space");
  // 80 characters naming no directory: the backslash does not fit.
  pc::Text path(std::string("C:\\") + std::string(77, 'X'));
  bool ok = true;
  EXPECT_EQ(drives.pc->run([&] { ui::check_directory(ok, path, pc::Text("C:\\GAMES")); }), -1);
  EXPECT_FALSE(ok);
  // 3 + 77 = 80 characters go in and 80 come out; an added backslash would have made 81.
  EXPECT_EQ(path.length(), 80);
}

}  // namespace
