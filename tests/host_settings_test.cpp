// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files and the state file: which files are read and in what
// order, what each key sets, and what a damaged file does (a message naming
// the file and the line, and nothing of that file used).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/native/options.h"
#include "host/native/settings_files.h"
#include "support/environment.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, so a test can name a nested path such as
// sys1/vorur/settings.toml without preparing it. An existing file is replaced. The stream is a
// temporary that closes at the end of the statement, so the text is on file before a reader opens
// it.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Puts a newline after each message, so a test can search the lot with one find and print it when
// a check fails. No messages give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(Settings, EveryKeyReachesItsOption) {
  auto dir = vt::temp_dir("settings_keys");
  // The folders have to exist: a setting that names a missing one adds a message and stays unset,
  // which would break the checks below.
  fs::create_directories(dir / "games");
  fs::create_directories(dir / "floppy");
  fs::create_directories(dir / "more");
  auto file = dir / "settings.toml";
  // The plain keys stand before [drives] because TOML puts whatever follows a table header into
  // that table. One drive letter is lower case and one upper, and both are expected back as
  // capitals.
  write(file, "games = \"" + (dir / "games").string() +
                  "\"\n"
                  "keyboard = \"system\"\nvolume = 20\nmute = true\nscale = 2\nfullscreen = true\n"
                  "mouse = false\nrenderer = \"gpu\"\n[drives]\na = \"" +
                  (dir / "floppy").string() + "\"\nD = \"" + (dir / "more").string() + "\"\n");
  host::Options o;
  std::vector<std::string> messages;
  ASSERT_TRUE(host::read_settings_file(file, o, messages)) << joined(messages);
  EXPECT_TRUE(messages.empty()) << joined(messages);
  EXPECT_EQ(o.games, (dir / "games").string());
  EXPECT_EQ(o.keyboard, "system");
  EXPECT_EQ(o.volume, 20);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.scale, 2);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.mouse);
  EXPECT_EQ(o.renderer, "gpu");
  // Pairs sort by letter first, so the checks by index hold whatever order the reader stored the
  // drives in.
  std::sort(o.drives.begin(), o.drives.end());
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0], (std::pair<char, std::string>{'A', (dir / "floppy").string()}));
  EXPECT_EQ(o.drives[1], (std::pair<char, std::string>{'D', (dir / "more").string()}));
}

TEST(Settings, ALaterFileReplacesOnlyWhatItSets) {
  auto dir = vt::temp_dir("settings_layers");
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  // Both drives start at folder a, so the user file's change to one of them can be told from the
  // other, which must stay.
  write(dir / "system.toml", "volume = 10\nscale = 2\n[drives]\nA = \"" + (dir / "a").string() +
                                 "\"\nD = \"" + (dir / "a").string() + "\"\n");
  // The drives are given here as an inline table and with a small d. That d has to replace the D
  // already there: a third entry would fail the size check.
  write(dir / "user.toml", "volume = 70\ndrives = { d = \"" + (dir / "b").string() + "\" }\n");
  host::Options o;
  std::vector<std::string> messages;
  ASSERT_TRUE(host::read_settings_file(dir / "system.toml", o, messages));
  // The same Options goes through both calls, and that is what layers the files. Volume goes from
  // 10 to 70, while scale stays 2 because this file doesn't mention it.
  ASSERT_TRUE(host::read_settings_file(dir / "user.toml", o, messages));
  EXPECT_EQ(o.volume, 70);
  EXPECT_EQ(o.scale, 2);
  std::sort(o.drives.begin(), o.drives.end());
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0], (std::pair<char, std::string>{'A', (dir / "a").string()}));
  EXPECT_EQ(o.drives[1], (std::pair<char, std::string>{'D', (dir / "b").string()}));
}

TEST(Settings, AFaultNamesFileAndLineAndNothingOfTheFileIsUsed) {
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  // Each text opens with a good setting, volume or mute, ahead of the fault. A reader that stored
  // values as it went would leave that setting behind and fail the last two checks of the loop.
  const Case cases[] = {
      {"volume = 20\nscale = [1\n", 2, ""},  // not TOML
      // a character toml++ 3.3.0 asked its whitespace lookup about, which
      // had no answer for it (undefined behaviour)
      {"volume = 20\n\xcc\xaa = 1\n", 2, ""},
      // a table header toml++ 3.3.0 assumed could not come
      {"volume = 20\n[(]a]]]]\n", 2, ""},
      {"volume = 20\n\nvolume = 30\n", 3, ""},
      {"mute = true\nvolume = 101\n", 2, "volume wants a whole number from 0 to 100"},
      {"mute = true\nvolume = \"loud\"\n", 2, "volume"},
      {"volume = 20\nscale = 0\n", 2, "scale"},
      {"volume = 20\nscale = 17\n", 2, "scale"},
      {"volume = 20\nmute = 1\n", 2, "mute wants true or false"},
      {"volume = 20\nfullscreen = \"yes\"\n", 2, "fullscreen"},
      {"volume = 20\nkeyboard = \"de\"\n", 2, "keyboard wants one of \"us\" \"system\""},
      {"volume = 20\nrenderer = \"fast\"\n", 2, "renderer wants one of"},
      {"volume = 20\ngames = \"relative/games\"\n", 2, "games wants a whole path"},
      {"volume = 20\ngames = 5\n", 2, "games wants a folder"},
      {"volume = 20\n[drives]\nC = \"/tmp\"\n", 3, "drive C: is games"},
      {"volume = 20\n[drives]\nAB = \"/tmp\"\n", 3, "\"AB\" is not a drive letter"},
      {"volume = 20\n[drives]\nA = 3\n", 3, "drives.A"},
      {"volume = 20\ndrives = \"/tmp\"\n", 2, "drives wants a table"},
  };
  auto dir = vt::temp_dir("settings_faults");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto file = dir / "bad.toml";
    write(file, c.text);
    // Made anew for each case, so a value left by one text can't hide or cause a failure in the
    // next.
    host::Options o;
    std::vector<std::string> messages;
    EXPECT_FALSE(host::read_settings_file(file, o, messages));
    const std::string all = joined(messages);
    EXPECT_NE(all.find(file.string() + ":" + std::to_string(c.line) + ": "), std::string::npos)
        << all;
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    EXPECT_NE(all.find("not used"), std::string::npos) << all;
    // Compared with a fresh Options and not with a written number, so the default may change. It
    // must not become 20, though, or the cases that set 20 would no longer prove anything.
    EXPECT_EQ(o.volume, host::Options{}.volume);
    EXPECT_FALSE(o.mute);
  }
}

TEST(Settings, UnknownKeysAndMissingFoldersAreSaidButTheRestIsUsed) {
  auto dir = vt::temp_dir("settings_notes");
  auto file = dir / "settings.toml";
  write(file, "volume = 30\ncolour = \"green\"\ngames = \"" + (dir / "absent").string() +
                  "\"\n[drives]\nD = \"" + (dir / "gone").string() + "\"\n");
  host::Options o;
  std::vector<std::string> messages;
  // Success here goes together with messages, so a caller can't take a non-empty list for a
  // refused file.
  ASSERT_TRUE(host::read_settings_file(file, o, messages));
  const std::string all = joined(messages);
  EXPECT_NE(all.find(file.string() + ":2: unknown setting \"colour\""), std::string::npos) << all;
  EXPECT_NE(all.find(file.string() + ":3: games names no folder"), std::string::npos) << all;
  EXPECT_NE(all.find(file.string() + ":5: drives.D names no folder"), std::string::npos) << all;
  EXPECT_EQ(o.volume, 30);
  EXPECT_TRUE(o.games.empty());
  EXPECT_TRUE(o.drives.empty());
}

TEST(Settings, AFolderUnderTheHomeFolder) {
  auto dir = vt::temp_dir("settings_home");
  fs::create_directories(dir / "My Games");
  // HOME has to be set before the read, since the reader turns the ~ into this folder. The space
  // in the name must come through as it is.
  vt::Environment home{{"HOME", dir.string()}};
  write(dir / "s.toml", "games = \"~/My Games\"\n");
  host::Options o;
  std::vector<std::string> messages;
  ASSERT_TRUE(host::read_settings_file(dir / "s.toml", o, messages)) << joined(messages);
  EXPECT_EQ(o.games, (dir / "My Games").string());
}

TEST(Settings, TheUserFileComesAfterTheSystemFoldersTheFirstOfThemLast) {
  auto dir = vt::temp_dir("settings_xdg");
  // sys3 gets a file but is never listed in XDG_CONFIG_DIRS, so it must not turn up in the result.
  for (const char* d : {"user", "sys1", "sys2", "sys3"})
    write(dir / d / "vorur/settings.toml", "volume = 1\n");
  fs::create_directories(dir / "empty");
  {
    vt::Environment config_home{{"XDG_CONFIG_HOME", (dir / "user").string()}};
    // Two entries must drop out: the empty folder, which holds no settings file, and "relative",
    // as the XDG rules ignore paths that aren't absolute.
    vt::Environment config_dirs{{"XDG_CONFIG_DIRS", (dir / "sys1").string() + ":" +
                                                        (dir / "empty").string() +
                                                        ":relative:" + (dir / "sys2").string()}};
    // XDG lists the most important folder first, but a later file overrides an earlier one when
    // read, so sys1 comes after sys2 and the user's file ends the list.
    const std::vector<fs::path> want = {dir / "sys2/vorur/settings.toml",
                                        dir / "sys1/vorur/settings.toml",
                                        dir / "user/vorur/settings.toml"};
    EXPECT_EQ(host::settings_files(), want);
  }
  {
    // Unset, the user's file is under HOME/.config, the system's in /etc/xdg.
    write(dir / "home/.config/vorur/settings.toml", "");
    vt::Environment config_home{{"XDG_CONFIG_HOME", ""}};
    vt::Environment config_dirs{{"XDG_CONFIG_DIRS", ""}};
    vt::Environment home{{"HOME", (dir / "home").string()}};
    auto files = host::settings_files();
    // Stops the test here if the list is empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.back(), dir / "home/.config/vorur/settings.toml");
    // The machine running the test may or may not have a system file, so both are accepted: with
    // the user's file alone the loop doesn't run.
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
      EXPECT_EQ(files[i], fs::path("/etc/xdg/vorur/settings.toml"));
  }
}

TEST(State, WrittenAndReadBack) {
  auto dir = vt::temp_dir("state_round");
  // Must come before state_file(), whose path is built from this variable.
  vt::Environment state_home{{"XDG_STATE_HOME", (dir / "state").string()}};
  const fs::path file = host::state_file();
  EXPECT_EQ(file, dir / "state/vorur/state.toml");
  host::State s;
  // Letters outside ASCII and a space check that the path survives quoting and encoding both ways.
  s.last_folder = (dir / "גמס games").string();
  // A negative x is a legal place and must keep its sign, unlike a width of 0, which makes the
  // window unknown.
  s.window = {true, -20, 40, 1280, 960, true};
  std::string error;
  ASSERT_TRUE(host::write_state(file, s, error)) << error;
  std::vector<std::string> messages;
  host::State back = host::read_state(file, messages);
  EXPECT_TRUE(messages.empty()) << joined(messages);
  EXPECT_EQ(back.last_folder, s.last_folder);
  EXPECT_TRUE(back.window.known);
  EXPECT_EQ(back.window.x, -20);
  EXPECT_EQ(back.window.y, 40);
  EXPECT_EQ(back.window.width, 1280);
  EXPECT_EQ(back.window.height, 960);
  EXPECT_TRUE(back.window.fullscreen);
  // Nothing but the state file is left in its folder.
  int entries = 0;
  // Counts whatever the write left in the folder, so a leftover temporary file would make it 2.
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(State, MissingOrDamagedIsAFreshStart) {
  auto dir = vt::temp_dir("state_damaged");
  std::vector<std::string> messages;
  // A missing file is normal and gives no message, unlike the damaged one below.
  host::State none = host::read_state(dir / "absent.toml", messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(none.window.known);
  write(dir / "state.toml", "last_folder = \"/x\"\n[window\n");
  host::State bad = host::read_state(dir / "state.toml", messages);
  EXPECT_TRUE(bad.last_folder.empty());
  EXPECT_FALSE(bad.window.known);
  EXPECT_NE(joined(messages).find((dir / "state.toml").string() + ":2:"), std::string::npos)
      << joined(messages);
  // A window without a size is no window.
  messages.clear();
  // Only the width is bad here, so it alone must be enough to refuse the window.
  write(dir / "state.toml", "[window]\nx = 1\ny = 2\nwidth = 0\nheight = 3\n");
  EXPECT_FALSE(host::read_state(dir / "state.toml", messages).window.known);
  // Nor is one whose places or sizes are not whole numbers an int holds (a
  // float far beyond an int was converted, undefined, before).
  for (const char* width : {"9e86", "640.5", "4294967296", "-1e300"}) {
    // The widths are a huge float, a fraction, 2 to the power 32, and a huge negative float. The
    // third is a valid 64-bit TOML integer but too big for a 32-bit int, so the range has to be
    // checked before narrowing.
    write(dir / "state.toml",
          std::string("[window]\nx = 1\ny = 2\nwidth = ") + width + "\nheight = 3\n");
    EXPECT_FALSE(host::read_state(dir / "state.toml", messages).window.known) << width;
  }
}

}  // namespace
