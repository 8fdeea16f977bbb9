// SPDX-License-Identifier: GPL-3.0-or-later
// Starting again on another folder (the key script's drop=PATH), the folder
// a run starts on (--dir, a lone folder argument, the settings' games, the
// current directory) and the settings a headless run reads: only those of
// --settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// A folder of one game without pictures: the menu comes at once, and the
// game played is named in the dump's activity.
fs::path games_folder(const std::string& test, const std::string& name) {
  fs::path dir = vt::temp_dir(test + "_" + name);
  vt::FixtureGame g;
  g.number = 4;
  g.position = 1;
  g.name = name;
  for (int i = 1; i <= 9; ++i)
    g.pairs.push_back({"q" + std::to_string(i), "a" + std::to_string(i)});
  vt::write_catalogue(dir, {g});
  return dir;
}

// The menu's first item (the start directory), the list's first game, the
// two settings: the game is played when the dump is written.
std::string play_first_game(const fs::path& dump) {
  return "Enter Enter Enter Enter dump=" + dump.string();
}

std::string activity(const fs::path& dump) {
  return vt::read_dump(dump)["activity"].get<std::string>();
}

TEST(StartAgain, ADroppedFolderIsPlayedFromTheTitleAndTheGameUnderWayIsAbandoned) {
  auto a = games_folder("drop", "alpha");
  auto b = games_folder("drop", "beta");
  auto work = vt::temp_dir("drop_work");
  vt::Run r = vt::run_vorur({"--dir", a.string()}, play_first_game(work / "a.json") +
                                                       " drop=" + b.string() +
                                                       " dump=" + (work / "menu.json").string() +
                                                       " " + play_first_game(work / "b.json"));
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(activity(work / "a.json"), "alpha");
  // Begun again: the menu that asks where the games are, nothing played.
  auto menu = vt::read_dump(work / "menu.json");
  EXPECT_EQ(menu["mode"], 1);
  EXPECT_EQ(menu["activity"], "");
  EXPECT_EQ(activity(work / "b.json"), "beta");
}

TEST(StartAgain, DirectModeEndsInTheInteractiveProgramOnTheDroppedFolder) {
  auto a = games_folder("drop_direct", "alpha");
  auto b = games_folder("drop_direct", "beta");
  auto work = vt::temp_dir("drop_direct_work");
  // Direct mode plays alpha at once; after the drop the menu and list come.
  vt::Run r = vt::run_vorur({"--dir", a.string(), "1", "6", "n", "1"},
                            "dump=" + (work / "a.json").string() + " drop=" + b.string() + " " +
                                play_first_game(work / "b.json") + " Esc y Esc");
  EXPECT_EQ(activity(work / "a.json"), "alpha");
  EXPECT_EQ(activity(work / "b.json"), "beta");
  EXPECT_EQ(r.status, 3) << r.err;
}

TEST(StartAgain, WhatIsNotAFolderIsSaidAndTheRunGoesOn) {
  auto a = games_folder("drop_bad", "alpha");
  auto work = vt::temp_dir("drop_bad_work");
  std::ofstream(work / "HBINDX.DAT") << "x";
  const std::string file = (work / "HBINDX.DAT").string();
  const std::string nothing = (work / "nothing").string();
  vt::Run r = vt::run_vorur({"--dir", a.string()}, "drop=" + file + " drop=" + nothing + " " +
                                                       play_first_game(work / "a.json"));
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("drop=" + file + ": " + file + " is a file, not a folder"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("drop=" + nothing + ": no folder " + nothing), std::string::npos) << r.err;
  EXPECT_EQ(activity(work / "a.json"), "alpha");
  // --dir says the same of the same file, and refuses it.
  vt::Run dir = vt::run_vorur({"--dir", file}, "");
  EXPECT_EQ(dir.status, 2);
  EXPECT_NE(dir.err.find("--dir: " + file + " is a file, not a folder"), std::string::npos)
      << dir.err;
}

TEST(StartAgain, TheOtherDrivesStay) {
  auto a = games_folder("drop_drives", "alpha");
  auto b = games_folder("drop_drives", "beta");
  auto d = games_folder("drop_drives", "delta");
  auto work = vt::temp_dir("drop_drives_work");
  // After the drop: the menu's second item, drive A:, and its list.
  vt::Run r = vt::run_vorur({"--dir", a.string(), "--drive", "A=" + d.string()},
                            "drop=" + b.string() + " Down " + play_first_game(work / "d.json"));
  EXPECT_EQ(activity(work / "d.json"), "delta") << r.err;
}

TEST(StartFolder, ALoneFolderArgumentIsPlayedAsDirAndALoneFileIsSaid) {
  auto a = games_folder("lone", "alpha");
  auto work = vt::temp_dir("lone_work");
  vt::Run r = vt::run_vorur({a.string()}, play_first_game(work / "a.json"), work);
  EXPECT_EQ(activity(work / "a.json"), "alpha") << r.err;
  EXPECT_EQ(r.err, "");
  // What a file manager passes when a game file is opened with Vorur.
  const std::string file = (a / "HBNAM.DAT").string();
  vt::Run f = vt::run_vorur({file}, "", work);
  EXPECT_EQ(f.status, 3);
  EXPECT_NE(f.err.find("vorur: " + file + " is a file, not a folder: give a folder of games"),
            std::string::npos)
      << f.err;
  // A mistyped folder, and -v meant as the version: said, and the run goes on
  // as without them (one argument is the interactive program).
  const std::string missing = (work / "no-such").string();
  for (const auto& [lone, said] :
       {std::pair{missing, "vorur: no folder " + missing + ": left out\n"},
        std::pair{
            std::string("-v"),
            std::string("vorur: -v is not an option (vorur --help lists them): left out\n")}}) {
    vt::Run m = vt::run_vorur({lone}, "", work);
    EXPECT_EQ(m.status, 3) << lone;
    EXPECT_EQ(m.err, said);
  }
}

TEST(StartFolder, SettingsGivenWithSettingsOnlyAndTheCommandLineWins) {
  auto a = games_folder("settings_run", "alpha");
  auto b = games_folder("settings_run", "beta");
  auto c = games_folder("settings_run", "gamma");
  auto work = vt::temp_dir("settings_run_work");
  auto settings = work / "settings.toml";
  std::ofstream(settings) << "games = \"" << b.string() << "\"\n";
  // A user's settings file that a headless run must not read.
  fs::create_directories(work / "config/vorur");
  std::ofstream(work / "config/vorur/settings.toml") << "games = \"" << c.string() << "\"\n";
  ::setenv("XDG_CONFIG_HOME", (work / "config").string().c_str(), 1);
  ::setenv("XDG_CONFIG_DIRS", (work / "config").string().c_str(), 1);
  ::setenv("XDG_STATE_HOME", (work / "state").string().c_str(), 1);

  vt::Run s =
      vt::run_vorur({"--settings", settings.string()}, play_first_game(work / "s.json"), work);
  EXPECT_EQ(activity(work / "s.json"), "beta") << s.err;
  vt::Run d = vt::run_vorur({"--settings", settings.string(), "--dir", a.string()},
                            play_first_game(work / "d.json"), work);
  EXPECT_EQ(activity(work / "d.json"), "alpha") << d.err;
  // The current directory's catalogue comes before the settings' games.
  vt::Run cwd =
      vt::run_vorur({"--settings", settings.string()}, play_first_game(work / "cwd.json"), a);
  EXPECT_EQ(activity(work / "cwd.json"), "alpha") << cwd.err;
  // No --settings: the user's file is not read, the sample library is played.
  vt::Run none = vt::run_vorur({}, play_first_game(work / "none.json"), work);
  EXPECT_NE(activity(work / "none.json"), "gamma") << none.err;
  // A headless run remembers nothing.
  EXPECT_FALSE(fs::exists(work / "state"));
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_CONFIG_DIRS");
  ::unsetenv("XDG_STATE_HOME");
}

TEST(StartFolder, ABadSettingsFileIsNamedWithItsLineAndTheDefaultsAreUsed) {
  auto b = games_folder("settings_bad", "beta");
  auto work = vt::temp_dir("settings_bad_work");
  auto settings = work / "settings.toml";
  std::ofstream(settings) << "games = \"" << b.string() << "\"\nvolume = \"loud\"\n";
  vt::Run r =
      vt::run_vorur({"--settings", settings.string()}, play_first_game(work / "r.json"), work);
  EXPECT_NE(r.err.find(settings.string() + ":2: volume wants a whole number"), std::string::npos)
      << r.err;
  EXPECT_NE(activity(work / "r.json"), "beta");
  EXPECT_EQ(r.status, 3);

  vt::Run missing = vt::run_vorur({"--settings", (work / "absent.toml").string()}, "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--settings"), std::string::npos) << missing.err;
}

}  // namespace
