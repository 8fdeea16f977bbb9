// SPDX-License-Identifier: GPL-3.0-or-later
// What one file open of the DOS layer costs, its check that the file lies
// inside the drive included: a game file of 25 records in a library folder of
// 30 files, opened, read whole and closed, by its name in capitals as the
// program names it; in the drive's root and one folder down; and the same
// file opened by the host directly (open, fstat, read, close) for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos.h"
#include "pc/halt.h"
#include "pc/machine.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kGameFileBytes = 25 * 160;

struct Clockless final : pc::Host {
  std::uint32_t time_of_day_ms() override { return 0; }
  void delay(std::uint32_t) override {}
  void poll_keys(pc::KeyPoll) override { pc::halt(3); }
  void beep() override {}
};

// A library folder as the tool writes it (files in mixed case, one folder
// "Sub" holding a copy), mapped as drive C:. Made once; old enough that its
// names are kept between opens.
const fs::path& library() {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("vorur-dos-bench-" + std::to_string(::getpid()));
    fs::create_directories(d / "Sub");
    const std::string bytes(kGameFileBytes, 'g');
    for (int i = 1; i <= 28; ++i)
      std::ofstream(d / ("ZUdud" + std::to_string(i) + ".dat")) << bytes;
    std::ofstream(d / "HBNAM.DAT") << bytes;
    std::ofstream(d / "Sub" / "ZUdud1.dat") << bytes;
    // A folder changed in the last two seconds is listed at every open.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    return d;
  }();
  return dir;
}

struct Removed {
  ~Removed() {
    std::error_code ec;
    fs::remove_all(library(), ec);
  }
} g_removed;

Clockless g_host;

void map_library() {
  pc::reset_machine(&g_host);
  pc::map_drive('C', library());
  pc::set_current_drive('C');
}

void open_read_close(benchmark::State& state, const char* dos_path) {
  map_library();
  std::array<std::uint8_t, kGameFileBytes> buf{};
  for (auto _ : state) {
    pc::File f;
    pc::file_open(f, pc::Text(dos_path), 160);
    pc::file_read(f, buf.data(), 25);
    pc::file_close(f);
    if (pc::io_result() != 0) state.SkipWithError("the open failed");
    benchmark::DoNotOptimize(buf);
  }
}

void BM_DosOpenInTheRoot(benchmark::State& state) {
  open_read_close(state, "C:\\ZUDUD7.DAT");
}
BENCHMARK(BM_DosOpenInTheRoot);

void BM_DosOpenOneFolderDown(benchmark::State& state) {
  open_read_close(state, "C:\\SUB\\ZUDUD1.DAT");
}
BENCHMARK(BM_DosOpenOneFolderDown);

void BM_DosOpenOfAMissingFile(benchmark::State& state) {
  map_library();
  for (auto _ : state) {
    pc::File f;
    pc::file_open(f, pc::Text("C:\\ZUDUD99.DAT"), 160);
    benchmark::DoNotOptimize(pc::io_result());
  }
}
BENCHMARK(BM_DosOpenOfAMissingFile);

void BM_HostOpenDirectly(benchmark::State& state) {
  const std::string path = (library() / "ZUdud7.dat").string();
  std::vector<std::uint8_t> buf(kGameFileBytes);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    benchmark::DoNotOptimize(::read(fd, buf.data(), buf.size()));
    ::close(fd);
  }
}
BENCHMARK(BM_HostOpenDirectly);

}  // namespace

BENCHMARK_MAIN();
