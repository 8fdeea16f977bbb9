// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: host options, program arguments, bad options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/native/options.h"

namespace {

using Action = host::ParseResult::Action;

// Calls the parser as main() would, with the program's name first. The name goes in before the
// pointers are taken, because inserting moves the strings they point into; args then keeps those
// strings alive through the call. Whatever o already holds stays as the starting values.
host::ParseResult parse(std::vector<std::string> args, host::Options& o) {
  args.insert(args.begin(), "vorur");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return host::parse_options(static_cast<int>(argv.size()), argv.data(), o);
}

using Args = std::vector<std::string>;

TEST(Options, ProgramArgumentsAreEverythingThatIsNotAnOption) {
  struct Case {
    Args argv;
    Args program;
  };
  // A single dash does not make an option, so "-5", "-" and "-help" go to the program; only the
  // exact "-h" and "-V" are taken, as a later test shows. The first "--" is dropped and ends the
  // options, so in the row with two of them "--dir" and the second "--" are passed on.
  const Case cases[] = {
      {{}, {}},
      {{"1", "2", "Y", "3"}, {"1", "2", "Y", "3"}},
      {{"--dir", "/tmp", "1", "--headless", "2"}, {"1", "2"}},
      {{"--dir=/tmp", "x"}, {"x"}},
      {{"-5", "-x", "-"}, {"-5", "-x", "-"}},
      {{"-2", "1", "y", "2"}, {"-2", "1", "y", "2"}},
      {{"--", "-h"}, {"-h"}},
      {{"-help", "-v", "-H"}, {"-help", "-v", "-H"}},
      {{"1", "--", "--dir", "x", "--"}, {"1", "--dir", "x", "--"}},
      {{"--headless", "--keys", "--dir", "a"}, {"a"}},  // --keys takes "--dir" as its script
      {{"--headless", "--clock", "11:00:00", "--dump", "d.json", "b"}, {"b"}},
      {{"--headless", "--keys", "", "c"}, {"c"}},  // an empty script
      {{"--headless", "--keys=", "d"}, {"d"}},
  };
  for (const auto& c : cases) {
    // A new Options for each row, since the parser fills in the one it is given and would carry
    // values over.
    host::Options o;
    auto r = parse(c.argv, o);
    ASSERT_EQ(r.action, Action::kRun) << r.message;
    EXPECT_EQ(o.program_args, c.program);
  }
}

TEST(Options, ValuesReachTheirFields) {
  host::Options o;
  // Both spellings are mixed here. In "--drive=B=/fd2" the first "=" ends the option's name and
  // the second ends the drive letter. The word after --keys is taken as its value whatever it
  // looks like, so this "--dir" must not disturb the "/g" set earlier.
  auto r = parse({"--headless",   "--dir",      "/g",     "--drive",  "a=/fd",   "--drive=B=/fd2",
                  "--start",      "A:\\",       "--keys", "--dir",    "--clock", "23:59:59",
                  "--dump",       "out.json",   "--snap", "out.png",  "--scale", "3",
                  "--fullscreen", "--keyboard", "system", "--volume", "0",       "--mute",
                  "--renderer",   "software"},
                 o);
  ASSERT_EQ(r.action, Action::kRun) << r.message;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dir, "/g");
  ASSERT_EQ(o.drives.size(), 2u);
  // The letter was given as "a": letters are stored in upper case, which is also how "A" and "a"
  // come to clash in the test below.
  EXPECT_EQ(o.drives[0], (std::pair<char, std::string>{'A', "/fd"}));
  EXPECT_EQ(o.drives[1], (std::pair<char, std::string>{'B', "/fd2"}));
  EXPECT_EQ(o.start, "A:\\");
  EXPECT_EQ(o.keys, "--dir");
  EXPECT_EQ(o.clock, "23:59:59");
  EXPECT_EQ(o.dump, "out.json");
  EXPECT_EQ(o.snap, "out.png");
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.keyboard, "system");
  EXPECT_EQ(o.volume, 0);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.renderer, "software");
  // Each value was used up by its own option; one left over would show up here.
  EXPECT_TRUE(o.program_args.empty());
}

TEST(Options, BadOptionsExitWithStatus2AndSayWhy) {
  struct Case {
    Args argv;
    const char* says;
  };
  // Some rows are wrong only in combination: --keys and --clock need --headless, --keys and
  // --keys-file exclude each other, and --dir already takes drive C. An empty --keys without
  // --headless is refused too, so having been given counts, not having text. The second --keys is
  // refused although it uses the other spelling.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"1", "--dir"}, "--dir"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "x"}, "--scale"},
      {{"--volume", "101"}, "--volume"},
      {{"--keyboard", "de"}, "--keyboard"},
      {{"--renderer", "opengl"}, "--renderer"},
      {{"--renderer", ""}, "--renderer"},
      {{"--drive", "A"}, "--drive"},
      {{"--drive", "1=/x"}, "--drive"},
      {{"--drive", "A=/x", "--drive", "a=/y"}, "A:"},
      {{"--dir", "/x", "--drive", "C=/y"}, "C:"},
      {{"--keys", "Enter"}, "--headless"},
      {{"--keys", ""}, "--headless"},
      {{"--headless", "--keys", "a", "--keys=b"}, "--keys"},
      {{"--headless", "--keys"}, "--keys"},
      {{"--clock", "10:00:00"}, "--headless"},
      {{"--headless", "--keys", "a", "--keys-file", "f"}, "--keys-file"},
  };
  for (const auto& c : cases) {
    // Some rows have a single argument, so the second is looked at only when it is there.
    SCOPED_TRACE(c.argv[0] + " " + (c.argv.size() > 1 ? c.argv[1] : ""));
    host::Options o;
    auto r = parse(c.argv, o);
    EXPECT_EQ(r.action, Action::kExit);
    EXPECT_EQ(r.status, 2);
    // The message must name the culprit; its full wording is left free.
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
}

TEST(Options, AnEmptyValueBelongsToItsOwnOptionAndIsRefused) {
  for (const char* option : {"--dir", "--drive", "--start", "--keys-file", "--clock", "--dump",
                             "--snap", "--scale", "--keyboard", "--volume", "--settings"}) {
    for (bool joined : {false, true}) {
      SCOPED_TRACE(std::string(option) + (joined ? "=" : " ''"));
      // Given first, so that options which need it, such as --clock, are refused for their empty
      // value and not for its absence.
      Args argv = {"--headless"};
      if (joined) {
        argv.push_back(std::string(option) + "=");
      } else {
        argv.push_back(option);
        argv.push_back("");
      }
      // Arguments that must not be mistaken for the missing value: a parser that skipped the empty
      // string would take "--dir" instead and report something else, or nothing.
      for (const char* next : {"--dir", "other", "--mute"}) argv.push_back(next);
      host::Options o;
      auto r = parse(argv, o);
      EXPECT_EQ(r.action, Action::kExit);
      EXPECT_EQ(r.status, 2);
      // Compared whole, so the message has to name the option that was left empty and not one that
      // follows it.
      EXPECT_EQ(r.message, std::string("vorur: ") + option + " needs a value, not an empty one\n");
    }
  }
  // An empty key script is a script, in either spelling.
  for (const Args& argv :
       {Args{"--headless", "--keys", "", "--mute"}, Args{"--headless", "--keys=", "--mute"}}) {
    host::Options o;
    EXPECT_EQ(parse(argv, o).action, Action::kRun);
    // Shows that --mute was still read as an option and not taken as the key script.
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.keys, "");
  }
}

TEST(Options, HelpListsTheExitStatuses) {
  host::Options o;
  auto r = parse({"--help"}, o);
  // Status 2 is what the bad options above return, and 3 is what a headless run ends with when its
  // key script is used up; the help text has to agree with both.
  EXPECT_NE(r.message.find("Exit status: 0 normal end; 2 a bad option; 3"), std::string::npos)
      << r.message;
  EXPECT_NE(r.message.find("5 no window can be opened"), std::string::npos) << r.message;
}

TEST(Options, HelpAndVersionExitWithStatus0) {
  host::Options o;
  auto help = parse({"--help"}, o);
  EXPECT_EQ(help.action, Action::kExit);
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--dir", "--drive", "--start", "--headless", "--keys", "--keys-file",
                             "--clock", "--dump", "--snap", "--scale", "--fullscreen"})
    EXPECT_NE(help.message.find(option), std::string::npos) << option;
  // The program argument in front does not stop the option from being seen: the parser exits with
  // the version and does not run.
  auto version = parse({"1", "--version"}, o);
  EXPECT_EQ(version.action, Action::kExit);
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with".
  EXPECT_EQ(version.message.rfind("vorur ", 0), 0u) << version.message;
}

TEST(Options, OneDashHelpAndVersionAndTheUsageNamesTheProgramArguments) {
  host::Options o;
  auto help = parse({"-h"}, o);
  EXPECT_EQ(help.action, Action::kExit);
  EXPECT_EQ(help.status, 0);
  for (const char* part :
       {"Usage: vorur [OPTIONS] [FOLDER]", "GAME TIME FLASH BOARD", "--settings"})
    EXPECT_NE(help.message.find(part), std::string::npos) << part << "\n" << help.message;
  auto version = parse({"1", "-V"}, o);
  EXPECT_EQ(version.action, Action::kExit);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.message.rfind("vorur ", 0), 0u) << version.message;
  // A key script may be "-h".
  auto keys = parse({"--headless", "--keys", "-h"}, o);
  // Taken as the value of --keys, "-h" does not ask for help, so the parser goes on to a run.
  EXPECT_EQ(keys.action, Action::kRun);
  EXPECT_EQ(o.keys, "-h");
}

TEST(Options, ALoneFolderIsTakenAsDir) {
  // A folder sure to exist on the machine running the test, as only an existing folder is taken as
  // --dir.
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    Args argv;
    std::string dir;
    Args program;
  };
  // The folder must be the only program argument; options beside it do not count, as the
  // --headless row shows. A path that does not exist is passed to the program unchanged and dir
  // stays empty.
  const Case cases[] = {
      {{folder}, folder, {}},
      {{"--headless", folder}, folder, {}},
      {{"--dir", "/x", folder}, "/x", {folder}},  // --dir wins; the folder is the program's
      {{folder, "1"}, "", {folder, "1"}},         // two arguments are not a folder
      {{"/no/such/folder/here"}, "", {"/no/such/folder/here"}},
  };
  for (const auto& c : cases) {
    host::Options o;
    auto r = parse(c.argv, o);
    ASSERT_EQ(r.action, Action::kRun) << r.message;
    EXPECT_EQ(o.dir, c.dir);
    EXPECT_EQ(o.program_args, c.program);
  }
}

TEST(Options, TheCommandLineGoesOverWhatTheSettingsSet) {
  host::Options o;
  // Filled in before parsing, as settings would be. Only what the command line names may change,
  // so keyboard and scale have to come through as they are.
  o.volume = 10;
  o.keyboard = "system";
  o.scale = 2;
  // D is set here and on the command line below. That is not the clash refused among bad options,
  // which needs the same letter twice on the command line.
  o.drives = {{'A', "/set/a"}, {'D', "/set/d"}};
  auto r = parse({"--volume", "80", "--drive", "D=/cli/d", "--drive", "E=/cli/e"}, o);
  ASSERT_EQ(r.action, Action::kRun) << r.message;
  EXPECT_EQ(o.volume, 80);
  EXPECT_EQ(o.keyboard, "system");
  EXPECT_EQ(o.scale, 2);
  // Command-line drives come first in their own order, then the settings' drives whose letters
  // were not given again: D from the settings is dropped and A is kept.
  const std::vector<std::pair<char, std::string>> drives = {
      {'D', "/cli/d"}, {'E', "/cli/e"}, {'A', "/set/a"}};
  EXPECT_EQ(o.drives, drives);
}

}  // namespace
