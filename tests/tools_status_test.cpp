// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make ends with status 0 when done, 1 when the input has faults
// (nothing written) and 2 for every usage error, and its --version is the
// version vorur prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// One command line and the exit status it must give; `what` labels the case in a failure message.
struct StatusCase {
  const char* what;
  std::vector<std::string> args;
  int status;
};

TEST(ToolStatus, EveryUsageErrorEndsWithTwo) {
  const fs::path dir = vt::temp_dir("status");
  const fs::path png = dir / "p.png";
  // A real 320 by 200 picture, so the palette and background cases below cannot fail for want of a
  // readable file and the bad option value is what gets refused.
  vt::write_picture(png, vt::Picture{320, 200, std::vector<std::uint32_t>(320 * 200, 0)});
  const std::string out = (dir / "out").string();
  // The help and good-library rows expect 0. They keep the table honest: a tool that answered 2 to
  // everything would fail them.
  const std::vector<StatusCase> cases = {
      {"no subcommand", {}, 2},
      {"unknown subcommand", {"frobnicate"}, 2},
      {"unknown option", {"--bogus"}, 2},
      {"unknown option of a subcommand", {"check", VORUR_SAMPLE_GAMES, "--bogus"}, 2},
      {"missing source", {"build"}, 2},
      {"missing --out", {"build", VORUR_SAMPLE_SOURCE}, 2},
      {"--out without a value", {"build", VORUR_SAMPLE_SOURCE, "-o"}, 2},
      {"an argument too many", {"build", VORUR_SAMPLE_SOURCE, "-o", out, "more"}, 2},
      {"picture of a missing file", {"picture", (dir / "none.png").string(), out}, 2},
      {"palette out of range", {"picture", png.string(), out, "--palette", "3"}, 2},
      {"background not a number", {"picture", png.string(), out, "--background", "x"}, 2},
      {"check of a missing folder", {"check", (dir / "none").string()}, 2},
      {"dump without --out", {"dump", VORUR_SAMPLE_GAMES}, 2},
      {"help", {"--help"}, 0},
      {"help of a subcommand", {"build", "--help"}, 0},
      {"check of a good library", {"check", VORUR_SAMPLE_GAMES}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const vt::ToolRun r = vt::run_make(c.args);
    EXPECT_EQ(r.status, c.status) << r.all();
    if (c.status == 2) {
      // With a start position of 0, rfind can match nowhere but at the very beginning, so the
      // message must open with the program's name and not merely contain it.
      EXPECT_EQ(r.err.rfind("vorur-make: ", 0), 0u) << r.err;
    }
  }
}

// An empty value belongs to its option: the next argument is never taken
// for it, and nothing is written. Only --description takes one (it clears).
TEST(ToolStatus, AnEmptyOptionValueIsAUsageError) {
  const fs::path dir = vt::temp_dir("empty-values");
  vt::write_text(dir / "words.csv", "a,b\nc,d\ne,f\n");
  const std::string csv = (dir / "words.csv").string(), lib = (dir / "lib").string();
  // `option` is the spelling used on the command line, so the message must say "-o" when -o was
  // typed and "--out" when --out was.
  struct Case {
    std::vector<std::string> args;
    const char* option;
  };
  // Several rows put --force or --quiet right after the empty value. If the parser skipped the
  // empty text and took the next argument instead, --force would become the output folder, which
  // is looked for after the loop.
  const Case cases[] = {
      {{"build", csv, "--out=", "--force"}, "--out"},
      {{"build", csv, "-o", "", "--force"}, "-o"},
      {{"build", csv, "-o", lib, "--name=", "--quiet"}, "--name"},
      {{"build", csv, "-o", lib, "--name", ""}, "--name"},
      {{"build", csv, "-o", lib, "--number="}, "--number"},
      {{"dump", VORUR_SAMPLE_GAMES, "-o", ""}, "-o"},
      {{"dump", VORUR_SAMPLE_GAMES, "--csv="}, "--csv"},
      {{"cards", VORUR_SAMPLE_GAMES, "1", "-o", (dir / "c.pdf").string(), "--paper="}, "--paper"},
  };
  for (const Case& c : cases) {
    // Each row must have at least three arguments, because the label reads args[2]; the shortest,
    // the --csv= row, has exactly three.
    SCOPED_TRACE(c.args[2] + " " + c.args.back());
    const vt::ToolRun r = vt::run_make(c.args);
    EXPECT_EQ(r.status, 2) << r.all();
    EXPECT_NE(r.err.find(std::string(c.option) + " needs a value, not an empty one"),
              std::string::npos)
        << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "lib"));
  EXPECT_FALSE(fs::exists(fs::path("--force")));
  EXPECT_FALSE(fs::exists(dir / "c.pdf"));

  // --description '' clears a description.
  ASSERT_EQ(vt::run_make({"build", csv, "-o", lib, "--name", "x", "--description", "d"}).status, 0);
  // The build above gave the game the name x and the description d; this renames game 1 and
  // empties its description in one call.
  const vt::ToolRun cleared = vt::run_make({"rename", lib, "1", "y", "--description", ""});
  EXPECT_EQ(cleared.status, 0) << cleared.all();
  ASSERT_EQ(vt::run_make({"dump", lib, "-o", (dir / "dump.toml").string()}).status, 0);
  const auto dumped = vt::read_bytes(dir / "dump.toml");
  const std::string text(dumped.begin(), dumped.end());
  // The new name proves that the rename reached the library, so the missing description below is
  // not just the sign of a call that did nothing.
  EXPECT_NE(text.find("name = \"y\""), std::string::npos) << text;
  EXPECT_EQ(text.find("description = \"d\""), std::string::npos) << text;
}

TEST(ToolStatus, FaultsOfTheInputEndWithOne) {
  const fs::path dir = vt::temp_dir("faults");
  vt::write_text(dir / "bad.toml", "[[game]]\nnumber = 0\n");
  vt::write_text(dir / "not-a-picture.png", "hello");
  // The folder exists but is empty, which separates the two statuses: check of a missing folder is
  // a usage error, 2, while a folder that is there without a library is faulty input, 1. The same
  // split holds for the picture file, missing in the other table and present but unreadable as a
  // picture here.
  fs::create_directories(dir / "empty");
  const std::string out = (dir / "out").string();
  const std::vector<StatusCase> cases = {
      {"a source with faults", {"build", (dir / "bad.toml").string(), "-o", out}, 1},
      {"a picture that is none", {"picture", (dir / "not-a-picture.png").string(), out}, 1},
      {"check of a folder without a library", {"check", (dir / "empty").string()}, 1},
      {"dump of a folder without a library", {"dump", (dir / "empty").string(), "-o", out}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const vt::ToolRun r = vt::run_make(c.args);
    EXPECT_EQ(r.status, c.status) << r.all();
  }
  // The build, picture and dump rows share this one output path, so a single look after the loop
  // covers them all.
  EXPECT_FALSE(fs::exists(out)) << "a faulty input wrote something";
}

TEST(ToolStatus, HelpListsTheStatuses) {
  const vt::ToolRun r = vt::run_make({"--help"});
  EXPECT_NE(r.out.find("Exit status: 0 done; 1 the input has faults"), std::string::npos) << r.out;
}

TEST(ToolStatus, VersionIsTheOneVorurPrints) {
  const vt::Run player = vt::run_vorur_plain({"--version"});
  ASSERT_EQ(player.status, 0) << player.err;
  ASSERT_EQ(player.out.rfind("vorur ", 0), 0u) << player.out;
  // Skips the six characters of "vorur " and keeps all the rest, including any line end, so the
  // comparison below is exact to the last character.
  const std::string version = player.out.substr(6);
  // Requires more than one character, as a lone line end after the name would otherwise pass for a
  // version and the comparison would mean little.
  ASSERT_GT(version.size(), 1u);
  for (const char* flag : {"--version", "-V"}) {
    const vt::ToolRun tool = vt::run_make({flag});
    EXPECT_EQ(tool.status, 0) << tool.all();
    EXPECT_EQ(tool.out, "vorur-make " + version);
  }
}

}  // namespace
