// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make-core-test (node): the tool's core in WebAssembly builds a
// library from a source in memory; each of its files must be byte for byte
// the file that the native vorur-make built from the same source.
//
//   node vorur-make-core-test.js SOURCE LIBRARY [KEEP]
//
// SOURCE is a TOML or CSV file; the files of its folder (and below) are
// copied into memory first, LIBRARY is the native build's folder. KEEP, a
// folder, gets the files the core built, to look at.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "build_library.h"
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
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: vorur-make-core-test SOURCE LIBRARY [KEEP]\n");
    return 2;
  }
  tools::use_web_services();
  const fs::path source(argv[1]), library(argv[2]);
  tools::MemoryFileSystem memory;
  for (const auto& e : fs::recursive_directory_iterator(source.parent_path()))
    if (e.is_regular_file())
      memory.add_file(fs::path("source") / fs::relative(e.path(), source.parent_path()),
                      file_bytes(e.path()));

  tools::BuildRequest request;
  request.source = fs::path("source") / source.filename();
  request.out_dir = "library";
  const tools::BuildResult built = tools::build_library(memory, request);
  for (const auto& d : built.diagnostics.items)
    std::printf("%s: %s: %s\n", d.error() ? "error" : "warning", d.where.str().c_str(),
                d.message.text().c_str());

  int passed = 0, failed = 0;
  auto check = [&](bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
    (ok ? passed : failed)++;
  };
  check(built.outcome == tools::BuildResult::Outcome::kWritten,
        "the core builds " + source.filename().string() + " in memory");
  std::set<std::string> native;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(library, ec))
    native.insert(e.path().filename().string());
  for (const auto& name : memory.list("library")) {
    const auto* bytes = memory.file(fs::path("library") / name);
    check(native.count(name) && bytes && *bytes == file_bytes(library / name),
          name + " is byte for byte the native build's");
    native.erase(name);
    if (argc == 4 && bytes) {
      std::ofstream out(fs::path(argv[3]) / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes->data()),
                static_cast<std::streamsize>(bytes->size()));
    }
  }
  for (const auto& name : native) check(false, name + " of the native build is built too");
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
