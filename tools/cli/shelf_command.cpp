// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make shelf: puts game disks on the web page's shelf in a served
// folder. Each disk is copied to SITE/disks/NAME/ (NAME its folder's name,
// the name in the page's links) and listed in SITE/disks/shelf.json with its
// shown name, description and files; a disk that check finds faults in is
// put there marked with the first of them.
#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "check_library.h"
#include "commands.h"
#include "files.h"
#include "library_source.h"
#include "messages.h"
#include "tool_say.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kShelfFile = "shelf.json";
constexpr const char* kTempTag = ".vorur-shelf-tmp";
// A disk is a diskette's worth of files: the page refuses far more.
constexpr std::size_t kMostDiskFiles = 2000;

// A folder name that works as a path and in a link: no separators, no dot
// first (hidden, "." and ".."), no control characters, not the list's name.
bool usable_disk_name(const std::string& name) {
  if (name.empty() || name.front() == '.' || name == kShelfFile) return false;
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%' ||
        c == '&' || c == '+')
      return false;
  return true;
}

struct ShownName {
  std::string name, description;
};

// The name and description from NAME.toml beside the disk's folder, else the
// folder's name; a faulty NAME.toml is said and the folder's name used.
ShownName shown_name(const fs::path& disk, const std::string& folder) {
  ShownName shown{folder, ""};
  const fs::path about = disk.parent_path() / (folder + ".toml");
  std::error_code ec;
  if (!fs::is_regular_file(about, ec)) return shown;
  std::string error;
  const auto bytes = read_file(about, error);
  const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  int line = 0;
  if (const std::string deep = bytes ? toml_depth_problem(text, line) : error; !deep.empty()) {
    std::fprintf(stderr, "%s%s\n", tr("warning: "),
                 (bytes ? Where{about.string(), line}.str() + ": " + deep : deep).c_str());
    return shown;
  }
  try {
    const toml::table t = toml::parse(text, about.string());
    if (auto n = t["name"].value<std::string>(); n && !n->empty()) shown.name = *n;
    if (auto d = t["description"].value<std::string>()) shown.description = *d;
  } catch (const toml::parse_error& e) {
    std::fprintf(stderr, "%s%s: %s\n", tr("warning: "), about.string().c_str(),
                 std::string(e.description()).c_str());
  }
  return shown;
}

// The disk's files (its folder's regular files, sorted), copied into to.
// Empty error when done.
std::vector<std::string> copy_disk(const fs::path& from, const fs::path& to, std::string& error) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(from, ec)) {
    if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
  }
  if (ec) {
    error = from.string() + ": " + ec.message();
    return {};
  }
  if (names.size() > kMostDiskFiles) {
    error = fill(tr("{1}: {2} files, too many for a game disk"),
                 {from.string(), std::to_string(names.size())});
    return {};
  }
  std::sort(names.begin(), names.end());
  fs::create_directories(to, ec);
  for (const auto& n : names) {
    auto bytes = read_file(from / n, error);
    if (!bytes) return {};
    std::ofstream out(to / n, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    if (!out.flush()) {
      error = fill(tr("{1} cannot be written"), {(to / n).string()});
      return {};
    }
  }
  return names;
}

// Replaces the path by what was written beside it under the temporary tag.
bool put_in_place(const fs::path& temp, const fs::path& final_path, std::string& error) {
  std::error_code ec;
  fs::remove_all(final_path, ec);
  fs::rename(temp, final_path, ec);
  if (ec) error = fill(tr("{1} cannot be written"), {final_path.string()}) + ": " + ec.message();
  return !ec;
}

// The disk's folder as given ("games/animals/" is games/animals).
fs::path disk_folder(const fs::path& given) {
  const fs::path p = given.lexically_normal();
  return p.filename().empty() ? p.parent_path() : p;
}

json read_shelf(const fs::path& file) {
  std::string error;
  std::error_code ec;
  if (!fs::exists(file, ec)) return json{{"sample", true}, {"disks", json::array()}};
  auto bytes = read_file(file, error);
  json shelf = bytes ? json::parse(bytes->begin(), bytes->end(), nullptr, false) : json();
  if (!shelf.is_object() || !shelf.contains("disks") || !shelf["disks"].is_array()) {
    std::fprintf(stderr, "%s%s\n", tr("warning: "),
                 fill(tr("{1} is not a shelf list; it is written anew"), {file.string()}).c_str());
    return json{{"sample", true}, {"disks", json::array()}};
  }
  return shelf;
}

}  // namespace

int run_shelf(const ShelfOptions& options) {
  const fs::path disks_dir = options.site / "disks";
  std::error_code ec;
  fs::create_directories(disks_dir, ec);
  if (ec) {
    say_error(fill(tr("{1} cannot be written"), {disks_dir.string()}));
    return kStatusInputFaults;
  }
  for (const auto& disk : options.disks) {
    const std::string folder = disk_folder(disk).filename().string();
    if (!usable_disk_name(folder)) {
      say_error(fill(tr("\"{1}\" cannot be a disk's name in a link: use letters, digits, "
                        "- and _"),
                     {folder}));
      return kStatusUsage;
    }
  }
  json shelf = read_shelf(disks_dir / kShelfFile);
  if (options.no_sample) shelf["sample"] = false;
  for (const auto& given : options.disks) {
    const fs::path disk = disk_folder(given);
    const std::string folder = disk.filename().string();
    const LibraryFaults faults = check_library(disk);
    std::string error;
    const fs::path temp = disks_dir / (folder + kTempTag);
    fs::remove_all(temp, ec);
    const std::vector<std::string> files = copy_disk(disk, temp, error);
    if (!error.empty() || !put_in_place(temp, disks_dir / folder, error)) {
      fs::remove_all(temp, ec);
      say_error(error);
      return kStatusInputFaults;
    }
    const ShownName shown = shown_name(disk, folder);
    json entry{
        {"id", folder}, {"name", shown.name}, {"description", shown.description}, {"files", files}};
    if (!faults.lines.empty()) {
      entry["damaged"] = faults.lines.front();
      std::printf(
          "%s%s\n", tr("warning: "),
          fill(tr("{1} is damaged and marked so on the shelf: {2}"), {folder, faults.lines.front()})
              .c_str());
    } else {
      std::printf("%s\n", fill(trn("{1}: {2} listed game, on the shelf",
                                   "{1}: {2} listed games, on the shelf",
                                   static_cast<unsigned long>(faults.listed)),
                               {folder, std::to_string(faults.listed)})
                              .c_str());
    }
    auto& list = shelf["disks"];
    bool replaced = false;
    for (auto& old : list) {
      if (old.is_object() && old.value("id", "") == folder) {
        old = entry;
        replaced = true;
      }
    }
    if (!replaced) list.push_back(entry);
  }
  std::string error;
  const fs::path temp = disks_dir / (std::string(kShelfFile) + kTempTag);
  {
    std::ofstream out(temp, std::ios::binary);
    out << shelf.dump(2) << '\n';
    if (!out.flush()) error = fill(tr("{1} cannot be written"), {temp.string()});
  }
  if (!error.empty() || !put_in_place(temp, disks_dir / kShelfFile, error)) {
    fs::remove(temp, ec);
    say_error(error);
    return kStatusInputFaults;
  }
  return kStatusDone;
}

}  // namespace tools
