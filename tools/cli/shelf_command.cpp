// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make shelf: puts game disks on the web page's shelf in a served
// folder. Each disk is copied to SITE/disks/NAME/ (NAME its folder's name,
// the name in the page's links) and listed in SITE/disks/shelf.json with its
// shown name, description and files; a disk that check finds faults in is
// put there marked with the first of them.
#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "check_library.h"
#include "commands.h"
#include "files.h"
#include "host/files/output_path.h"
#include "library_source.h"
#include "library_writer.h"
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

// The disk's files: its folder's regular files, sorted. Empty error when
// they can be put on the shelf.
std::vector<std::string> disk_files(const fs::path& from, std::string& error) {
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
  return names;
}

// Copies the named files of from into the folder to, each through the
// tool's whole-file writer. False with error.
bool copy_disk(const fs::path& from, const std::vector<std::string>& names, const fs::path& to,
               std::string& error) {
  for (const auto& n : names) {
    const auto bytes = read_file(from / n, error);
    if (!bytes || !write_whole_file(to / n, *bytes, error)) return false;
  }
  return true;
}

// Replaces the disk's folder on the shelf by the one filled beside it under
// the temporary tag.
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

// The files the shelf's list names for the disk id, which an earlier run put
// in its folder.
std::set<std::string> listed_files(const json& shelf, const std::string& id) {
  std::set<std::string> names;
  for (const auto& d : shelf["disks"]) {
    if (!d.is_object() || d.value("id", "") != id || !d.contains("files") || !d["files"].is_array())
      continue;
    for (const auto& f : d["files"])
      if (f.is_string()) names.insert(f.get<std::string>());
  }
  return names;
}

// Whether the disk's folder on the shelf may be made anew: nothing there, or
// a folder (not a link to one) holding only what the shelf put there (the
// files listed for it, or the disk's own). False with error.
bool may_replace_disk_folder(const fs::path& dir, const std::set<std::string>& listed,
                             const std::vector<std::string>& files, std::string& error) {
  std::string foreign;
  const auto own = [&](const std::string& n) {
    if (listed.count(n) != 0 || std::binary_search(files.begin(), files.end(), n)) return true;
    foreign = n;
    return false;
  };
  if (host::may_write_folder(dir, own, error)) return true;
  if (!foreign.empty())
    error = fill(tr("{1} holds {2}, which is none of the disk's files on the shelf; move it "
                    "away first"),
                 {dir.string(), foreign});
  return false;
}

}  // namespace

int run_shelf(const ShelfOptions& options) {
  const fs::path disks_dir = options.site / "disks";
  const fs::path list_file = disks_dir / kShelfFile;
  for (const auto& disk : options.disks) {
    const std::string folder = disk_folder(disk).filename().string();
    if (!usable_disk_name(folder)) {
      say_error(fill(tr("\"{1}\" cannot be a disk's name in a link: use letters, digits, "
                        "- and _"),
                     {folder}));
      return kStatusUsage;
    }
  }
  // Every output is checked before anything is written: the list, then each
  // disk's folder.
  std::string error;
  if (!host::may_write_file(list_file, error)) {
    say_error(error);
    return kStatusInputFaults;
  }
  json shelf = read_shelf(list_file);
  std::vector<std::vector<std::string>> files;
  for (const auto& given : options.disks) {
    const fs::path disk = disk_folder(given);
    const std::string folder = disk.filename().string();
    files.push_back(disk_files(disk, error));
    if (!error.empty() || !may_replace_disk_folder(disks_dir / folder, listed_files(shelf, folder),
                                                   files.back(), error)) {
      say_error(error);
      return kStatusInputFaults;
    }
  }
  std::error_code ec;
  fs::create_directories(disks_dir, ec);
  if (ec) {
    say_error(fill(tr("{1} cannot be written"), {disks_dir.string()}));
    return kStatusInputFaults;
  }
  if (options.no_sample) shelf["sample"] = false;
  for (std::size_t i = 0; i < options.disks.size(); ++i) {
    const fs::path disk = disk_folder(options.disks[i]);
    const std::string folder = disk.filename().string();
    const LibraryFaults faults = check_library(disk);
    const fs::path temp = disks_dir / (folder + kTempTag);
    fs::remove_all(temp, ec);
    if (!copy_disk(disk, files[i], temp, error) || !put_in_place(temp, disks_dir / folder, error)) {
      fs::remove_all(temp, ec);
      say_error(error);
      return kStatusInputFaults;
    }
    const ShownName shown = shown_name(disk, folder);
    json entry{{"id", folder},
               {"name", shown.name},
               {"description", shown.description},
               {"files", files[i]}};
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
  const std::string text = shelf.dump(2) + "\n";
  if (!write_whole_file(list_file, std::vector<std::uint8_t>(text.begin(), text.end()), error)) {
    say_error(error);
    return kStatusInputFaults;
  }
  return kStatusDone;
}

}  // namespace tools
