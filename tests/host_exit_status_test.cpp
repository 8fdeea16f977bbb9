// SPDX-License-Identifier: GPL-3.0-or-later
// The exit statuses of the real program: an empty option value is refused
// where it stands; a dump or picture that cannot be written ends with 4,
// over 3; with no display to open a window on, one line and status 5.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

TEST(ExitStatus, AnEmptyValueNeverTakesTheNextOption) {
  const fs::path work = vt::temp_dir("empty-value");
  const fs::path other = work / "other";
  fs::create_directories(other);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--keys", "Enter", "--dump", "", "--dir",
                                 other.string()},
        {"--headless", "--keys", "Enter", "--dump", "", "--mute"},
        {"--headless", "--snap=", "--mute"},
        {"--headless", "--dir", "", "--scale", "2"}}) {
    std::string line;
    for (const auto& a : args) line += "'" + a + "' ";
    SCOPED_TRACE(line);
    const vt::Run r = vt::run_vorur_plain(args, {}, work);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("needs a value, not an empty one"), std::string::npos) << r.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1)
        << "a file was written";
  }
}

TEST(ExitStatus, ADumpOrPictureThatCannotBeWrittenEndsWithFourOverThree) {
  const fs::path work = vt::temp_dir("not-written");
  const fs::path games = work / "games";
  vt::FixtureGame g;
  g.position = 1;
  g.name = "משחק";
  for (int i = 1; i <= 9; ++i)
    g.pairs.push_back({"q" + std::to_string(i), "a" + std::to_string(i)});
  fs::create_directories(games);
  vt::write_catalogue(games, {g});
  const std::string missing = (work / "no-such-folder").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"--dump", {"--keys", "Enter", "--dump", missing + "/d.json"}, "--dump"},
      {"--snap", {"--keys", "Enter", "--snap", missing + "/s.png"}, "--snap"},
      {"a dump= of the script", {"--keys", "dump=" + missing + "/t.json Enter"}, "dump="},
      {"a snap= of the script", {"--keys", "snap=" + missing + "/t.png Enter"}, "snap="},
      // Direct mode left from the board: a normal end, but the dump was not written.
      {"after a normal end",
       {"--dir", games.string(), "--keys", "Esc y", "--dump", missing + "/d.json", "1", "6", "n",
        "1"},
       "--dump"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const vt::Run r = vt::run_vorur_plain(args);
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The same runs with a folder that exists end as the script says.
  const vt::Run used_up =
      vt::run_vorur_plain({"--headless", "--keys", "Enter", "--dump", (work / "d.json").string()});
  EXPECT_EQ(used_up.status, 3) << used_up.err;
  const vt::Run ended =
      vt::run_vorur_plain({"--headless", "--dir", games.string(), "--keys", "Esc y", "--dump",
                           (work / "e.json").string(), "1", "6", "n", "1"});
  EXPECT_EQ(ended.status, 0) << ended.err;
}

// No display server: none named, or one named that is not there. SDL's own
// variable is left unset, so that nothing asks for a driver without a window.
TEST(ExitStatus, WithoutADisplayOneLineAndStatusFive) {
  const std::string line =
      "vorur: cannot open a window: no display; use --headless to run "
      "without one\n";
  const std::vector<vt::EnvChange> common = {{"SDL_VIDEODRIVER", std::nullopt},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"XDG_RUNTIME_DIR", std::nullopt},
                                             {"XDG_CONFIG_HOME", vt::temp_dir("cfg").string()},
                                             {"XDG_STATE_HOME", vt::temp_dir("state").string()}};
  for (const std::optional<std::string>& display :
       {std::optional<std::string>{}, std::optional<std::string>{":87"}}) {
    SCOPED_TRACE(display ? "DISPLAY=" + *display : "no DISPLAY");
    std::vector<vt::EnvChange> env = common;
    env.push_back({"DISPLAY", display});
    const vt::Run r = vt::run_vorur_plain({}, env);
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, line);
  }
}

// SDL_VIDEODRIVER=dummy is the user's own request for a driver without a
// window: the program runs on it (until it is stopped here).
TEST(ExitStatus, ADriverWithoutAWindowIsUsedWhenSdlIsAskedForOne) {
  const vt::Run r = vt::run_command({"/usr/bin/timeout", "-s", "KILL", "2", VORUR_BIN},
                                    {{"SDL_VIDEODRIVER", "dummy"},
                                     {"DISPLAY", std::nullopt},
                                     {"XDG_CONFIG_HOME", vt::temp_dir("cfg").string()},
                                     {"XDG_STATE_HOME", vt::temp_dir("state").string()}});
  EXPECT_EQ(r.status, 128 + 9) << r.err;
}

}  // namespace
