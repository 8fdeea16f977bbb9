// SPDX-License-Identifier: GPL-3.0-or-later
// host::run in-process with small test programs (drives, start directory,
// end of the run, final dumps), and the real vorur binary end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "host/headless/headless_host.h"
#include "host/native/run.h"
#include "pc/console.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/environment.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// What the test program saw.
struct Seen {
  bool called = false;
  std::vector<std::string> args;
  std::map<char, fs::path> drives;
  std::string current_dir;
  std::uint32_t clock = 0;
  std::vector<int> keys;
};
// The test programs receive nothing but their arguments, so they report through this global. run()
// clears it before each run.
Seen g_seen;

// Copies everything while the run is still going, because the machine has no host any more once
// host::run has returned.
void look(const std::vector<std::string>& args) {
  g_seen.called = true;
  g_seen.args = args;
  g_seen.drives = pc::machine().drives;
  g_seen.current_dir = std::string(pc::get_current_dir().bytes());
  g_seen.clock = pc::host().time_of_day_ms();
}

int looks_and_returns(const std::vector<std::string>& args) {
  look(args);
  pc::text_mode(3);
  pc::write_text(pc::Text("done"));
  return 0;
}

// Reads keys until the script ends the run.
int reads_keys(const std::vector<std::string>& args) {
  look(args);
  pc::text_mode(1);
  // The loop has no exit of its own: running out of script keys ends the run from inside it. Each
  // key is echoed, so the final dump shows which keys arrived.
  for (;;) {
    int k = pc::read_key();
    g_seen.keys.push_back(k);
    pc::write_char(static_cast<std::uint8_t>(k));
  }
}

int throws(const std::vector<std::string>& args) {
  look(args);
  pc::text_mode(3);
  pc::write_text(pc::Text("broken"));
  // Thrown after the text is written, so that the dump can prove the screen survived the
  // exception.
  throw std::runtime_error("test failure");
}

// Calls host::run as a main would. `args` is taken by value because argv needs writable strings
// that outlive the call.
int run(std::vector<std::string> args, host::Program program,
        const host::WindowStart& window = {}) {
  g_seen = Seen{};
  // The program name goes in before the pointers are taken: inserting moves the strings and would
  // leave earlier pointers dangling.
  args.insert(args.begin(), "vorur");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // argv ends with a null pointer that argc, taken from args.size(), does not count.
  argv.push_back(nullptr);
  return host::run(static_cast<int>(args.size()), argv.data(), program, window);
}

TEST(Run, UsedUpScriptEndsWithStatus3AndWritesTheDumpAndSnapshot) {
  fs::path dir = vt::temp_dir("run-used-up");
  fs::path dump = dir / "end.json", snap = dir / "end.png";
  // Two keys for a program that asks for a third: that third request ends the run with status 3.
  // The words after the options go to the program.
  int status = run({"--headless", "--dir", dir.string(), "--keys", "a b", "--dump", dump.string(),
                    "--snap", snap.string(), "x", "y"},
                   &reads_keys);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(g_seen.args, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(g_seen.keys, (std::vector<int>{'a', 'b'}));
  nlohmann::json d = vt::read_dump(dump);
  ASSERT_TRUE(d.is_object());
  // The blank after "ab" shows that nothing else was echoed.
  EXPECT_EQ(d["text"][0].get<std::string>().substr(0, 3), "ab ");
  EXPECT_TRUE(fs::file_size(snap) > 0);
  // The host must be detached at the end, since the machine outlives the run.
  EXPECT_EQ(pc::machine().host, nullptr);
}

TEST(Run, NormalEndReturnsTheProgramsStatusAndWritesTheDump) {
  fs::path dir = vt::temp_dir("run-normal");
  fs::path dump = dir / "end.json";
  EXPECT_EQ(run({"--headless", "--dir", dir.string(), "--dump", dump.string()}, &looks_and_returns),
            0);
  nlohmann::json d = vt::read_dump(dump);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["text"][0].get<std::string>().substr(0, 5), "done ");
  // No --clock is given and the program waits for nothing, so this is the default starting time
  // unchanged.
  EXPECT_EQ(d["clock"], "10:00:00.000");
  EXPECT_EQ(g_seen.drives.at('C'), fs::absolute(dir));
  EXPECT_EQ(g_seen.current_dir, "C:\\");
}

TEST(Run, AnUnexpectedErrorStillWritesTheDump) {
  fs::path dump = vt::temp_dir("run-throws") / "end.json";
  // Status 1 sets an escaped exception apart from a refused command line (2) and a used-up script
  // (3).
  EXPECT_EQ(run({"--headless", "--dump", dump.string()}, &throws), 1);
  nlohmann::json d = vt::read_dump(dump);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["text"][0].get<std::string>().substr(0, 6), "broken");
}

TEST(Run, BadScriptClockOrDirectoryStopsBeforeTheProgram) {
  fs::path dir = vt::temp_dir("run-bad");
  // Each case must be refused with status 2 before the program is called. Drive D: without a
  // mapping is refused here, whereas an unmapped A: is accepted in StartDirectoryAndDrives.
  const std::vector<std::string> cases[] = {
      {"--headless", "--keys", "Enter Bogus"},
      {"--headless", "--clock", "25:00:00"},
      {"--headless", "--keys-file", (dir / "missing.txt").string()},
      {"--headless", "--keys-file", dir.string()},  // a directory is no script
      {"--headless", "--keys", "a", "--keys", "b"},
      {"--headless", "--dir", dir.string(), "--start", "C:\\日本"},  // not in the code page
      {"--headless", "--dir", (dir / "missing").string()},
      {"--headless", "--drive", "A=" + (dir / "missing").string()},
      {"--headless", "--dir", dir.string(), "--start", "C:\\NOPE"},
      {"--headless", "--dir", dir.string(), "--start", "D:\\"},
      {"--nonsense"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(run(args, &looks_and_returns), 2);
    // Holds only because run() resets g_seen; otherwise an earlier run's call would still be
    // recorded.
    EXPECT_FALSE(g_seen.called);
  }
}

TEST(Run, KeysFileFarLargerThanAnyScriptIsRefused) {
  // Blanks only, so read whole it would be an empty script and the run would go on.
  fs::path script = vt::temp_dir("run-huge-script") / "keys.txt";
  {
    std::ofstream out(script, std::ios::binary);
    // Seventeen blocks of 1 MiB make 17,825,792 bytes. The enclosing braces close the stream, so
    // the whole file is on disk before the run opens it.
    const std::string blanks(1 << 20, ' ');
    for (int i = 0; i < 17; ++i) out << blanks;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"--headless", "--keys-file", script.string()}, &looks_and_returns), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(g_seen.called);
  // Status 2 alone could come from another refusal, so the message is checked as well.
  EXPECT_NE(err.find("too large"), std::string::npos) << err;
}

TEST(Run, EmptyKeyScriptEndsAtTheFirstKey) {
  // An empty script is still a script: the program starts and is stopped at its first read, before
  // any key is recorded.
  EXPECT_EQ(run({"--headless", "--keys", ""}, &reads_keys), 3);
  EXPECT_TRUE(g_seen.called);
  EXPECT_TRUE(g_seen.keys.empty());
  // With `--keys=` the value is empty and already complete, so "x" must stay a program argument
  // and not be taken as the script.
  EXPECT_EQ(run({"--headless", "--keys=", "x"}, &reads_keys), 3);
  EXPECT_EQ(g_seen.args, (std::vector<std::string>{"x"}));
}

TEST(Run, KeysFileAndClock) {
  fs::path dir = vt::temp_dir("run-keys-file");
  fs::path script = dir / "keys.txt";
  // The temporary stream closes at the end of the statement. Line ends and indentation only
  // separate keys and are not keys themselves.
  std::ofstream(script) << "a\nb\n  c\n";
  EXPECT_EQ(run({"--headless", "--clock", "23:00:00", "--keys-file", script.string()}, &reads_keys),
            3);
  EXPECT_EQ(g_seen.keys, (std::vector<int>{'a', 'b', 'c'}));
  // The clock is in milliseconds since midnight: 23 x 3,600,000 = 82,800,000, read before the
  // first key.
  EXPECT_EQ(g_seen.clock, 23u * 3'600'000u);
}

TEST(Run, StartDirectoryAndDrives) {
  fs::path c = vt::temp_dir("run-c"), a = vt::temp_dir("run-a");
  // The names on disk are in mixed case, the start directory below in another; they must match
  // regardless, and the program sees capitals.
  fs::create_directories(c / "Games" / "sub");
  EXPECT_EQ(
      run({"--headless", "--dir", c.string(), "--start", "c:\\games\\SUB"}, &looks_and_returns), 0);
  EXPECT_EQ(g_seen.current_dir, "C:\\GAMES\\SUB");

  // A lower-case drive letter in the mapping is stored under the capital, as the lookup of 'A'
  // below shows.
  EXPECT_EQ(
      run({"--headless", "--dir", c.string(), "--drive", "a=" + a.string(), "--start", "A:\\"},
          &looks_and_returns),
      0);
  EXPECT_EQ(g_seen.current_dir, "A:\\");
  EXPECT_EQ(g_seen.drives.at('A'), fs::absolute(a));

  // Hebrew names: the command line's UTF-8 becomes the code page's letters.
  fs::create_directories(c / "משחקים" / "Sub");
  EXPECT_EQ(
      run({"--headless", "--dir", c.string(), "--start", "C:\\משחקים\\sub"}, &looks_and_returns),
      0);
  // Compared as bytes of code page 862. Only the Latin part changes case.
  EXPECT_EQ(g_seen.current_dir, std::string(pc::cp862("C:\\משחקים\\SUB").bytes()));

  // A: without a mapping is a drive without a diskette: the program finds out.
  EXPECT_EQ(run({"--headless", "--dir", c.string(), "--start", "A:"}, &looks_and_returns), 0);
  EXPECT_TRUE(g_seen.called);
  // The machine keeps its current drive after the run, so it can be read here directly.
  EXPECT_EQ(pc::machine().current_drive, 'A');
  EXPECT_EQ(g_seen.drives.count('A'), 0u);
}

// A window of the test: a headless host, opened as the window would be.
struct Opened {
  int times = 0;
  int scale = 0;
  std::string remembered_folder;
};
// The opening functions are passed as plain pointers, so they too leave their findings in a
// global.
Opened g_opened;

std::unique_ptr<pc::Host> open_headless(const host::Options& options, host::WindowMemory& memory) {
  ++g_opened.times;
  g_opened.scale = options.scale;
  g_opened.remembered_folder = memory.last_folder;
  // The script is empty, which is enough because looks_and_returns reads no keys.
  return std::make_unique<host::HeadlessHost>(std::vector<host::ScriptToken>{});
}

std::unique_ptr<pc::Host> open_nothing(const host::Options&, host::WindowMemory&) {
  ++g_opened.times;
  // A null host is how an opener says that the window could not be opened; host::run answers with
  // status 5.
  return nullptr;
}

// The window's way is the main's: none (a build without SDL), or the window
// opened in this process with what the command line says and the state file
// remembers; a window that cannot open runs nothing.
TEST(Run, AWindowRunStartsAsTheMainSays) {
  const fs::path state = vt::temp_dir("run-window-state");
  const fs::path games = vt::temp_dir("run-window-games");
  fs::create_directories(state / "vorur");
  std::ofstream(state / "vorur" / "state.toml") << "last_folder = \"" << games.string() << "\"\n";
  // All three folders point into the test's own, so the settings and window state of whoever runs
  // the test cannot change the result.
  vt::Environment env{{"XDG_STATE_HOME", state.string()},
                      {"XDG_CONFIG_HOME", vt::temp_dir("run-window-cfg").string()},
                      {"XDG_CONFIG_DIRS", vt::temp_dir("run-window-cfg-dirs").string()}};
  const fs::path dir = vt::temp_dir("run-window-dir");

  g_opened = Opened{};
  // A default WindowStart has no way to open a window, so a run without --headless ends with
  // status 5.
  EXPECT_EQ(run({"--dir", dir.string()}, &looks_and_returns, host::WindowStart{}), 5);
  EXPECT_FALSE(g_seen.called);

  const host::WindowStart open{host::WindowStart::Way::kOpen, &open_headless};
  EXPECT_EQ(run({"--dir", dir.string(), "--scale", "2"}, &looks_and_returns, open), 0);
  EXPECT_TRUE(g_seen.called);
  EXPECT_EQ(g_opened.times, 1);
  EXPECT_EQ(g_opened.scale, 2);
  EXPECT_EQ(g_opened.remembered_folder, games.string());

  // Cleared so that the count below belongs to the failing opener alone.
  g_opened = Opened{};
  const host::WindowStart fails{host::WindowStart::Way::kOpen, &open_nothing};
  EXPECT_EQ(run({"--dir", dir.string()}, &looks_and_returns, fails), 5);
  EXPECT_EQ(g_opened.times, 1);
  EXPECT_FALSE(g_seen.called);
}

TEST(Run, WithoutDirTheCurrentDirectoryIsCWhenItHoldsACatalogue) {
  fs::path with = vt::temp_dir("run-cwd-catalogue"), without = vt::temp_dir("run-cwd-none");
  // Both catalogue files are needed, and their names match in any mix of cases.
  std::ofstream(with / "hbnam.dat") << "x";
  std::ofstream(with / "HbIndx.DAT") << "x";
  std::ofstream(without / "HBNAM.DAT") << "x";  // the index is missing
  // The current directory belongs to the whole process. It is put back before the checks, so a
  // failing one cannot leave later tests elsewhere.
  fs::path old = fs::current_path();
  fs::current_path(with);
  run({"--headless"}, &looks_and_returns);
  fs::path with_c = g_seen.drives.at('C');
  fs::current_path(without);
  run({"--headless"}, &looks_and_returns);
  fs::path without_c = g_seen.drives.at('C');
  fs::current_path(old);
  EXPECT_TRUE(fs::equivalent(with_c, with)) << with_c;
  // Existence is tested first because fs::equivalent can throw for a path that is not there.
  EXPECT_FALSE(fs::exists(without_c) && fs::equivalent(without_c, without)) << without_c;
  fs::path sample = fs::path(VORUR_BINARY_DIR) / "data" / "games";
  // The sample library is checked only where the build tree has one.
  if (fs::is_directory(sample)) {
    EXPECT_TRUE(fs::equivalent(without_c, sample)) << without_c;
  }
}

// The real binary.

// A first run on a fresh clone: the build tree's player, started from a
// folder that holds no games with an empty home, shows the sample library's
// game list, as with --dir naming it.
TEST(RunVorur, TheBuildTreesPlayerFindsItsSampleGamesOnAFirstRun) {
  const fs::path sample = VORUR_SAMPLE_GAMES;
  const fs::path home = vt::temp_dir("first-run-home"), empty = vt::temp_dir("first-run-here");
  const std::string keys = "Space Enter Space";
  // Both runs write the same dump file, but each list is read and returned by value before the
  // other run can overwrite it.
  auto list_seen = [&](std::vector<std::string> args) {
    const fs::path dump = home / "dump.json";
    args.insert(args.end(), {"--headless", "--keys", keys, "--dump", dump.string()});
    // Only HOME gets a value; the XDG folders have none, so the empty home folder decides where
    // settings and state are looked for.
    const vt::Run r = vt::run_vorur_plain(args,
                                          {{"HOME", home.string()},
                                           {"XDG_CONFIG_HOME", std::nullopt},
                                           {"XDG_CONFIG_DIRS", std::nullopt},
                                           {"XDG_STATE_HOME", std::nullopt}},
                                          empty);
    EXPECT_EQ(r.status, 3) << r.err;
    // at() throws when there is no "text", so two failed runs cannot pass as two equal empty
    // lists.
    return vt::read_dump(dump).at("text");
  };
  EXPECT_EQ(list_seen({}), list_seen({"--dir", sample.string()}));
}

// The real binary.
TEST(RunVorur, BadOptionExitsWithStatus2) {
  vt::Run r = vt::run_vorur({"--bogus"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--bogus"), std::string::npos) << r.err;
  EXPECT_TRUE(r.dump.is_null());
  // The valid Enter before the bad name does not help: the script is refused as a whole.
  r = vt::run_vorur({}, "Enter NotAKey");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("NotAKey"), std::string::npos) << r.err;
}

TEST(RunVorur, ScriptUsedUpEndsWithStatus3AndADump) {
  fs::path token_dump = vt::temp_dir("vorur-e2e") / "first.json";
  // The dump token writes its own file in the middle of the script, separate from the dump made at
  // the end.
  vt::Run r = vt::run_vorur({}, "wait=2 dump=" + token_dump.string());
  EXPECT_EQ(r.status, 3) << r.err;
  ASSERT_TRUE(r.dump.is_object()) << r.err;
  EXPECT_EQ(r.dump["text"].size(), 25u);
  // 16,384 bytes is the whole CGA memory, both banks included, even though the text screen uses
  // less.
  EXPECT_EQ(r.video().size(), 16384u);
  nlohmann::json first = vt::read_dump(token_dump);
  ASSERT_TRUE(first.is_object());
  // Nothing happened between the dump token and the end of the script.
  EXPECT_EQ(first["text"], r.dump["text"]);
  // Writing a dump must take no emulated time.
  EXPECT_EQ(first["clock"], r.dump["clock"]);
}

}  // namespace
