// SPDX-License-Identifier: GPL-3.0-or-later
// The player's two programs: vorur, which every run starts, loads no SDL and
// hands a window run to vorur-window; without that program a window run ends
// with one line naming it and status 5, while headless runs go on as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// The shared objects a program loads, as the dynamic linker lists them.
std::string loaded_objects(const std::string& program) {
  return vt::run_command({program}, {{"LD_TRACE_LOADED_OBJECTS", "1"}}).out;
}

TEST(WindowProgram, OnlyTheWindowProgramLoadsSdl) {
#ifndef VORUR_WINDOW_BIN
  GTEST_SKIP() << "built without the SDL window";
#else
  const std::string player = loaded_objects(VORUR_BIN);
  ASSERT_NE(player.find("libc.so"), std::string::npos) << player;
  EXPECT_EQ(player.find("libSDL2"), std::string::npos) << player;
  const std::string window = loaded_objects(VORUR_WINDOW_BIN);
  EXPECT_NE(window.find("libSDL2"), std::string::npos) << window;
#endif
}

TEST(WindowProgram, AWindowRunWithoutItSaysWhatIsMissing) {
#ifndef VORUR_WINDOW_BIN
  GTEST_SKIP() << "built without the SDL window";
#else
  if (fs::exists(VORUR_INSTALLED_WINDOW_BIN))
    GTEST_SKIP() << "a window program is installed at " << VORUR_INSTALLED_WINDOW_BIN;
  const fs::path alone = vt::temp_dir("alone");
  fs::copy_file(VORUR_BIN, alone / "vorur");
  const std::string games = (fs::path(VORUR_BINARY_DIR) / "data" / "games").string();
  const vt::Run r =
      vt::run_command({(alone / "vorur").string(), "--dir", games}, {{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err, "vorur: the window program vorur-window is missing (looked at " +
                       (alone / "vorur-window").string() + ", " +
                       (alone.parent_path() / "libexec" / "vorur-window").string() + ", " +
                       VORUR_INSTALLED_WINDOW_BIN + "); use --headless to run without a window\n");
  // What the command line refuses or answers is still said by vorur itself.
  EXPECT_EQ(vt::run_command({(alone / "vorur").string(), "--scale", "0"}).status, 2);
  const vt::Run version = vt::run_command({(alone / "vorur").string(), "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vorur ", 0), 0u) << version.out;
  // A headless run needs nothing more: this one shows the title and ends
  // there, its key script used up.
  const vt::Run headless =
      vt::run_command({(alone / "vorur").string(), "--headless", "--dir", games, "--keys", ""});
  EXPECT_EQ(headless.status, 3) << headless.err;
  EXPECT_EQ(headless.err, "");
#endif
}

// A window run is handed to the window program with its arguments as given,
// most before vorur parses them; a headless run, the
// version, the help and what vorur itself refuses are never handed over.
TEST(WindowProgram, AWindowRunIsHandedOverWithItsCommandLineAndNoOtherRun) {
#ifndef VORUR_WINDOW_BIN
  GTEST_SKIP() << "built without the SDL window";
#else
  const fs::path dir = vt::temp_dir("hand-over");
  fs::copy_file(VORUR_BIN, dir / "vorur");
  // The window program's stand-in says what it was given and ends with 7.
  {
    std::ofstream stand_in(dir / "vorur-window");
    stand_in << "#!/bin/sh\nprintf 'window:'; printf ' %s' \"$@\"; exit 7\n";
  }
  fs::permissions(dir / "vorur-window", fs::perms::owner_all);
  const std::string vorur = (dir / "vorur").string();
  const std::string games = (fs::path(VORUR_BINARY_DIR) / "data" / "games").string();
  struct Case {
    std::vector<std::string> args;
    bool handed_over;
    int status;  // when not handed over
  };
  const std::vector<Case> cases = {
      {{"--mute", "--scale", "3"}, true, 0},
      {{"--", "1", "6", "n", "1"}, true, 0},  // direct mode
      {{"--scale", "0"}, true, 0},            // the window program says the fault
      {{"--headless=false", "--mute"}, true, 0},
      {{"--headless", "--dir", games, "--keys", ""}, false, 3},
      {{"--dir", games, "--headless=true", "--keys", ""}, false, 3},
      {{"--version"}, false, 0},
      {{"-V"}, false, 0},
      {{"-h"}, false, 0},
      {{"--keys", "--headless"}, false, 2},  // a script without --headless
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {vorur};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const vt::Run r = vt::run_command(argv);
    std::string given = "window:";
    for (const std::string& a : c.args) given += " " + a;
    SCOPED_TRACE(given);
    if (c.handed_over) {
      EXPECT_EQ(r.status, 7);
      EXPECT_EQ(r.out, given);
    } else {
      EXPECT_EQ(r.status, c.status) << r.err;
      EXPECT_EQ(r.out.find("window:"), std::string::npos) << r.out;
    }
  }
#endif
}

}  // namespace
