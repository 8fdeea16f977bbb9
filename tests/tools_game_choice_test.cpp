// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a game as a teacher types it: a number is the game's number, @N
// the N-th row of the game list as the player shows it, anything else a name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_choice.h"
#include "library_source.h"
#include "native_file_system.h"
#include "stored_library.h"
#include "support/run_vorur.h"

namespace {

tools::GameSource game(int number, const char* name, int position) {
  tools::GameSource g;
  g.number = number;
  g.name.utf8 = name;
  g.position = position;
  return g;
}

// Positions 2 and 5 are the list's rows 1 and 2; game 12 is not listed.
tools::LibrarySource source() {
  tools::LibrarySource lib;
  lib.games = {game(7, "צבעים", 2), game(3, "צורות", 5), game(12, "Animals", 0),
               game(255, "שנה טובה", 0)};
  return lib;
}

// The number of the game chosen, 0 when none.
int chosen(const char* choice, const std::vector<tools::GameChoiceEntry>& games) {
  std::string error;
  const auto i = tools::choose_game(choice, games, error);
  return i ? games[*i].number : 0;
}

struct Case {
  const char* choice;
  int number;            // the game chosen, 0 for an error
  const char* in_error;  // a piece of the message, for an error
};

TEST(GameChoice, NumbersPlacesAndNamesOfASource) {
  const auto games = tools::game_choices(source());
  const Case cases[] = {
      {"7", 7, nullptr},
      {"007", 7, nullptr},
      {" 3 ", 3, nullptr},
      {"255", 255, nullptr},
      {"@1", 7, nullptr},
      {"@2", 3, nullptr},
      {"@ 2", 3, nullptr},
      {"צורות", 3, nullptr},
      {"animals", 12, nullptr},     // Latin case
      {"צְבָעִים", 7, nullptr},        // with vowel points
      {"שנה  טובה", 255, nullptr},  // blanks doubled
      {"5", 0, "no game number 5; the games are 7 \"צבעים\", 3 \"צורות\""},
      {"0", 0, "no game number 0"},
      {"@3", 0, "the game list has only 2 rows"},
      {"@0", 0, "the game list has only 2 rows"},
      {"@", 0, "a number from 1 to 2"},
      {"@x", 0, "a number from 1 to 2"},
      {"כלבים", 0, "no game is named \"כלבים\"; the games are 7 \"צבעים\""},
      {"", 0, "no game was named"},
      {"  ", 0, "no game was named"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto i = tools::choose_game(c.choice, games, error);
    if (c.number != 0) {
      ASSERT_TRUE(i.has_value()) << c.choice << ": " << error;
      EXPECT_EQ(games[*i].number, c.number) << c.choice;
      EXPECT_EQ(source().games[*i].number, c.number) << "index into the source, " << c.choice;
    } else {
      EXPECT_FALSE(i.has_value()) << c.choice;
      EXPECT_NE(error.find(c.in_error), std::string::npos) << c.choice << ": " << error;
    }
  }
}

TEST(GameChoice, ANameHeldTwiceAsksForTheNumber) {
  tools::LibrarySource lib = source();
  lib.games.push_back(game(40, "צְבָעִים", 1));
  lib.games.push_back(game(41, "Animals", 0));
  const auto games = tools::game_choices(lib);
  std::string error;
  EXPECT_FALSE(tools::choose_game("Animals", games, error));
  EXPECT_NE(error.find("held by the games 12, 41"), std::string::npos) << error;
  // A spelling that is neither: both are the same name without points.
  EXPECT_FALSE(tools::choose_game("צבָעים", games, error));
  EXPECT_NE(error.find("held by the games 7, 40"), std::string::npos) << error;
  // The name exactly as written wins over another spelling.
  EXPECT_EQ(chosen("צְבָעִים", games), 40);
  EXPECT_EQ(chosen("צבעים", games), 7);
  // Game 40 at position 1 comes first in the list now.
  EXPECT_EQ(chosen("@1", games), 40);
  EXPECT_EQ(chosen("@3", games), 3);
}

TEST(GameChoice, APositionHeldTwiceIsOneRowAsThePlayerShowsIt) {
  tools::LibrarySource lib;
  lib.games = {game(9, "ב", 4), game(4, "א", 4), game(2, "ג", 6), game(8, "ד", 21)};
  const auto games = tools::game_choices(lib);
  std::string error;
  EXPECT_EQ(chosen("@1", games), 4);
  EXPECT_EQ(chosen("@2", games), 2);
  EXPECT_FALSE(tools::choose_game("@3", games, error));
  // Not listed, still chosen by number and name.
  EXPECT_EQ(chosen("ב", games), 9);
  EXPECT_EQ(chosen("8", games), 8);
}

TEST(GameChoice, TheGamesOfALibraryFolder) {
  const auto dir = vt::temp_dir("game_choice_folder");
  auto fixture = [](int number, const char* name, int position, bool in_use = true) {
    vt::FixtureGame g;
    g.number = number;
    g.name = name;
    g.position = position;
    g.in_use = in_use;
    return g;
  };
  // A Latin name is stored reversed, as the list shows it reversed again.
  vt::write_catalogue(dir, {fixture(4, "חיות", 3), fixture(9, "מספרים", 1),
                            fixture(2, "tnamrod", 0), fixture(5, "freed", 2, false)});
  const auto games = tools::game_choices(tools::read_stored_catalogue(dir));
  ASSERT_EQ(games.size(), 3u);  // game 5 is not in use
  std::string error;
  EXPECT_EQ(chosen("@1", games), 9);
  EXPECT_EQ(chosen("@2", games), 4);
  EXPECT_EQ(chosen("חיות", games), 4);
  EXPECT_EQ(chosen("DORMANT", games), 2);
  EXPECT_FALSE(tools::choose_game("5", games, error));
  EXPECT_NE(error.find("the games are 2 \"dormant\", 4 \"חיות\", 9 \"מספרים\""), std::string::npos)
      << error;
  EXPECT_FALSE(tools::choose_game("@3", games, error));
}

TEST(GameChoice, AnEmptyListSaysSo) {
  std::string error;
  EXPECT_FALSE(tools::choose_game("1", {}, error));
  EXPECT_NE(error.find("no game to choose"), std::string::npos) << error;
  tools::LibrarySource lib;
  lib.games = {game(1, "א", 0)};
  EXPECT_FALSE(tools::choose_game("@1", tools::game_choices(lib), error));
  EXPECT_NE(error.find("the game list is empty"), std::string::npos) << error;
}

}  // namespace
