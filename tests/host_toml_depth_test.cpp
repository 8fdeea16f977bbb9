// SPDX-License-Identifier: GPL-3.0-or-later
// The depth check every TOML file passes before it is parsed: a key of too
// many parts or values nested too deep are refused, naming the line, while
// the same characters inside strings and comments are not counted. A file it
// refuses never reaches the parser, so it cannot overflow the stack: the
// player goes on without it, a refused state file is written afresh, the
// tool reports the source as faulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/display/toml_depth.h"
#include "host/native/options.h"
#include "host/native/settings_files.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;
using host::TomlDepthFault;

std::string repeat(const std::string& s, std::size_t n, const std::string& between = "") {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i > 0 ? between : "") + s;
  return out;
}

std::string key(std::size_t parts) {
  return repeat("a", parts, ".");
}

// What crashed the parser: 100 KB of dotted keys, a header of 50,000 parts.
const std::string kHugeKey = key(50000) + " = 1\n";
const std::string kHugeHeader = "[" + key(50000) + "]\n";

TEST(TomlDepth, KeysAndNestingUpToTheLimitPassTheRestIsRefusedAtItsLine) {
  struct Case {
    std::string text;
    TomlDepthFault fault;
    std::size_t line;
  };
  const Case cases[] = {
      {"x = 1\n" + key(64) + " = 1\n", TomlDepthFault::kNone, 0},
      {"x = 1\n" + key(65) + " = 1\n", TomlDepthFault::kLongKey, 2},
      {"[" + key(64) + "]\n", TomlDepthFault::kNone, 0},
      {"\n\n[" + key(65) + "]\n", TomlDepthFault::kLongKey, 3},
      {"[[" + key(65) + "]]\n", TomlDepthFault::kLongKey, 1},
      {kHugeKey, TomlDepthFault::kLongKey, 1},
      {kHugeHeader, TomlDepthFault::kLongKey, 1},
      // Quoted parts and spaces around the dots count as parts.
      {repeat("\"q.q\"", 65, " . ") + " = 1\n", TomlDepthFault::kLongKey, 1},
      // A table's parts and its keys' parts add up.
      {"[" + key(40) + "]\n" + key(24) + " = 1\n", TomlDepthFault::kNone, 0},
      {"[" + key(40) + "]\n" + key(25) + " = 1\n", TomlDepthFault::kDeep, 2},
      // Arrays and inline tables.
      {"x = " + repeat("[", 63) + repeat("]", 63) + "\n", TomlDepthFault::kNone, 0},
      {"x = " + repeat("[", 64) + repeat("]", 64) + "\n", TomlDepthFault::kDeep, 1},
      {"x = " + repeat("[", 100000) + "\n", TomlDepthFault::kDeep, 1},
      {"x = " + repeat("{a = ", 64) + "1" + repeat("}", 64) + "\n", TomlDepthFault::kDeep, 1},
      {"x = " + repeat("{a.b = ", 31) + "1" + repeat("}", 31) + "\n", TomlDepthFault::kNone, 0},
      {"x = " + repeat("{a.b = ", 32) + "1" + repeat("}", 32) + "\n", TomlDepthFault::kDeep, 1},
      {"x = [" + repeat("{a = [", 32) + "\n", TomlDepthFault::kDeep, 1},
      {"x = [" + repeat("{a = [", 15) + repeat("]}", 15) + "]\n", TomlDepthFault::kNone, 0},
      {"x = [\n" + repeat("  [1, 2],\n", 1000) + "]\n", TomlDepthFault::kNone, 0},
      {"x = [\n1,\n" + repeat("[", 70) + "\n", TomlDepthFault::kDeep, 3},
      // Dots and brackets in values, strings and comments are not counted,
      // and lines inside multi-line strings are.
      {"x = 1.5\ny = 1979-05-27T07:32:00.999\n", TomlDepthFault::kNone, 0},
      {"x = \"" + key(1000) + repeat("[", 100) + "\"\n", TomlDepthFault::kNone, 0},
      {"x = '" + key(1000) + "\\'\n", TomlDepthFault::kNone, 0},
      {"# " + key(1000) + "\nx = 1 # " + repeat("{", 100) + "\n", TomlDepthFault::kNone, 0},
      {"x = \"\"\"\n" + key(1000) + "\n\\\"\"\"\"\"\"\n" + key(65) + " = 1\n",
       TomlDepthFault::kLongKey, 4},
      {"x = '''\n[" + key(1000) + "]\n''''\n[" + key(65) + "]\n", TomlDepthFault::kLongKey, 4},
      {"\"" + key(1000) + "\" = 1\n", TomlDepthFault::kNone, 0},
      {"x = \"esc \\\" " + key(1000) + "\"\n", TomlDepthFault::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 200));
    const host::TomlDepth d = host::check_toml_depth(c.text);
    EXPECT_EQ(d.fault, c.fault);
    if (c.fault != TomlDepthFault::kNone) {
      EXPECT_EQ(d.line, c.line);
    }
  }
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(TomlDepth, ASettingsFileItRefusesIsLeftOutAndTheRunGoesOn) {
  const fs::path dir = vt::temp_dir("toml_depth_settings");
  for (const std::string& text : {kHugeKey, kHugeHeader, "x = " + repeat("[", 100000)}) {
    write(dir / "settings.toml", "volume = 20\n" + text);
    host::Options o;
    std::vector<std::string> messages;
    EXPECT_FALSE(host::read_settings_file(dir / "settings.toml", o, messages));
    EXPECT_EQ(o.volume, host::Options{}.volume);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().rfind((dir / "settings.toml").string() + ":2: ", 0), 0u)
        << messages.front();

    const vt::Run run = vt::run_vorur({"--settings", (dir / "settings.toml").string()}, "Esc y");
    EXPECT_EQ(run.status, 3) << run.err;  // to the end of its key script
    EXPECT_FALSE(run.dump.is_null());
    EXPECT_NE(run.err.find("settings.toml:2: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not used"), std::string::npos) << run.err;
  }
}

TEST(TomlDepth, AStateFileItRefusesIsAFreshStartAndIsWrittenAgain) {
  const fs::path file = vt::temp_dir("toml_depth_state") / "state.toml";
  write(file, "last_folder = \"/x\"\n" + kHugeHeader);
  std::vector<std::string> messages;
  const host::State state = host::read_state(file, messages);
  EXPECT_TRUE(state.last_folder.empty());
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().rfind(file.string() + ":2: a key of more than 64 parts", 0), 0u)
      << messages.front();
  std::string error;
  host::State next;
  next.last_folder = "/games";
  ASSERT_TRUE(host::write_state(file, next, error)) << error;
  messages.clear();
  EXPECT_EQ(host::read_state(file, messages).last_folder, "/games");
  EXPECT_TRUE(messages.empty());
}

TEST(TomlDepth, ASourceItRefusesIsAFaultOfTheSource) {
  const fs::path dir = vt::temp_dir("toml_depth_source");
  const std::pair<std::string, int> sources[] = {
      {kHugeKey, 2}, {kHugeHeader, 2}, {"[[game]]\nname = " + repeat("[", 100000) + "\n", 3}};
  for (const auto& [text, line] : sources) {
    vt::write_text(dir / "games.toml", "# a library\n" + text);
    const vt::ToolRun run =
        vt::run_make({"build", (dir / "games.toml").string(), "-o", (dir / "lib").string()});
    EXPECT_EQ(run.status, 1) << run.all();
    EXPECT_NE(run.err.find((dir / "games.toml").string() + " line " + std::to_string(line)),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "lib"));
  }
  // A disk's NAME.toml on the shelf: said, and the folder's name shown.
  vt::copy_folder(VORUR_SAMPLE_GAMES, dir / "animals");
  vt::write_text(dir / "animals.toml", "name = \"x\"\n" + kHugeHeader);
  const vt::ToolRun shelf =
      vt::run_make({"shelf", (dir / "animals").string(), "-o", (dir / "site").string()});
  EXPECT_EQ(shelf.status, 0) << shelf.all();
  EXPECT_NE(shelf.err.find((dir / "animals.toml").string() + " line 2: a key of more than 64"),
            std::string::npos)
      << shelf.err;
  const auto list = vt::read_bytes(dir / "site/disks/shelf.json");
  EXPECT_NE(std::string(list.begin(), list.end()).find("\"name\": \"animals\""), std::string::npos);
}

}  // namespace
