// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make-core-test (node): the tool's core in WebAssembly, reading the
// native build's library into memory and writing its catalogue back; each
// file must come back byte for byte.
//
//   node vorur-make-core-test.js LIBRARY
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "disk.h"
#include "memory_file_system.h"
#include "web_services.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorur-make-core-test LIBRARY\n");
    return 2;
  }
  tools::use_web_services();
  tools::MemoryFileSystem memory;
  for (const auto& e : fs::directory_iterator(argv[1]))
    memory.add_file(fs::path("disk") / e.path().filename(), file_bytes(e.path()));
  int passed = 0, failed = 0;
  auto check = [&](bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
    (ok ? passed : failed)++;
  };
  const tools::Disk disk = tools::read_disk(memory, "disk");
  check(disk.holds_catalogue(), "the library holds a catalogue");
  if (disk.holds_catalogue()) {
    check(disk.catalogue->index_file() == *memory.file("disk/" + *disk.index_file),
          "the index file comes back byte for byte");
    check(disk.catalogue->names_file() == *memory.file("disk/" + *disk.names_file),
          "the names file comes back byte for byte");
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
