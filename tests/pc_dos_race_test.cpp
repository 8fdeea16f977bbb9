// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS layer reads only files inside a drive, even while another process
// swaps a game file between a real file and a link to a file outside the
// drive: what is checked is the file that is read. Links that stay inside
// the drive keep working.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
