// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' folder of an input's files: whatever the inputs before
// it held, an input sees exactly its own files with their bytes, in the
// folder and through the DOS layer, also once the layer's listing of a folder
// reused for the same names has settled and is kept.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fuzz_input.h"
#include "pc/dos.h"
#include "support/in_process.h"

namespace fs = std::filesystem;

namespace {

using Input = std::vector<fuzz::NamedFile>;

// What an input's folder must hold: its names, the last file of a name.
std::map<std::string, std::string> expected(const Input& in) {
  std::map<std::string, std::string> files;
  for (const fuzz::NamedFile& f : in) files[f.name] = f.bytes;
  return files;
}

std::map<std::string, std::string> held(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// The file as the program reads it on C:, or the DOS error.
std::string dos_read(const std::string& name, int& error) {
  pc::File f;
  pc::file_open(f, pc::Text(name), 1);
  error = pc::io_result();
  if (error != 0) return "";
  std::string bytes(static_cast<std::size_t>(pc::file_size(f)), '\0');
  pc::file_read(f, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  pc::file_close(f);
  pc::io_result();
  return bytes;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Inputs one after another: names added, removed, the same names again with
// other bytes, a name in other letters, no files, a name twice, the first
// names again.
std::vector<Input> changes() {
  return {
      {{"HBINDX.DAT", "one"}, {"ZUdud1.dat", "a"}},
      {{"HBINDX.DAT", "two"}, {"ZUdud1.dat", "a"}, {"ZUdud2.dat", "b"}},
      {{"HBINDX.DAT", "three"}},
      {{"HBINDX.DAT", "four"}, {"ZUdud1.dat", "c"}},
      {{"hbindx.dat", "lower"}},
      {},
      {{"ZUdud1.dat", "first"}, {"HBNAM.DAT", "n"}, {"ZUdud1.dat", "last"}},
      {{"HBINDX.DAT", "one"}, {"ZUdud1.dat", "a"}},
  };
}

void check_each_input_sees_only_its_own_files(const std::vector<Input>& sequence) {
  std::set<std::string> every_name;
  for (const Input& in : sequence)
    for (const fuzz::NamedFile& f : in) every_name.insert(upper(f.name));
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    const fs::path& folder = fuzz::fill_folder(sequence[i]);
    const auto want = expected(sequence[i]);
    EXPECT_EQ(held(folder), want);

    const vt::InProcess pc("", "10:00:00", folder);  // C: the folder, C:\ current
    std::map<std::string, std::string> want_dos;
    for (const auto& [name, bytes] : want) want_dos[upper(name)] = bytes;
    for (const std::string& name : every_name) {
      int error = 0;
      const std::string bytes = dos_read(name, error);
      const auto w = want_dos.find(name);
      if (w == want_dos.end()) {
        EXPECT_EQ(error, pc::kErrFileNotFound) << name;
      } else {
        EXPECT_EQ(error, 0) << name;
        EXPECT_EQ(bytes, w->second) << name;
      }
    }
  }
}

TEST(FuzzFolder, EachInputSeesExactlyItsOwnFiles) {
  // After the changes, more sets of names than the folders kept, and the
  // first set again.
  std::vector<Input> sequence = changes();
  std::deque<std::string> bytes;  // what the inputs' files view
  for (int i = 0; i < 40; ++i) {
    bytes.emplace_back(i, 'x');
    sequence.push_back({{"HBINDX.DAT", "set"}, {"F" + std::to_string(i) + ".DAT", bytes.back()}});
  }
  sequence.push_back({{"HBINDX.DAT", "five"}, {"ZUdud1.dat", "d"}});
  check_each_input_sees_only_its_own_files(sequence);
}

TEST(FuzzFolder, EachInputSeesExactlyItsOwnFilesOnceTheListingsAreKept) {
  // The DOS layer keeps no listing of a folder changed within the last two
  // seconds: the second pass finds the first pass's folders settled.
  check_each_input_sees_only_its_own_files(changes());
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  check_each_input_sees_only_its_own_files(changes());
}

}  // namespace
