// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS layer reads only files inside a drive, even while another process
// swaps a game file between a real file and a link to a file outside the
// drive: what is checked is the file that is read. Links that stay inside
// the drive keep working. The files open together on a drive come from one
// folder, even when the tool exchanges the folder between two opens.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace fs = std::filesystem;

namespace {

struct TestHost final : pc::Host {
  std::uint32_t time_of_day_ms() override { return 0; }
  void delay(std::uint32_t) override {}
  void poll_keys(pc::KeyPoll) override { pc::halt(3); }
  void beep() override {}
};

std::vector<std::uint8_t> read_whole(const char* dos_path, int& error) {
  pc::File f;
  pc::file_open(f, pc::Text(dos_path), 1);
  error = pc::io_result();
  std::vector<std::uint8_t> bytes;
  if (error != 0) return bytes;
  bytes.resize(static_cast<std::size_t>(pc::file_size(f)));
  pc::file_read(f, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  pc::file_close(f);
  pc::io_result();
  return bytes;
}

TEST(DosRace, ALinkSwappedInAfterTheCheckIsNeverRead) {
  const fs::path base = vt::temp_dir("dos-race");
  const fs::path drive = base / "drive", outside = base / "outside";
  fs::create_directories(drive);
  fs::create_directories(outside);
  const std::vector<std::uint8_t> inside_bytes(1350, 'i'), outside_bytes(1350, 'o');
  vt::write_bytes(drive / "real.dat", inside_bytes);
  vt::write_bytes(outside / "ZUdud1.dat", outside_bytes);
  // A link that stays inside the drive is read as today.
  fs::create_symlink("real.dat", drive / "ZUdud1.dat");
  TestHost host;
  pc::reset_machine(&host);
  pc::map_drive('C', drive);
  pc::set_current_drive('C');
  int error = -1;
  EXPECT_EQ(read_whole("C:\\ZUDUD1.DAT", error), inside_bytes);
  EXPECT_EQ(error, 0);

  // Another process swaps the name between a real file and a link out, each
  // step one rename, so that the name always exists.
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    for (int i = 0; !stop; ++i) {
      std::error_code ec;
      const fs::path next = drive / "next.tmp";
      fs::remove(next, ec);
      if (i % 2 == 0) {
        fs::create_symlink(outside / "ZUdud1.dat", next, ec);
      } else {
        fs::copy_file(drive / "real.dat", next, ec);
      }
      fs::rename(next, drive / "ZUdud1.dat", ec);
    }
  });
  int read_inside = 0, refused = 0, read_outside = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end && read_outside == 0) {
    const auto bytes = read_whole("C:\\ZUDUD1.DAT", error);
    if (error != 0) {
      ++refused;
    } else if (bytes == outside_bytes) {
      ++read_outside;
    } else if (bytes == inside_bytes) {
      ++read_inside;
    }
  }
  stop = true;
  swapper.join();
  pc::machine().host = nullptr;
  std::printf("%d reads of the file inside, %d refused, %d of the file outside\n", read_inside,
              refused, read_outside);
  EXPECT_EQ(read_outside, 0) << "a file outside the drive was read";
  EXPECT_GT(read_inside, 0);
  EXPECT_GT(refused, 0);
}

// The catalogue's two files of one library, each marked with the library's
// letter.
void write_library(const fs::path& dir, char letter) {
  fs::create_directories(dir);
  vt::write_bytes(dir / "HbNam.Dat", std::vector<std::uint8_t>(300, letter));
  vt::write_bytes(dir / "HbInd.Dat", std::vector<std::uint8_t>(40, letter));
}

TEST(DosRace, FilesOpenTogetherComeFromOneLibraryWhenTheFolderIsExchangedBetween) {
  // After the exchange the old library sits beside the folder, and the tool
  // then removes it (or not yet).
  for (const bool old_removed : {false, true}) {
    SCOPED_TRACE(old_removed ? "old library removed" : "old library still beside");
    const fs::path base = vt::temp_dir("dos-exchange");
    const fs::path lib = base / "lib", side = base / "lib.new";
    write_library(lib, 'o');
    write_library(side, 'n');
    TestHost host;
    pc::reset_machine(&host);
    pc::map_drive('C', lib);
    pc::set_current_drive('C');

    pc::File names, index;
    pc::file_open(names, pc::Text("C:\\HBNAM.DAT"), 100);
    ASSERT_EQ(pc::io_result(), 0);
    ASSERT_EQ(::renameat2(AT_FDCWD, side.c_str(), AT_FDCWD, lib.c_str(), RENAME_EXCHANGE), 0);
    if (old_removed) fs::remove_all(side);
    pc::file_open(index, pc::Text("C:\\HBIND.DAT"), 40);
    ASSERT_EQ(pc::io_result(), 0);

    std::array<std::uint8_t, 100> name_record{};
    std::array<std::uint8_t, 40> index_record{};
    pc::file_read(index, index_record.data(), 1);
    pc::file_read(names, name_record.data(), 1);
    EXPECT_EQ(pc::io_result(), 0);
    EXPECT_EQ(index_record[0], 'n');
    EXPECT_EQ(name_record[0], index_record[0]) << "the names file and the index of two libraries";
    pc::file_close(names);
    pc::file_close(index);

    // Alone, a file is read from the library the folder holds now.
    int error = -1;
    EXPECT_EQ(read_whole("C:\\HBNAM.DAT", error), std::vector<std::uint8_t>(300, 'n'));
    EXPECT_EQ(error, 0);
    pc::machine().host = nullptr;
  }
}

}  // namespace
