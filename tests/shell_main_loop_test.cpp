// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive road of the main loop: drive menu, splash, list, load,
// settings; Esc and unreadable game files lead back to the previous choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/screen_image.h"
#include "library/game_format.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/play_board.h"
#include "support/run_vorur.h"
#include "support/screen_cells.h"

namespace {

using vt::FixtureGame;

FixtureGame game(int number, int position) {
  FixtureGame g;
  g.number = number;
  g.position = position;
  g.name = "game" + std::to_string(number);
  for (int i = 1; i <= 25; ++i)
    g.pairs.push_back({"q" + std::to_string(i), "a" + std::to_string(i)});
  return g;
}

void write_splash(const std::filesystem::path& file) {
  std::vector<std::uint8_t> video(pc::kVideoBytes, 0xFF);  // every pixel 3
  vt::write_screen_image(file, gfx::ScreenImageHeader{4, 1, 0, 0, 0}, video);
}

const std::string kListTitle = " ו ג נ י ב ";
const std::string kListEsc = " הרזחל ESC ";
const std::string kMenuTitle = "תויורשפאהמ תחאב ורחב";

bool shows_list(const nlohmann::json& dump) {
  std::string s = vt::screen_text(dump);
  return dump["mode"] == 1 && s.find(kListEsc) != std::string::npos &&
         s.find("21emag. 1") != std::string::npos;
}

TEST(MainLoop, UnreadableGameFileIsReportedThenTheListComesBack) {
  auto dir = vt::temp_dir("loop_short_game");
  vt::write_catalogue(dir, {game(12, 1), game(5, 2)});
  std::filesystem::resize_file(dir / "ZUdud12.dat", 20 * library::kGameRecordBytes);
  auto err = dir / "err.json";
  // Drive menu item 1, Enter on game 1, the message, a key.
  vt::Run r = vt::run_vorur({"--dir", dir.string()}, "Enter Enter dump=" + err.string() + " Enter");
  EXPECT_EQ(r.status, 3) << r.err;
  auto e = vt::read_dump(err);
  EXPECT_NE(vt::screen_text(e).find("ןוטילקתמ האירק תויעב"), std::string::npos)
      << vt::screen_text(e);
  // The display went black while the file was read: the box stands on an
  // empty screen, not over the list.
  for (int row = 0; row < 22; ++row) {
    EXPECT_EQ(e["text"][static_cast<std::size_t>(row)].get<std::string>(), std::string(40, ' '))
        << "row " << row + 1;
    EXPECT_EQ(e["attrs"][static_cast<std::size_t>(row)].get<std::string>(), std::string(80, '0'))
        << "row " << row + 1;
  }
  EXPECT_TRUE(shows_list(r.dump)) << vt::screen_text(r.dump);
}

TEST(MainLoop, EscInTheListLeadsToTheDriveMenuThenTheSplashAgain) {
  auto dir = vt::temp_dir("loop_esc_list");
  vt::write_catalogue(dir, {game(12, 1)});
  write_splash(dir / "Vorur.slb");
  auto splash1 = dir / "splash1.json";
  auto list1 = dir / "list1.json";
  auto menu = dir / "menu.json";
  auto splash2 = dir / "splash2.json";
  vt::Run r = vt::run_vorur({"--dir", dir.string()},
                            "Enter dump=" + splash1.string() + " Space dump=" + list1.string() +
                                " Esc dump=" + menu.string() + " Enter dump=" + splash2.string() +
                                " Space");
  EXPECT_EQ(r.status, 3) << r.err;
  for (const auto& file : {splash1, splash2}) {
    auto s = vt::read_dump(file);
    EXPECT_EQ(s["mode"], 4) << file;
    EXPECT_EQ(vt::dump_pixel(s, 160, 100), 3) << file;
  }
  EXPECT_TRUE(shows_list(vt::read_dump(list1)));
  EXPECT_NE(vt::screen_text(vt::read_dump(menu)).find(kMenuTitle), std::string::npos)
      << vt::screen_text(vt::read_dump(menu));
  EXPECT_TRUE(shows_list(r.dump)) << vt::screen_text(r.dump);
}

TEST(MainLoop, ColoursOfASlideGameStayForTheNextGame) {
  // The slide game sets cursor colour 2 (and so fill 3); the text game after
  // it has no colours of its own and is played with them.
  auto dir = vt::temp_dir("loop_colours");
  FixtureGame slide = game(8, 1);
  slide.pairs[0].second = "SHAPES.SLG";
  slide.pairs[24].second = "23";
  FixtureGame text = game(2, 2);
  text.pairs.resize(9);
  vt::write_catalogue(dir, {slide, text});
  vt::board::write_slide(dir / "SHAPES.SLG");
  auto first = dir / "first.json";
  // Item 1; the slide game: 3 minutes, no flashing, 3 x 3; its time runs
  // out; a key; the text game: 3 minutes, no flashing (its content is 3 x 3).
  vt::Run r = vt::run_vorur({"--dir", dir.string()},
                            "Enter Enter Enter Down Enter Enter dump=" + first.string() +
                                " wait=181 Enter Down Enter Enter Down Enter");
  ASSERT_EQ(r.status, 3) << r.err;
  const vt::board::Pixels slide_board(vt::read_dump(first));
  EXPECT_TRUE(vt::board::cursor_in(slide_board, 3, 1, 2));
  ASSERT_EQ(r.mode(), 4);
  const vt::board::Pixels board(r.dump);
  EXPECT_NE(vt::screen_text(r.dump).find("1a"), std::string::npos) << "the text game is played";
  EXPECT_TRUE(vt::board::cursor_in(board, 3, 1, 2)) << "cursor colour 2";
  EXPECT_FALSE(vt::board::cursor_in(board, 3, 1, 1));
}

TEST(MainLoop, EscInTheSettingsLeadsBackToTheList) {
  auto dir = vt::temp_dir("loop_esc_settings");
  vt::write_catalogue(dir, {game(12, 1)});
  auto settings = dir / "settings.json";
  vt::Run r =
      vt::run_vorur({"--dir", dir.string()}, "Enter Enter dump=" + settings.string() + " Esc");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_FALSE(shows_list(vt::read_dump(settings))) << "a settings dialog was up";
  EXPECT_TRUE(shows_list(r.dump)) << vt::screen_text(r.dump);
}

}  // namespace
