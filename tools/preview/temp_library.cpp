// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_library.h"

#include <cstdlib>
#include <string>

#include "library/catalogue_format.h"
#include "library_writer.h"

namespace tools {

TempLibrary::TempLibrary() {
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  // mkdtemp replaces the X's in this string itself and makes the folder, so pattern holds the real
  // name afterwards. On failure dir_ stays empty, which ok() reports.
  std::string pattern =
      ((ec ? std::filesystem::path("/tmp") : base) / "vorur-make-XXXXXX").string();
  if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
}

TempLibrary::~TempLibrary() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool write_compiled_library(const std::filesystem::path& dir, const CompiledLibrary& compiled,
                            const CompiledGame* only, std::string& error) {
  library::IndexRecord index{};
  // Records stand in the names file by game number, so the highest number sets its length: games 2
  // and 5 need five records, with 1, 3 and 4 left zero. A game written alone keeps its number, and
  // so its offset.
  int highest = 0;
  for (const auto& g : compiled.games)
    if (!only || &g == only) highest = std::max(highest, g.number);
  std::vector<std::uint8_t> names(static_cast<std::size_t>(highest) * library::kNamesRecordBytes,
                                  0);
  auto write = [&](const OutputFile& f) { return write_whole_file(dir / f.name, f.bytes, error); };
  for (const auto& g : compiled.games) {
    if (only && &g != only) continue;
    std::copy(g.names_record.begin(), g.names_record.end(),
              names.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(g.number - 1) *
                                                          library::kNamesRecordBytes));
    library::set_index_in_use(index, g.number, 1);
    library::set_index_position(index, g.number, static_cast<std::uint8_t>(only ? 1 : g.position));
    if (!write(g.file)) return false;
    for (const auto& s : compiled.slides)
      if (s.name == g.slide_name && !write(s)) return false;
  }
  if (!only) {
    if (compiled.title && !write(*compiled.title)) return false;
    if (compiled.splash && !write(*compiled.splash)) return false;
  }
  // The catalogue goes last, after the files it refers to; a failed write before it leaves the
  // folder without one.
  return write({library::kNamesFileName, names}) &&
         write({library::kIndexFileName, std::vector<std::uint8_t>(index.begin(), index.end())});
}

}  // namespace tools
