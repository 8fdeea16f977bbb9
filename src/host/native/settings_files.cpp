// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/native/settings_files.h"

#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "host/display/toml_depth.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsName = "vorur/settings.toml";
constexpr std::string_view kStateName = "vorur/state.toml";
// Settings and state files are a few lines; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// The base folder an XDG variable names, or HOME/fallback when it is unset,
// empty or not absolute (as the base directory rules say to ignore it then).
fs::path xdg_home(const char* variable, const char* fallback) {
  fs::path p = environment(variable);
  if (!p.empty() && p.is_absolute()) return p;
  std::string home = environment("HOME");
  if (home.empty()) return {};
  return fs::path(home) / fallback;
}

// --- values ------------------------------------------------------------------

// A folder: absolute, or "~/..." under the home folder. One that is not
// there (a share not mounted, a disk not inserted) is not a fault of the
// file: `missing` says so and the setting is left out.
bool folder_value(const toml::node& v, std::string& out, std::string& error, bool& missing) {
  const auto* s = v.as_string();
  if (s == nullptr) {
    error = "wants a folder in quotes";
    return false;
  }
  std::string path = s->get();
  if (path == "~" || path.rfind("~/", 0) == 0) {
    std::string home = environment("HOME");
    if (home.empty()) {
      error = "names a folder under ~ but HOME is not set";
      return false;
    }
    path = home + path.substr(1);
  }
  if (path.empty() || !fs::path(path).is_absolute()) {
    error = "wants a whole path (/... or ~/...), not \"" + s->get() + "\"";
    return false;
  }
  std::error_code ec;
  missing = !fs::is_directory(path, ec);
  if (missing) {
    error = "names no folder there now: " + path + " (left out)";
    return true;
  }
  out = path;
  return true;
}

bool whole_number(const toml::node& v, int lowest, int highest, int& out, std::string& error) {
  const auto* n = v.as_integer();
  if (n == nullptr || n->get() < lowest || n->get() > highest) {
    error =
        "wants a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    return false;
  }
  out = static_cast<int>(n->get());
  return true;
}

bool yes_no(const toml::node& v, bool& out, std::string& error) {
  const auto* b = v.as_boolean();
  if (b == nullptr) {
    error = "wants true or false";
    return false;
  }
  out = b->get();
  return true;
}

bool one_of(const toml::node& v, std::initializer_list<std::string_view> choices, std::string& out,
            std::string& error) {
  const auto* s = v.as_string();
  if (s != nullptr && std::find(choices.begin(), choices.end(), s->get()) != choices.end()) {
    out = s->get();
    return true;
  }
  error = "wants one of";
  for (std::string_view c : choices) error += std::string(" \"") + std::string(c) + "\"";
  return false;
}

struct Fault {
  std::size_t line = 0;
  std::string text;
};

// What one file says: faults (the file is not used), notes (it is used).
struct Findings {
  std::vector<Fault> faults, notes;
};

// drives = { A = "/media/floppy", D = "~/more-games" }: the letters other than
// C (which is the games folder) mapped to host folders. A letter replaces the
// same letter of a file read before; the others stay.
void drive_table(const toml::node& v, Options& o, Findings& found) {
  std::vector<Fault>& faults = found.faults;
  const auto* t = v.as_table();
  if (t == nullptr) {
    faults.push_back({v.source().begin.line, "drives wants a table of letter = folder"});
    return;
  }
  bool ok = true;
  std::vector<std::pair<char, std::string>> drives = o.drives;
  for (const auto& [key, value] : *t) {
    const std::size_t line = value.source().begin.line;
    std::string_view name = key.str();
    const char letter =
        name.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))) : 0;
    if (letter < 'A' || letter > 'Z' || letter == 'C') {
      faults.push_back({line, "drives: \"" + std::string(name) +
                                  "\" is not a drive letter A, B or D to Z (drive C: is games)"});
      ok = false;
      continue;
    }
    std::string path, error;
    bool missing = false;
    if (!folder_value(value, path, error, missing)) {
      faults.push_back({line, std::string("drives.") + letter + " " + error});
      ok = false;
      continue;
    }
    if (missing) {
      found.notes.push_back({line, std::string("drives.") + letter + " " + error});
      continue;
    }
    auto same = std::find_if(drives.begin(), drives.end(),
                             [&](const auto& d) { return d.first == letter; });
    if (same != drives.end()) {
      same->second = path;
    } else {
      drives.emplace_back(letter, path);
    }
  }
  if (ok) o.drives = std::move(drives);
}

// One key of the file: its name and how its value reaches Options. An apply
// that returns false has put the fault in `error`; one that returns true with
// an `error` has left the key out and says why.
using Apply = bool (*)(const toml::node& value, Options& options, std::string& error);
struct Key {
  std::string_view name;
  Apply apply;
};

constexpr Key kKeys[] = {
    {"games",
     [](const toml::node& v, Options& o, std::string& e) {
       bool missing = false;
       return folder_value(v, o.games, e, missing);
     }},
    {"keyboard",
     [](const toml::node& v, Options& o, std::string& e) {
       return one_of(v, {"us", "system"}, o.keyboard, e);
     }},
    {"volume", [](const toml::node& v, Options& o,
                  std::string& e) { return whole_number(v, 0, 100, o.volume, e); }},
    {"mute", [](const toml::node& v, Options& o, std::string& e) { return yes_no(v, o.mute, e); }},
    {"scale", [](const toml::node& v, Options& o,
                 std::string& e) { return whole_number(v, 1, kMaxScale, o.scale, e); }},
    {"fullscreen",
     [](const toml::node& v, Options& o, std::string& e) { return yes_no(v, o.fullscreen, e); }},
    {"mouse",
     [](const toml::node& v, Options& o, std::string& e) { return yes_no(v, o.mouse, e); }},
    {"renderer",
     [](const toml::node& v, Options& o, std::string& e) {
       return one_of(v, {"auto", "software", "gpu"}, o.renderer, e);
     }},
};

std::string where(const fs::path& file, std::size_t line) {
  return file.string() + ":" + std::to_string(line) + ": ";
}

// Parses a small TOML file; false with faults when it cannot be read or parsed.
bool parse_small_file(const fs::path& file, toml::table& root, std::vector<std::string>& messages) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(file, ec)) {
    messages.push_back(file.string() + ": cannot be read");
    return false;
  }
  if (size > kMaxFileBytes) {
    messages.push_back(file.string() + ": far too large for a settings file");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    messages.push_back(file.string() + ": cannot be read");
    return false;
  }
  if (const TomlDepth depth = check_toml_depth(text); !depth.ok()) {
    messages.push_back(where(file, depth.line) +
                       (depth.fault == TomlDepthFault::kLongKey
                            ? "a key of more than " + std::to_string(kMaxTomlKeyParts) + " parts"
                            : "nested deeper than " + std::to_string(kMaxTomlNesting) + " levels"));
    return false;
  }
  try {
    root = toml::parse(text, file.string());
  } catch (const toml::parse_error& e) {
    messages.push_back(where(file, e.source().begin.line) + std::string(e.description()));
    return false;
  }
  return true;
}

}  // namespace

std::vector<fs::path> settings_files() {
  std::vector<fs::path> dirs;
  std::string system = environment("XDG_CONFIG_DIRS");
  if (system.empty()) system = "/etc/xdg";
  std::stringstream list(system);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty() && fs::path(dir).is_absolute()) dirs.emplace_back(dir);
  // The first folder of the list is the most important: it is read last.
  std::reverse(dirs.begin(), dirs.end());
  const fs::path user = xdg_home("XDG_CONFIG_HOME", ".config");
  if (!user.empty()) dirs.push_back(user);

  std::vector<fs::path> files;
  for (const fs::path& dir : dirs) {
    fs::path file = dir / kSettingsName;
    std::error_code ec;
    if (fs::exists(file, ec)) files.push_back(file);
  }
  return files;
}

bool read_settings_file(const fs::path& file, Options& options,
                        std::vector<std::string>& messages) {
  toml::table root;
  if (!parse_small_file(file, root, messages)) {
    messages.push_back(file.string() + ": not used; going on without it");
    return false;
  }
  Options read = options;
  Findings found;
  for (const auto& [key_node, value] : root) {
    const auto& key = key_node;  // a lambda may take a reference, not a binding (clang 14)
    const std::size_t line = value.source().begin.line;
    if (key.str() == "drives") {
      drive_table(value, read, found);
      continue;
    }
    const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const Key& entry) { return entry.name == key.str(); });
    if (k == std::end(kKeys)) {
      found.notes.push_back(
          {line, "unknown setting \"" + std::string(key.str()) + "\" (left alone)"});
      continue;
    }
    std::string error;
    if (!k->apply(value, read, error)) {
      found.faults.push_back({line, std::string(k->name) + " " + error});
    } else if (!error.empty()) {
      found.notes.push_back({line, std::string(k->name) + " " + error});
    }
  }
  auto by_line = [](const Fault& a, const Fault& b) { return a.line < b.line; };
  std::vector<Fault> all = found.notes;
  all.insert(all.end(), found.faults.begin(), found.faults.end());
  std::stable_sort(all.begin(), all.end(), by_line);
  for (const auto& f : all) messages.push_back(where(file, f.line) + f.text);
  if (!found.faults.empty()) {
    messages.push_back(file.string() + ": not used; going on without it");
    return false;
  }
  options = std::move(read);
  return true;
}

// --- the state file --------------------------------------------------------------

fs::path state_file() {
  const fs::path base = xdg_home("XDG_STATE_HOME", ".local/state");
  return base.empty() ? fs::path() : base / kStateName;
}

namespace {

// A place or size of the window's record: a whole number within an int, or
// nothing. A float is no place (toml++'s value<int> would convert it, and one
// beyond an int's range is undefined).
std::optional<int> window_number(const toml::table& window, std::string_view key) {
  const std::optional<std::int64_t> v = window[key].value_exact<std::int64_t>();
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*v);
}

}  // namespace

State read_state(const fs::path& file, std::vector<std::string>& messages) {
  State state;
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return state;
  toml::table root;
  std::vector<std::string> faults;
  if (!parse_small_file(file, root, faults)) {
    for (auto& f : faults) messages.push_back(f);
    messages.push_back(file.string() + ": not used; the window and the last folder start afresh");
    return state;
  }
  if (auto folder = root["last_folder"].value<std::string>()) state.last_folder = *folder;
  if (const toml::table* w = root["window"].as_table()) {
    auto x = window_number(*w, "x"), y = window_number(*w, "y");
    auto width = window_number(*w, "width"), height = window_number(*w, "height");
    if (x && y && width && height && *width > 0 && *height > 0) {
      state.window.known = true;
      state.window.x = *x;
      state.window.y = *y;
      state.window.width = *width;
      state.window.height = *height;
      state.window.fullscreen = (*w)["fullscreen"].value_or(false);
    }
  }
  return state;
}

bool write_state(const fs::path& file, const State& state, std::string& error) {
  if (file.empty()) {
    error = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
    return false;
  }
  toml::table root;
  if (!state.last_folder.empty()) root.insert("last_folder", state.last_folder);
  if (state.window.known) {
    root.insert("window", toml::table{{"x", state.window.x},
                                      {"y", state.window.y},
                                      {"width", state.window.width},
                                      {"height", state.window.height},
                                      {"fullscreen", state.window.fullscreen}});
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "# Written by vorur: what it remembers between runs. Settings go in settings.toml.\n"
        << root << '\n';
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace host
