// SPDX-License-Identifier: GPL-3.0-or-later
// The player's two programs: vorur, which every run starts, loads no SDL and
// hands a window run to vorur-window; without that program a window run ends
// with one line naming it and status 5, while headless runs go on as ever.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
