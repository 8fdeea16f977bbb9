// SPDX-License-Identifier: GPL-3.0-or-later
// Where F12's screenshots go: the pictures folder the desktop names, its
// Vorur subfolder, names that sort by the time they were taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/files/screenshot_files.h"
#include "support/environment.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

using vt::Environment;

TEST(ScreenshotFolder, TheDesktopsPicturesFolderThenPicturesInTheHomeFolder) {
  auto home = vt::temp_dir("shots_home");
  Environment env;
  env.set("HOME", home.string());
  env.set("XDG_CONFIG_HOME", (home / "config").string());

  // The desktop's own list of folders (in the user's language).
  fs::create_directories(home / "config");
  std::ofstream(home / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  env.set("XDG_PICTURES_DIR", "");
  EXPECT_EQ(host::screenshot_folder(), home / "Bilder" / "Vorur");

  // No list: the variable.
  fs::remove(home / "config/user-dirs.dirs");
  env.set("XDG_PICTURES_DIR", (home / "shots").string());
  EXPECT_EQ(host::screenshot_folder(), home / "shots" / "Vorur");

  // Neither: ~/Pictures (xdg-user-dir answers the home folder itself then).
  env.set("XDG_PICTURES_DIR", "");
  EXPECT_EQ(host::screenshot_folder(), home / "Pictures" / "Vorur");
  env.set("XDG_PICTURES_DIR", "relative/place");
  EXPECT_EQ(host::screenshot_folder(), home / "Pictures" / "Vorur");
}

TEST(ScreenshotFolder, NamesSortByTimeAndATakenNameMovesOn) {
  Environment env;
  env.set("TZ", "UTC");
  ::tzset();
  // 2026-12-25 00:20:11.007 UTC, and moments around it.
  const std::int64_t t = 1798158011007;
  EXPECT_EQ(host::screenshot_name(t), "vorur-20261225-002011-007");
  std::vector<std::string> names;
  for (std::int64_t d : {0LL, 1LL, 992LL, 993LL, 60'000LL, 86'400'000LL})
    names.push_back(host::screenshot_name(t + d));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

  auto dir = vt::temp_dir("shots_names");
  fs::path shown, native;
  host::free_screenshot_names(dir, t, shown, native);
  EXPECT_EQ(shown, dir / "vorur-20261225-002011-007.png");
  EXPECT_EQ(native, dir / "vorur-20261225-002011-007-native.png");
  std::ofstream(native) << "x";
  fs::path shown2, native2;
  host::free_screenshot_names(dir, t, shown2, native2);
  EXPECT_EQ(shown2, dir / "vorur-20261225-002011-008.png");
  EXPECT_LT(shown.filename(), shown2.filename());
}

}  // namespace
