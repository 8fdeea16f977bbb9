// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make shelf: game disks copied into a served folder and listed for the
// web page, a damaged one marked with check's fault, a disk added later
// beside the ones already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json read_shelf(const fs::path& site) {
  // Parsing throws on malformed JSON, so a list written badly stops the calling test here instead
  // of yielding an empty value that later checks would have to notice.
  const auto bytes = vt::read_bytes(site / "disks" / "shelf.json");
  return json::parse(bytes.begin(), bytes.end());
}

// Keeps the order of the list's array, so comparing the result with a vector checks the order of
// the disks as well as which ones are there.
std::vector<std::string> ids(const json& shelf) {
  std::vector<std::string> out;
  for (const auto& d : shelf["disks"]) out.push_back(d["id"]);
  return out;
}

// Returns a reference into the caller's `shelf`, which must therefore outlive the result; passing
// `read_shelf(site)` directly would leave it dangling. An unknown id throws, so no caller goes on
// with a missing entry.
const json& entry(const json& shelf, const std::string& id) {
  for (const auto& d : shelf["disks"])
    if (d["id"] == id) return d;
  throw std::runtime_error("no disk " + id + " on the shelf");
}

TEST(ToolsShelf, PutsDisksOnTheShelfAndMarksTheDamagedOne) {
  const fs::path from = vt::temp_dir("shelf-from");
  vt::copy_folder(VORUR_SAMPLE_GAMES, from / "animals");
  // The texts sit beside the disk folder, under its name plus .toml, and not inside it. That is
  // why the copied folder can still be compared with the untouched sample games below.
  vt::write_text(from / "animals.toml", "name = \"חיות\"\ndescription = \"משחקי חיות\"\n");
  vt::copy_folder(VORUR_SAMPLE_GAMES, from / "broken");
  auto index = vt::read_bytes(from / "broken" / "HBINDX.DAT");
  // Cutting the index to 7 bytes gives a fault with a known wording: the run has to print "holds 7
  // bytes" for this file.
  index.resize(7);
  vt::write_bytes(from / "broken" / "HBINDX.DAT", index);
  const fs::path site = vt::temp_dir("shelf-site");

  // The second disk is given with a trailing slash. A path ending in a slash has an empty last
  // component, so the id "broken" expected below shows that the slash does not spoil the name.
  // Status 0 shows that a damaged disk is still put on the shelf.
  const vt::ToolRun run = vt::run_make({"shelf", (from / "animals").string(),
                                        (from / "broken").string() + "/", "-o", site.string()});
  EXPECT_EQ(run.status, 0) << run.all();
  EXPECT_NE(run.out.find("broken"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("HBINDX.DAT: holds 7 bytes"), std::string::npos) << run.out;

  const json shelf = read_shelf(site);
  EXPECT_EQ(shelf["sample"], true);
  EXPECT_EQ(ids(shelf), (std::vector<std::string>{"animals", "broken"}));
  const json& animals = entry(shelf, "animals");
  EXPECT_EQ(animals["name"], "חיות");
  EXPECT_EQ(animals["description"], "משחקי חיות");
  // A good disk has no "damaged" key at all, so its mere presence marks a fault; for the broken
  // disk its value is a text naming the file.
  EXPECT_FALSE(animals.contains("damaged"));
  // The disk's files as they are, each listed.
  const auto copied = vt::read_folder(site / "disks" / "animals");
  EXPECT_EQ(copied, vt::read_folder(VORUR_SAMPLE_GAMES));
  // The names are collected in the order `read_folder` gives them, and the vectors are compared
  // whole, so the "files" list must match in order too.
  std::vector<std::string> names;
  for (const auto& [n, _] : copied) names.push_back(n);
  EXPECT_EQ(animals["files"].get<std::vector<std::string>>(), names);
  const json& broken = entry(shelf, "broken");
  // No broken.toml was written, so the name falls back to the folder's own.
  EXPECT_EQ(broken["name"], "broken");
  EXPECT_NE(broken["damaged"].get<std::string>().find("HBINDX.DAT"), std::string::npos);

  // A disk added later joins the shelf; one put there again is replaced,
  // a file it no longer has gone.
  vt::copy_folder(VORUR_SAMPLE_GAMES, from / "more");
  // OLD.DAT goes through one run to reach the shelf and is then deleted from the source. Asserting
  // that it arrived matters: without that, its absence after the second run would prove nothing.
  vt::write_text(from / "animals" / "OLD.DAT", "an old file");
  ASSERT_EQ(vt::run_make({"shelf", (from / "animals").string(), "-o", site.string()}).status, 0);
  ASSERT_TRUE(fs::exists(site / "disks" / "animals" / "OLD.DAT"));
  fs::remove(from / "animals" / "OLD.DAT");
  // The disks are passed as more, animals, yet the list must read animals, broken, more: the order
  // of the arguments does not decide it, and broken stays although this run does not name it. The
  // --no-sample option turns "sample" from true to false.
  const vt::ToolRun again =
      vt::run_make({"shelf", (from / "more").string(), (from / "animals").string(), "-o",
                    site.string(), "--no-sample"});
  EXPECT_EQ(again.status, 0) << again.all();
  const json later = read_shelf(site);
  EXPECT_EQ(later["sample"], false);
  EXPECT_EQ(ids(later), (std::vector<std::string>{"animals", "broken", "more"}));
  EXPECT_FALSE(fs::exists(site / "disks" / "animals" / "OLD.DAT"));
  // Looks at the names directly under disks, where a finished run must leave no temporary entry
  // behind.
  for (const auto& e : fs::directory_iterator(site / "disks"))
    EXPECT_EQ(e.path().filename().string().find(".vorur-shelf-tmp"), std::string::npos);
}

TEST(ToolsShelf, RefusesWhatCannotBeADisk) {
  const fs::path from = vt::temp_dir("shelf-bad");
  // The folder holds the good sample files, so its name is the one thing left to refuse.
  vt::copy_folder(VORUR_SAMPLE_GAMES, from / "a&b");
  const fs::path site = vt::temp_dir("shelf-bad-site");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"shelf", (from / "nothere").string(), "-o", site.string()}, 2, "does not exist"},
      {{"shelf", (from / "a&b").string(), "-o", site.string()}, 2, "a&b"},
      {{"shelf", "-o", site.string()}, 2, "DISK"},
  };
  for (const auto& c : cases) {
    const vt::ToolRun run = vt::run_make(c.args);
    EXPECT_EQ(run.status, c.status) << run.all();
    EXPECT_NE(run.all().find(c.said), std::string::npos) << run.all();
  }
  // Checked before the next step creates the file by hand; after that it could no longer show that
  // the refused runs wrote no list.
  EXPECT_FALSE(fs::exists(site / "disks" / "shelf.json"));
  // A list that is not one is said and written anew.
  fs::create_directories(site / "disks");
  vt::write_text(site / "disks" / "shelf.json", "not json");
  vt::copy_folder(VORUR_SAMPLE_GAMES, from / "good");
  // The unreadable list costs a message on the error stream but not the run: status is 0 and the
  // new list holds just the disk given now.
  const vt::ToolRun run = vt::run_make({"shelf", (from / "good").string(), "-o", site.string()});
  EXPECT_EQ(run.status, 0) << run.all();
  EXPECT_NE(run.err.find("not a shelf list"), std::string::npos) << run.err;
  EXPECT_EQ(ids(read_shelf(site)), (std::vector<std::string>{"good"}));
}

}  // namespace
