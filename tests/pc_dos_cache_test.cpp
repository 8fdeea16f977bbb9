// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS layer keeps the names of a drive's folder between opens, and still
// sees at once what the tool changes while the player runs: a game added while
// the list is shown is in the list the next time it is shown, whether the tool
// exchanged the folder for a new one or wrote its files in one by one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/program_main.h"
#include "support/in_process.h"
#include "support/play_in_process.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace fs = std::filesystem;

namespace {

// Names that read the same in screen order.
constexpr const char* kSource = R"([[game]]
number = 1
name = "xx"
position = 1
pairs = [["q1", "a1"], ["q2", "a2"], ["q3", "a3"], ["q4", "a4"], ["q5", "a5"], ["q6", "a6"],
         ["q7", "a7"], ["q8", "a8"], ["q9", "a9"]]

[[game]]
number = 2
name = "yy"
position = 2
pairs = [["q1", "a1"], ["q2", "a2"], ["q3", "a3"], ["q4", "a4"], ["q5", "a5"], ["q6", "a6"],
         ["q7", "a7"], ["q8", "a8"], ["q9", "a9"]]
)";

bool list_shows(const vt::InProcess& pc, const std::string& name) {
  for (int r = 9; r <= 20; ++r)
    if (pc.row(r).find(name) != std::string::npos) return true;
  return false;
}

// Adds the game of `csv` to `lib` the first time the program waits for a key
// with the list on the screen.
class AddWhileListed final : public vt::play_setup::PassingHost {
 public:
  AddWhileListed(vt::InProcess& pc, fs::path csv, fs::path lib)
      : PassingHost(pc.host()), pc_(pc), csv_(std::move(csv)), lib_(std::move(lib)) {}

  void poll_keys(pc::KeyPoll poll) override {
    if (added && list_shows(pc_, "zz")) listed_after = true;
    if (!added && list_shows(pc_, "xx")) {
      added = true;
      tool = vt::run_make({"add", csv_.string(), lib_.string()});
    }
    inner_.poll_keys(poll);
  }

  bool added = false;
  vt::ToolRun tool;
  bool listed_after = false;  // the game added was on the screen

 private:
  vt::InProcess& pc_;
  fs::path csv_, lib_;
};

TEST(DosCache, AGameAddedWhileTheListIsShownIsListedWhenTheListIsShownAgain) {
  for (const bool in_order : {false, true}) {
    // A folder holding a folder cannot be exchanged whole: the tool writes
    // its files in one by one there.
    SCOPED_TRACE(in_order ? "files written in one by one" : "folder exchanged");
    const fs::path base = vt::temp_dir(in_order ? "dos-cache-in-order" : "dos-cache-exchange");
    const fs::path lib = base / "lib";
    vt::write_text(base / "games.toml", kSource);
    ASSERT_EQ(vt::run_make({"build", (base / "games.toml").string(), "-o", lib.string()}).status,
              0);
    if (in_order) {
      fs::create_directory(lib / "keep");
      // A folder changed within the last two seconds is listed at every open;
      // one that has settled is listed once and then kept.
      std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    vt::write_text(base / "zz.csv",
                   "q1;a1\nq2;a2\nq3;a3\nq4;a4\nq5;a5\nq6;a6\nq7;a7\nq8;a8\nq9;a9\n");

    // To the list, back to the drive menu, to the list again, and the third
    // game played (3 minutes, no flashing, 3 x 3).
    vt::InProcess pc("Enter Esc Enter Down Down Enter Enter Down Enter Enter", "10:00:00", lib);
    AddWhileListed watch(pc, base / "zz.csv", lib);
    EXPECT_EQ(pc.run([] { shell::program_main({}); }), 3);
    ASSERT_TRUE(watch.added) << "the list was never shown";
    ASSERT_EQ(watch.tool.status, 0) << watch.tool.all();
    EXPECT_TRUE(watch.listed_after) << "the game added is not listed";
    // Its file, a name the folder did not hold before, is found: the board.
    EXPECT_EQ(pc.machine().video_mode, 4) << pc.row(24);
  }
}

}  // namespace
