// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated DOS in-process: drives over host directories, paths matched
// without regard to case and kept inside their drive, record reads, the
// pending error number; the time of day and the random generator.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/random.h"
#include "support/run_vorur.h"

namespace fs = std::filesystem;

namespace {

struct TestHost final : pc::Host {
  std::uint32_t clock = 0;
  std::uint32_t time_of_day_ms() override { return clock; }
  void delay(std::uint32_t ms) override { clock += ms; }
  void poll_keys(pc::KeyPoll) override { pc::halt(3); }
  void beep() override {}
};

void write_bytes(const fs::path& p, std::size_t n) {
  std::ofstream out(p, std::ios::binary);
  for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(i % 251));
}

// Drive C: is root/ with
//   Games/HbNam.Dat (300 bytes), Games/Sub/, notes.txt (10 bytes),
//   Link -> ../outside (a directory outside the drive), Secret.txt -> ../outside/secret.txt,
//   InLink -> Games (a link that stays on the drive);
// drive D: is other/ with Games/.
class PcDos : public ::testing::Test {
 protected:
  void SetUp() override {
    base = vt::temp_dir("pc_dos");
    root = base / "root";
    fs::create_directories(root / "Games" / "Sub");
    fs::create_directories(base / "outside");
    fs::create_directories(base / "other" / "Games");
    write_bytes(root / "Games" / "HbNam.Dat", 300);
    write_bytes(root / "notes.txt", 10);
    write_bytes(base / "outside" / "secret.txt", 20);
    fs::create_directory_symlink("../outside", root / "Link");
    fs::create_symlink("../outside/secret.txt", root / "Secret.txt");
    fs::create_directory_symlink("Games", root / "InLink");

    pc::reset_machine(&host);
    pc::map_drive('C', root);
    pc::map_drive('d', base / "other");
    pc::set_current_drive('C');
    pc::set_current_directory('C', "\\");
  }
  void TearDown() override { pc::machine().host = nullptr; }

  // Opens with 128-byte records and returns the error number.
  static int open(pc::File& f, const std::string& path, std::uint16_t record = 128) {
    pc::file_open(f, pc::Text(path), record);
    return pc::io_result();
  }
  static int cd(const std::string& path) {
    pc::change_dir(pc::Text(path));
    return pc::io_result();
  }
  static std::string cwd() { return std::string(pc::get_current_dir().bytes()); }

  TestHost host;
  fs::path base, root;
};

TEST_F(PcDos, NamesMatchWithoutRegardToCase) {
  for (const char* path :
       {"C:\\GAMES\\HBNAM.DAT", "c:\\games\\hbnam.dat", "\\Games\\HbNam.Dat", "games\\HBNAM.dat",
        "GAMES/hbnam.DAT", ".\\games\\.\\sub\\..\\hbnam.dat"}) {
    pc::File f;
    EXPECT_EQ(open(f, path), 0) << path;
    EXPECT_TRUE(f.is_open()) << path;
    EXPECT_EQ(pc::file_size(f), 2) << path;  // 300 bytes of 128-byte records
    pc::file_close(f);
    EXPECT_EQ(pc::io_result(), 0);
  }
  fs::path host_path;
  int error = -1;
  ASSERT_TRUE(pc::resolve_dos_path(pc::Text("\\games\\hbnam.dat"), host_path, error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(host_path, root / "Games" / "HbNam.Dat");
}

TEST_F(PcDos, RecordsAreReadSoughtAndCounted) {
  pc::File f;
  ASSERT_EQ(open(f, "\\GAMES\\HBNAM.DAT", 100), 0);
  EXPECT_EQ(pc::file_size(f), 3);
  std::array<std::uint8_t, 200> buf{};
  pc::file_seek(f, 1);
  pc::file_read(f, buf.data(), 2);
  EXPECT_EQ(pc::io_result(), 0);
  for (std::size_t i = 0; i < 200; ++i) ASSERT_EQ(buf[i], (100 + i) % 251) << i;
  // The position follows the read: record 0 after a seek back.
  pc::file_seek(f, 0);
  pc::file_read(f, buf.data(), 1);
  EXPECT_EQ(buf[99], 99);
  pc::file_read(f, buf.data(), 1);
  EXPECT_EQ(buf[0], 100);
  EXPECT_EQ(pc::io_result(), 0);
  // Bytes, without records and without an error for a short read.
  pc::file_seek(f, 2);
  EXPECT_EQ(pc::file_read_bytes(f, buf.data(), 150), 100u);
  EXPECT_EQ(pc::io_result(), 0);
  pc::file_close(f);
  EXPECT_FALSE(f.is_open());
}

TEST_F(PcDos, ShortReadCopiesWhatThereIsAndHoldsErrorHundredUntilTaken) {
  pc::File f;
  ASSERT_EQ(open(f, "\\GAMES\\HBNAM.DAT"), 0);
  std::array<std::uint8_t, 256> buf;
  buf.fill(0xEE);
  pc::file_seek(f, 2);  // 44 bytes remain
  pc::file_read(f, buf.data(), 1);
  for (std::size_t i = 0; i < 44; ++i) ASSERT_EQ(buf[i], (256 + i) % 251);
  for (std::size_t i = 44; i < 256; ++i) ASSERT_EQ(buf[i], 0xEE) << i;
  // A later good operation and a later failure leave the first error standing.
  pc::file_seek(f, 0);
  pc::file_read(f, buf.data(), 1);
  pc::File missing;
  pc::file_open(missing, pc::Text("\\NOPE.DAT"), 128);
  EXPECT_EQ(pc::io_result(), 100);
  EXPECT_EQ(pc::io_result(), 0);
  // Reading at the very end copies nothing.
  pc::file_seek(f, 50);
  buf.fill(0xEE);
  pc::file_read(f, buf.data(), 1);
  EXPECT_EQ(pc::io_result(), 100);
  EXPECT_EQ(buf[0], 0xEE);
  pc::file_close(f);
}

TEST_F(PcDos, OpenFailuresGiveTheirErrorNumbers) {
  fs::create_directories(root / "Games" / "Dir.dat");
  struct Case {
    const char* path;
    int error;
  };
  const Case cases[] = {
      {"\\GAMES\\ZUDUD7.DAT", 2},  // no such file
      {"NOPE.DAT", 2},
      {"\\NODIR\\HBNAM.DAT", 3},  // no such directory
      {"\\NOTES.TXT\\X.DAT", 3},  // a file is no directory
      {"Q:\\HBNAM.DAT", 3},       // a drive that does not exist
      {"A:\\HBNAM.DAT", 152},     // a diskette drive without a diskette
      {"b:hbnam.dat", 152},
      {"\\GAMES\\DIR.DAT", 5},  // a directory
      {"\\GAMES", 5},
      {"", 2},
      {"\\GAMES\\HB*.DAT", 2},  // no wildcards
  };
  for (const Case& c : cases) {
    pc::File f;
    EXPECT_EQ(open(f, c.path), c.error) << c.path;
    EXPECT_FALSE(f.is_open()) << c.path;
    EXPECT_EQ(pc::dos_extended_error(), c.error == 152 ? 21 : c.error) << c.path;
  }
  EXPECT_TRUE(pc::machine().files.empty());
}

TEST_F(PcDos, PathsNeverLeaveTheDrive) {
  struct Case {
    const char* path;
    int error;
  };
  const Case cases[] = {
      {"\\..\\outside\\secret.txt", 3},  // ".." stops at the root
      {"..\\..\\..\\root\\notes.txt", 3},
      {"\\LINK\\SECRET.TXT", 3},  // a link out of the drive is not there
      {"\\SECRET.TXT", 2},
      {"\\..\\..\\NOTES.TXT", 0},  // and the root is where ".." stops
      {"\\INLINK\\HBNAM.DAT", 0},  // a link that stays on the drive is fine
  };
  for (const Case& c : cases) {
    pc::File f;
    EXPECT_EQ(open(f, c.path), c.error) << c.path;
    pc::file_close(f);
    pc::io_result();
  }
  EXPECT_EQ(cd("\\LINK"), 3);
  EXPECT_EQ(cd("..\\.."), 0);
  EXPECT_EQ(cwd(), "C:\\");
  // A directory reached through a link inside the drive keeps the link's name.
  EXPECT_EQ(cd("inlink"), 0);
  EXPECT_EQ(cwd(), "C:\\INLINK");
  EXPECT_EQ(cd("\\"), 0);
  fs::path host_path;
  int error = 0;
  EXPECT_FALSE(pc::resolve_dos_path(pc::Text("\\link"), host_path, error));
  EXPECT_EQ(error, 2);
}

TEST_F(PcDos, ChangeDirFollowsTheRuntimesRules) {
  EXPECT_EQ(cd(""), 0);
  EXPECT_EQ(cwd(), "C:\\");
  EXPECT_EQ(cd("games"), 0);
  EXPECT_EQ(cwd(), "C:\\GAMES");  // the real name, as DOS shows it
  EXPECT_EQ(cd("sub"), 0);
  EXPECT_EQ(cwd(), "C:\\GAMES\\SUB");
  pc::File f;
  EXPECT_EQ(open(f, "..\\hbnam.dat"), 0);  // relative to the current directory
  pc::file_close(f);
  EXPECT_EQ(cd(".."), 0);
  EXPECT_EQ(cwd(), "C:\\GAMES");
  EXPECT_EQ(open(f, "HBNAM.DAT"), 0);
  pc::file_close(f);

  EXPECT_EQ(cd("\\NOPE"), 3);
  EXPECT_EQ(cwd(), "C:\\GAMES");
  EXPECT_EQ(cd("\\GAMES\\HBNAM.DAT"), 3);  // a file is no directory
  EXPECT_EQ(cd("Q:"), 15);
  EXPECT_EQ(cd("q:\\games"), 15);
  EXPECT_EQ(cwd(), "C:\\GAMES");

  // Drive D keeps its own current directory.
  EXPECT_EQ(cd("D:\\games"), 0);
  EXPECT_EQ(cwd(), "D:\\GAMES");
  EXPECT_EQ(cd("c:"), 0);
  EXPECT_EQ(cwd(), "C:\\GAMES");
  EXPECT_EQ(cd("D:"), 0);
  EXPECT_EQ(cwd(), "D:\\GAMES");
  EXPECT_EQ(cd("\\"), 0);
  EXPECT_EQ(cwd(), "D:\\");
  // A failing directory change after the drive letter leaves that drive selected.
  EXPECT_EQ(cd("C:\\NOPE"), 3);
  EXPECT_EQ(cwd(), "C:\\GAMES");

  // The diskette drive can be selected without a diskette; its directory cannot.
  EXPECT_EQ(cd("a:"), 0);
  EXPECT_EQ(cwd(), "A:\\");
  EXPECT_EQ(cd("\\GAMES"), 152);
  EXPECT_EQ(open(f, "HBNAM.DAT"), 152);
  EXPECT_EQ(cd("C:\\"), 0);
  EXPECT_EQ(cwd(), "C:\\");
}

TEST_F(PcDos, OperationsOnAClosedFileGiveError103) {
  pc::File f;
  std::array<std::uint8_t, 128> buf{};
  pc::file_read(f, buf.data(), 1);
  EXPECT_EQ(pc::io_result(), 103);
  EXPECT_EQ(pc::file_size(f), -1);
  EXPECT_EQ(pc::io_result(), 103);
  pc::file_seek(f, 0);
  EXPECT_EQ(pc::io_result(), 103);
  ASSERT_EQ(open(f, "notes.txt", 1), 0);
  pc::file_close(f);
  EXPECT_EQ(pc::io_result(), 0);
  pc::file_close(f);
  EXPECT_EQ(pc::io_result(), 103);
}

TEST_F(PcDos, ReopeningAFileReleasesTheFirstOpening) {
  pc::File f;
  ASSERT_EQ(open(f, "notes.txt", 1), 0);
  ASSERT_EQ(open(f, "\\games\\hbnam.dat", 1), 0);
  EXPECT_EQ(pc::machine().files.size(), 1u);
  EXPECT_EQ(pc::file_size(f), 300);
  ASSERT_NE(open(f, "nope"), 0);
  EXPECT_FALSE(f.is_open());
  EXPECT_TRUE(pc::machine().files.empty());
}

TEST_F(PcDos, FilesAreOnlyReadWhateverTheOpenMode) {
  fs::permissions(root / "notes.txt", fs::perms::owner_read | fs::perms::group_read);
  auto before = fs::last_write_time(root / "notes.txt");
  pc::set_file_mode(2);  // read/write, as the runtime opens by default
  EXPECT_EQ(pc::file_mode(), 2);
  pc::File f;
  EXPECT_EQ(open(f, "NOTES.TXT", 1), 0);
  std::array<std::uint8_t, 10> buf{};
  pc::file_read(f, buf.data(), 10);
  EXPECT_EQ(pc::io_result(), 0);
  EXPECT_EQ(buf[9], 9);
  pc::file_close(f);
  EXPECT_EQ(fs::file_size(root / "notes.txt"), 10u);
  EXPECT_EQ(fs::last_write_time(root / "notes.txt"), before);
  pc::set_file_mode(0x20);
  EXPECT_EQ(pc::file_mode(), 0x20);
}

TEST_F(PcDos, FileLargerThanSixteenMegabytesIsRefused) {
  { std::ofstream big(root / "big.dat", std::ios::binary); }
  fs::resize_file(root / "big.dat", 16u * 1024u * 1024u + 1u);
  pc::File f;
  EXPECT_EQ(open(f, "BIG.DAT"), 8);
  EXPECT_FALSE(f.is_open());
  fs::resize_file(root / "big.dat", 16u * 1024u * 1024u);
  EXPECT_EQ(open(f, "BIG.DAT", 1024), 0);
  EXPECT_EQ(pc::file_size(f), 16 * 1024);
  pc::file_close(f);
}

TEST_F(PcDos, TimeOfDayComesFromTheHostClock) {
  host.clock = ((13 * 60 + 45) * 60 + 7) * 1000 + 897;
  pc::TimeOfDay t = pc::get_time();
  EXPECT_EQ(t.hours, 13);
  EXPECT_EQ(t.minutes, 45);
  EXPECT_EQ(t.seconds, 7);
  EXPECT_EQ(t.hundredths, 89);
}

// --- Random generator ---------------------------------------------------------

TEST_F(PcDos, RandomFollowsTheBorlandGenerator) {
  pc::set_random_seed(0);
  // seed 1, 134775814, ... : values (seed x bound) >> 32
  std::uint32_t seed = 0;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 134775813u + 1u;
    int bound = 1 + i % 25;
    int expected = static_cast<int>(
        (static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(bound)) >> 32);
    int got = pc::random_below(bound);
    ASSERT_EQ(got, expected) << i;
    ASSERT_GE(got, 0);
    ASSERT_LT(got, bound);
  }
  pc::set_random_seed(0);
  pc::random_below(100);
  EXPECT_EQ(pc::machine().rand_seed, 1u);
  EXPECT_EQ(pc::random_below(100), 3);  // 134775814 x 100 >> 32
  EXPECT_EQ(pc::random_below(0), 0);
  EXPECT_EQ(pc::random_below(-5), 0);
}

TEST_F(PcDos, RandomizeSeedsFromTheTimeOfDay) {
  host.clock = ((10 * 60 + 2) * 60 + 3) * 1000 + 450;
  pc::randomize();
  EXPECT_EQ(pc::machine().rand_seed, (10u << 24) | (2u << 16) | (3u << 8) | 45u);
  int first = pc::random_below(1000);
  pc::randomize();
  EXPECT_EQ(pc::random_below(1000), first);  // the same time gives the same numbers
  host.clock += 10;
  pc::randomize();
  EXPECT_NE(pc::machine().rand_seed, (10u << 24) | (2u << 16) | (3u << 8) | 45u);
}

}  // namespace
