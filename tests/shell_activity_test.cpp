// SPDX-License-Identifier: GPL-3.0-or-later
// The host is told the name of the game while it is played (the window title),
// and that nothing is played once the game is left.
#include <gtest/gtest.h>

#include <string>

#include "support/run_vorur.h"

namespace {

vt::FixtureGame game(int number, int position, const std::string& name) {
  vt::FixtureGame g;
  g.number = number;
  g.position = position;
  g.name = name;
  for (int i = 1; i <= 9; ++i)
    g.pairs.push_back({"q" + std::to_string(i), "a" + std::to_string(i)});
  return g;
}

TEST(Activity, NamesTheGameWhilePlayedAndNothingAfter) {
  auto dir = vt::temp_dir("activity");
  vt::write_catalogue(dir, {game(7, 1, "חיות"), game(3, 2, "צבעים")});
  auto during = dir / "during.json";
  // Direct mode, the second game of the list; Esc and y leave the board, which ends the run.
  vt::Run r = vt::run_vorur({"--dir", dir.string(), "2", "6", "n", "1"},
                            "dump=" + during.string() + " Esc y");
  EXPECT_EQ(vt::read_dump(during)["activity"], "צבעים");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.dump["activity"], "");

  // Interactive: the menu's first item, the list's second game, the three settings.
  auto chosen = dir / "chosen.json";
  vt::Run i = vt::run_vorur({"--dir", dir.string()},
                            "Enter Down Enter Enter Enter dump=" + chosen.string() + " Esc y");
  EXPECT_EQ(vt::read_dump(chosen)["activity"], "צבעים");
  EXPECT_EQ(i.dump["activity"], "");
}

}  // namespace
