// SPDX-License-Identifier: GPL-3.0-or-later
// Title and splash screens: shown when their pictures exist, skipped without
// a wait when they do not. In-process on the emulated PC.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/screen_image.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "screens/title_screens.h"
#include "state/program_state.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

TEST(TitleScreen, ShowsThePictureWithTheEditionAndWaitsForAKey) {
  auto dir = vt::temp_dir("title_shown");
  vt::write_solid_picture(dir / "VORUR.SLG", 2, 192);  // the bottom text row stays free
  vt::InProcess pc("", "10:00:00", dir);
  EXPECT_EQ(pc.run([] { shell::show_title_screen(); }), 3) << "it waits for a key";
  EXPECT_EQ(pc.machine().video_mode, 4);
  EXPECT_EQ(pc.pixel(100, 50), 2);
  const std::string row = pc.row(25);
  // Columns 2 to 13 and 26 to 39.
  EXPECT_EQ(row, " " + std::string(" 2.5 הרודהמ ") + std::string(12, ' ') + "ךשמהל - שקמ לכ" + " ");
  // The texts are drawn in colour 1.
  int drawn = 0;
  for (int y = 192; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      std::uint8_t p = pc.pixel(x, y);
      if (p == 0) continue;
      ++drawn;
      ASSERT_EQ(p, 1) << x << "," << y;
    }
  EXPECT_GT(drawn, 50);

  vt::InProcess pc2("Space", "10:00:00", dir);
  EXPECT_EQ(pc2.run([] { shell::show_title_screen(); }), -1) << "any key ends it";
}

TEST(TitleScreen, MissingOrUnloadablePictureReturnsAtOnceInGraphicsMode) {
  // A file too short for its header or too large for one block is not
  // shown, so it is skipped like a missing one: no texts, no key awaited.
  for (std::size_t size : {std::size_t{0}, std::size_t{9}, std::size_t{65536}}) {
    auto dir = vt::temp_dir("title_missing");
    if (size > 0) {
      // A text-mode header: had it been shown, the mode would be 3.
      std::vector<char> bytes(size, 0);
      bytes[0] = 3;
      std::ofstream(dir / "Vorur.slg", std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    vt::InProcess pc("", "10:00:00", dir);
    EXPECT_EQ(pc.run([] { shell::show_title_screen(); }), -1) << "no key is awaited: " << size;
    EXPECT_EQ(pc.machine().video_mode, 4) << size;
    EXPECT_EQ(pc.row(25), std::string(40, ' ')) << size;
    for (std::uint8_t b : pc.machine().video) ASSERT_EQ(b, 0) << size;
  }
}

TEST(TitleAndSplash, TheKeyThatEndsThemIsNotUsedOtherwise) {
  // An arrow key (two bytes from the keyboard) ends the title and the splash
  // and moves neither the menu's bar nor the list's.
  auto dir = vt::temp_dir("title_key");
  vt::FixtureGame g;
  g.number = 4;
  g.position = 1;
  g.name = "one";
  for (int k = 1; k <= 25; ++k) g.pairs.push_back({"q" + std::to_string(k), "a"});
  vt::FixtureGame h = g;
  h.number = 5;
  h.position = 2;
  h.name = "two";
  vt::write_catalogue(dir, {g, h});
  vt::write_solid_picture(dir / "Vorur.slg", 2, 192);
  vt::write_solid_picture(dir / "Vorur.slb", 3);
  auto menu = dir / "menu.json";
  vt::Run r = vt::run_vorur({"--dir", dir.string()}, "Down dump=" + menu.string() + " Enter Down");
  ASSERT_EQ(r.status, 3) << r.err;
  auto attr = [](const nlohmann::json& d, int column, int row) {
    const std::string line = d["attrs"][static_cast<std::size_t>(row - 1)].get<std::string>();
    return std::stoi(line.substr(static_cast<std::size_t>(column - 1) * 2, 2), nullptr, 16);
  };
  auto m = vt::read_dump(menu);
  EXPECT_EQ(m["mode"], 1);
  EXPECT_EQ(attr(m, 10, 8), 0x30) << "the bar on item 1";
  EXPECT_EQ(r.mode(), 1);
  EXPECT_EQ(r.attr(3, 9), 0x30) << "the bar on the first game";
  EXPECT_EQ(r.attr(3, 10), 0x0F);
}

struct SplashPlaces {
  bool in_current, in_data_dir;
};

class Splash : public ::testing::TestWithParam<SplashPlaces> {};

TEST_P(Splash, LooksInTheCurrentDirectoryThenInTheDataDirectory) {
  auto start = vt::temp_dir("splash_start");
  auto games = vt::temp_dir("splash_games");
  if (GetParam().in_current) vt::write_solid_picture(start / "Vorur.slb", 1);
  if (GetParam().in_data_dir) vt::write_solid_picture(games / "VORUR.SLB", 3);
  vt::InProcess pc("", "10:00:00", start);
  pc::map_drive('D', games);
  shell::program_state().data_dir = pc::Text("D:\\");
  int status = pc.run([] { shell::show_splash_screen(); });
  if (!GetParam().in_current && !GetParam().in_data_dir) {
    EXPECT_EQ(status, -1) << "nothing shown, nothing awaited";
    return;
  }
  EXPECT_EQ(status, 3) << "a shown splash waits for a key";
  EXPECT_EQ(pc.pixel(10, 10), GetParam().in_current ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(Places, Splash,
                         ::testing::Values(SplashPlaces{true, false}, SplashPlaces{false, true},
                                           SplashPlaces{true, true}, SplashPlaces{false, false}));

}  // namespace
