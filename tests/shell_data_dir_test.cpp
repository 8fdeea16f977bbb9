// SPDX-License-Identifier: GPL-3.0-or-later
// The drive and directory menus: the hard-disk menu and its four items, the
// typing panel with its line editor, the diskette menu, the quit question,
// and every failure leading back to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_vorur.h"
#include "support/screen_cells.h"

namespace {

using vt::FixtureGame;

// Builds a game with 25 question pairs, so it is full whichever board size is wanted. Position is
// the place in the active list, with 0 for a game that is not active. With `with_file` false the
// catalogue still lists the game but its own file is not written.
FixtureGame game(int number, int position, const std::string& name, bool with_file = true) {
  FixtureGame g;
  g.number = number;
  g.position = position;
  g.name = name;
  g.write_file = with_file;
  for (int k = 1; k <= 25; ++k) g.pairs.push_back({"q" + std::to_string(k), "a"});
  return g;
}

// A directory whose catalogue lists one game called `name`.
std::filesystem::path library_named(const std::filesystem::path& dir, const std::string& name) {
  // Creates missing parents too and accepts a directory that already exists, which matters for
  // `root`, made beforehand by `temp_dir`.
  std::filesystem::create_directories(dir);
  vt::write_catalogue(dir, {game(3, 1, name)});
  return dir;
}

// The name in screen order on the first list row, or "" when no list shows.
std::string first_listed(const vt::Run& r) {
  // The list is recognised by its heading on row 5. The 33 cells read from row 9 end at column 35,
  // just before the game's number. Names stand right-aligned and reversed, so "root" comes back as
  // "toor" once the blanks on its left are cut off.
  if (vt::cells(r.row(5), 6, 34) != "  (ENTER) <══╝ -םתרחבש קחשמה רושיא") return "";
  std::string cells = vt::cells(r.row(9), 3, 33);
  std::size_t start = cells.find_first_not_of(' ');
  return start == std::string::npos ? "" : cells.substr(start);
}

// Row 6 alone would not do, because the diskette menu has the same heading; the fourth item on row
// 14 tells the two apart. It takes a dump rather than a `Run`, so it also serves for screens saved
// in the middle of a script.
bool shows_hard_disk_menu(const nlohmann::json& d) {
  auto row = [&](int r) { return d["text"][static_cast<std::size_t>(r - 1)].get<std::string>(); };
  return d["mode"] == 1 && vt::cells(row(6), 10, 20) == "תויורשפאהמ תחאב ורחב" &&
         vt::cells(row(14), 10, 20) == "רחא הירפס/ןנוכב קחשל";
}

// Screen rows count from 1 and the dump's array from 0, so row 24 is element 23.
std::string text_row(const nlohmann::json& d, int r) {
  return d["text"][static_cast<std::size_t>(r - 1)].get<std::string>();
}

// Each directory holds one game with a name of its own, so the name on the list tells which
// directory was really read.
class DataDir : public testing::Test {
 protected:
  void SetUp() override {
    root = vt::temp_dir(testing::UnitTest::GetInstance()->current_test_info()->name());
    library_named(root, "root");
    // C and D both have a GAMES directory, but with different games: "sub" means C:\GAMES was read
    // and "dgames" means D:\GAMES.
    library_named(root / "GAMES", "sub");
    drive_a = library_named(root / "diskA", "diskA");
    drive_b = library_named(root / "diskB", "diskB");
    drive_d = library_named(root / "driveD", "driveD");
    library_named(drive_d / "GAMES", "dgames");
  }
  // Without `extra` only the hard disk is given, so drive A has no diskette. A script that runs
  // out while the program waits for a key ends with status 3, and `dump` then holds the screen
  // that was waiting.
  vt::Run run(const std::string& keys, std::vector<std::string> extra = {}) {
    std::vector<std::string> options{"--dir", root.string()};
    options.insert(options.end(), extra.begin(), extra.end());
    return vt::run_vorur(options, keys);
  }
  std::vector<std::string> drives() const {
    return {"--drive", "A=" + drive_a.string(), "--drive", "B=" + drive_b.string(),
            "--drive", "D=" + drive_d.string()};
  }
  std::filesystem::path root, drive_a, drive_b, drive_d;
};

TEST_F(DataDir, HardDiskMenuFromADirectoryOfC) {
  vt::Run r = run("");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_TRUE(shows_hard_disk_menu(r.dump));
  EXPECT_EQ(r.row(1), "┌─ האיציל ESC ──────────── ו ג נ י ב ──┐");
  // `attr` takes the column first, then the row. The high hex digit is the background and the low
  // one the text: 0x71 is blue on light grey.
  EXPECT_EQ(r.attr(3, 1), 0x71);
  EXPECT_EQ(r.attr(27, 1), 0x71);
  EXPECT_EQ(r.attr(1, 1), 0x0E);
  EXPECT_EQ(vt::cells(r.row(4), 8, 1), "┌");
  EXPECT_EQ(vt::cells(r.row(16), 32, 1), "┘");
  EXPECT_EQ(r.attr(10, 6), 0x0E);
  EXPECT_EQ(vt::cells(r.row(8), 10, 20), "    טמרק יקחשמב קחשל");
  EXPECT_EQ(vt::cells(r.row(10), 10, 20), "A ןנוכב םיקחשמב קחשל");
  EXPECT_EQ(vt::cells(r.row(12), 10, 20), "B ןנוכב םיקחשמב קחשל");
  // The bar is 21 cells wide on item 1; the other items white on black.
  EXPECT_EQ(r.attr(10, 8), 0x30);
  // Columns 10 to 30 make the 21 cells, one more than the 20 of the item's text; column 31 is
  // already outside the bar.
  EXPECT_EQ(r.attr(30, 8), 0x30);
  EXPECT_EQ(r.attr(31, 8), 0x00);
  EXPECT_EQ(r.attr(10, 12), 0x0F);
  EXPECT_EQ(r.attr(9, 5), 0x00);
  // The mask keeps the background bits only, so the text colour of this cell does not matter.
  EXPECT_EQ(r.attr(5, 5) & 0x70, 0x10);  // the screen around the box is blue
}

TEST_F(DataDir, ItemsOneToThree) {
  struct Case {
    const char* keys;
    const char* listed;
  };
  // The expected names are in screen order: "Aksid" is diskA. Four presses of 2 must leave the
  // choice on item 1, as they do when the bar steps down and wraps round the four items.
  for (const Case& c : {Case{"Enter", "toor"}, Case{"Down Enter", "Aksid"},
                        Case{"Down Down Enter", "Bksid"}, Case{"2 2 2 2 Enter", "toor"}}) {
    vt::Run r = run(c.keys, drives());
    EXPECT_EQ(first_listed(r), c.listed) << c.keys;
  }
}

TEST_F(DataDir, StartedInASubdirectoryOfC) {
  std::vector<std::string> start = drives();
  start.insert(start.end(), {"--start", "C:\\GAMES"});
  EXPECT_TRUE(shows_hard_disk_menu(run("", start).dump));
  // Item 1 and a hard-disk letter alone both mean the start directory.
  EXPECT_EQ(first_listed(run("Enter", start)), "bus");
  // The letter c alone must not be taken for the root of C, which would list "toor". The same
  // holds for the lone backslash below.
  EXPECT_EQ(first_listed(run("End Enter c Enter", start)), "bus");
  EXPECT_EQ(first_listed(run("End Enter \\ Enter", start)), "bus");
  vt::Run offered = run("End Enter", start);
  // The offered text ends in a backslash although `--start` had none: 9 characters and 24 blanks
  // fill the 33 cells of the field.
  EXPECT_EQ(vt::cells(offered.row(20), 4, 33), "C:\\GAMES\\" + vt::blanks(24));
}

TEST_F(DataDir, NoDisketteInDriveAReportsAndOffersTheMenuAgain) {
  auto box = root / "box.json";
  // No `drives()` here, so item 2 finds no diskette. The dump is taken before Space, because that
  // key closes the message and brings back the menu.
  vt::Run r = run("Down Enter dump=" + box.string() + " Space");
  auto b = vt::read_dump(box);
  EXPECT_NE(text_row(b, 24).find("רישכ אל ןוטילקת וא חותפ ןנוכ"), std::string::npos)
      << text_row(b, 24);
  EXPECT_TRUE(shows_hard_disk_menu(r.dump));
  EXPECT_EQ(r.attr(10, 8), 0x30);  // the menu starts again on item 1
}

TEST_F(DataDir, TypingPanel) {
  vt::Run r = run("End Enter");
  ASSERT_EQ(r.status, 3);
  // The menu behind the panel turns blue.
  EXPECT_EQ(r.attr(9, 5), 0x10);
  // Only the background changes: the yellow 0x0E of the frame becomes 0x1E. Row 14, where End had
  // put the bar, turns the same 0x1F as the other items, so no bar stays visible behind the panel.
  EXPECT_EQ(r.attr(10, 6), 0x1E);
  EXPECT_EQ(r.attr(10, 8), 0x1F);
  EXPECT_EQ(r.attr(10, 14), 0x1F);
  EXPECT_EQ(vt::cells(r.row(18), 3, 1), "┌");
  EXPECT_EQ(vt::cells(r.row(21), 37, 1), "┘");
  EXPECT_EQ(vt::cells(r.row(19), 9, 22), "<═╝-ו הירפס/ןנוכ ושיקה");
  EXPECT_EQ(r.attr(9, 19), 0x0F);
  // The field offers the data directory, the cursor on its first character.
  EXPECT_EQ(vt::cells(r.row(20), 4, 33), "C:\\" + vt::blanks(30));
  EXPECT_EQ(r.attr(4, 20), 0x0F);
  EXPECT_EQ(r.attr(36, 20), 0x0F);
  EXPECT_EQ(r.dump["cursor"]["column"], 4);
  EXPECT_EQ(r.dump["cursor"]["row"], 20);
  EXPECT_TRUE(r.dump["cursor"]["visible"].get<bool>());
}

TEST_F(DataDir, TypedDirectories) {
  struct Case {
    const char* what;
    const char* keys;
    const char* listed;
  };
  for (const Case& c : {
           Case{"a directory of C", "End Enter C : \\ G A M E S Enter", "bus"},
           Case{"a relative directory", "End Enter g a m e s Enter", "bus"},
           Case{"a directory of D", "End Enter D : \\ G A M E S \\ Enter", "semagd"},
           Case{"the letter a is drive A", "End Enter a Enter", "Aksid"},
           Case{"the letter d is the start directory", "End Enter d Enter", "toor"},
           Case{"d, colon and backslash is drive D", "End Enter d : \\ Enter", "Devird"},
           Case{"Enter on the offered text", "End Enter Enter", "toor"},
       }) {
    vt::Run r = run(c.keys, drives());
    EXPECT_EQ(first_listed(r), c.listed) << c.what;
  }
}

TEST_F(DataDir, TypedDirectoryThatDoesNotExist) {
  auto box = root / "box.json";
  auto menu = root / "menu.json";
  // Three screens come from one run: the message, the menu after Space, and the panel opened
  // again, which is where the script runs out and so what `r` shows.
  vt::Run r = run("End Enter N O N E Enter dump=" + box.string() + " Space dump=" + menu.string() +
                  " End Enter");
  auto b = vt::read_dump(box);
  EXPECT_NE(text_row(b, 24).find("הז םשב הירפס/ןנוכ אצמנ אל"), std::string::npos);
  EXPECT_TRUE(shows_hard_disk_menu(vt::read_dump(menu)));
  // The data directory is unchanged: the panel offers it again.
  EXPECT_EQ(vt::cells(r.row(20), 4, 33), "C:\\" + vt::blanks(30));
}

TEST_F(DataDir, EscInTheEditorGoesBackToTheMenu) {
  auto menu = root / "menu.json";
  vt::Run r = run("End Enter x y Esc dump=" + menu.string() + " End Enter");
  auto m = vt::read_dump(menu);
  EXPECT_TRUE(shows_hard_disk_menu(m));
  EXPECT_EQ(vt::cells(text_row(m, 19), 9, 22), vt::blanks(22));  // no panel
  EXPECT_EQ(vt::cells(r.row(20), 4, 33), "C:\\" + vt::blanks(30));
  // A refused choice does not hold up the next one: item 1 is taken at once,
  // after Esc in the editor and after a directory that does not exist.
  EXPECT_EQ(first_listed(run("End Enter x y Esc Enter")), "toor");
  // The Space only closes the message. If the menu kept the refused choice, the last Enter would
  // not lead to the list.
  EXPECT_EQ(first_listed(run("End Enter N O N E Enter Space Enter")), "toor");
}

TEST_F(DataDir, EscThenNoOffersTheMenuAgain) {
  auto box = root / "box.json";
  // Down moves the bar off item 1 first, so the check at the end can tell a restarted menu from
  // one that was merely redrawn. Enter alone answers no.
  vt::Run r = run("Down Esc dump=" + box.string() + " Enter");
  auto b = vt::read_dump(box);
  EXPECT_EQ(vt::cells(text_row(b, 11), 11, 17), "? קחשל םתמייס םאה");
  EXPECT_EQ(vt::cells(text_row(b, 10), 10, 1), "╔");
  EXPECT_EQ(vt::cells(text_row(b, 15), 30, 1), "╝");
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(shows_hard_disk_menu(r.dump));
  EXPECT_EQ(r.attr(10, 8), 0x30);  // the menu runs again from item 1
  EXPECT_EQ(r.attr(10, 10), 0x0F);
}

TEST_F(DataDir, EscThenYesEndsInEightyColumnTextWithStatusZero) {
  // Right and Left both lead from no to yes, and f answers yes without Enter. The third script
  // says no once first, so the question must work a second time as well.
  for (const char* keys : {"Esc Right Enter", "Esc f", "Esc Enter Esc Left Enter"}) {
    vt::Run r = run(keys);
    EXPECT_EQ(r.status, 0) << keys << r.err;
    EXPECT_EQ(r.mode(), 3) << keys;
  }
}

TEST_F(DataDir, CatalogueWithoutActiveGames) {
  auto empty = root / "EMPTY";
  std::filesystem::create_directories(empty);
  // Neither position 0 nor position 25 counts as active, so the catalogue can be read and still
  // leaves nothing to list.
  vt::write_catalogue(empty, {game(1, 0, "x"), game(2, 25, "y")});
  auto box = root / "box.json";
  auto menu = root / "menu.json";
  vt::Run r = run("End Enter E M P T Y Enter dump=" + box.string() +
                  " Space dump=" + menu.string() + " End Enter");
  auto b = vt::read_dump(box);
  EXPECT_NE(text_row(b, 24).find(" *** םיליעפ םיקחשמ ןיא ***"), std::string::npos)
      << text_row(b, 24);
  EXPECT_TRUE(shows_hard_disk_menu(vt::read_dump(menu)));
  // The unusable choice does not survive: the panel offers the data
  // directory of before, not C:\EMPTY\.
  EXPECT_EQ(vt::cells(r.row(20), 4, 33), "C:\\" + vt::blanks(30));
}

TEST_F(DataDir, DirectoryWithoutCatalogue) {
  // The directory exists, so the typed path is accepted and the failure comes only when the
  // catalogue is looked for, with a different message from that for an unknown directory.
  std::filesystem::create_directories(root / "BARE");
  auto box = root / "box.json";
  vt::Run r = run("End Enter B A R E Enter dump=" + box.string() + " Space Enter");
  auto b = vt::read_dump(box);
  EXPECT_NE(text_row(b, 24).find("ו/אצמנ אל םי/קחשמ"), std::string::npos) << text_row(b, 24);
  // Item 1 after the failure: the start directory's games.
  EXPECT_EQ(first_listed(r), "toor");
}

TEST_F(DataDir, CatalogueWhoseGameFilesAreMissing) {
  auto lost = root / "LOST";
  std::filesystem::create_directories(lost);
  vt::write_catalogue(lost, {game(1, 1, "lost", false), game(2, 2, "gone", false)});
  auto box = root / "box.json";
  // The last Enter chooses the first game. Only then is its file missed, and the message appears
  // on row 24 with the list still on screen.
  vt::Run r = run("End Enter L O S T Enter dump=" + box.string() + " Enter");
  EXPECT_EQ(first_listed(r), "tsol");  // the menu accepted it
  EXPECT_NE(r.row(24).find("ו/אצמנ אל םי/קחשמ"), std::string::npos) << r.row(24);
}

class Diskette : public testing::Test {
 protected:
  void SetUp() override {
    // The diskette is a subdirectory, so a test can put its dumps in the parent without adding
    // files to the diskette.
    dir = library_named(
        vt::temp_dir(testing::UnitTest::GetInstance()->current_test_info()->name()) / "A",
        "floppy");
  }
  vt::Run run(const std::string& keys) {
    return vt::run_vorur({"--drive", "A=" + dir.string(), "--start", "A:\\"}, keys);
  }
  std::filesystem::path dir;
};

TEST_F(Diskette, MenuFromTheRootOfA) {
  vt::Run r = run("");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.mode(), 1);
  EXPECT_EQ(vt::cells(r.row(4), 8, 1), "┌");
  EXPECT_EQ(vt::cells(r.row(12), 32, 1), "┘");
  EXPECT_EQ(vt::cells(r.row(6), 10, 20), "תויורשפאהמ תחאב ורחב");
  EXPECT_EQ(vt::cells(r.row(8), 10, 19), "יחכונ ןוטילקתב קחשל");
  EXPECT_EQ(vt::cells(r.row(10), 10, 19), "  רחא ןוטילקתב קחשל");
  // Row 14 holds the fourth item of the hard-disk menu; here the box already ends at row 12.
  EXPECT_EQ(vt::cells(r.row(14), 10, 20), vt::blanks(20));
  EXPECT_EQ(r.attr(10, 8), 0x30);
  EXPECT_EQ(r.attr(29, 8), 0x30);
  EXPECT_EQ(r.attr(30, 8), 0x00);
}

TEST_F(Diskette, BothItemsReadTheDiskette) {
  EXPECT_EQ(first_listed(run("Enter")), "yppolf");
  auto box = dir.parent_path() / "box.json";
  // Item 2 asks for another diskette and waits. Space goes on with the same directory still in
  // drive A, so the same game is listed.
  vt::Run r = run("Down Enter dump=" + box.string() + " Space");
  auto b = vt::read_dump(box);
  EXPECT_NE(text_row(b, 24).find("רחא וסינכהו B ןנוכמ ןוטילקת ואיצוה"), std::string::npos)
      << text_row(b, 24);
  EXPECT_EQ(first_listed(r), "yppolf");
}

TEST_F(Diskette, EscThenNoAndEscThenYes) {
  // The Down after the refused quit shows that the menu takes keys again: from item 1 the bar
  // reaches item 2 on row 10.
  vt::Run no = run("Esc Enter Down");
  EXPECT_EQ(no.status, 3);
  EXPECT_EQ(vt::cells(no.row(8), 10, 19), "יחכונ ןוטילקתב קחשל");
  EXPECT_EQ(no.attr(10, 10), 0x30);
  vt::Run yes = run("Esc Right Enter");
  EXPECT_EQ(yes.status, 0);
  EXPECT_EQ(yes.mode(), 3);
}

}  // namespace
