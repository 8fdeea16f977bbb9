// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make dump and check: a dumped library builds back byte for byte, and
// check names every fault of a damaged copy of the sample library.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/screen_image.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

// Checks that dumping a library and building the dump gives the same files, and that the check
// command reports damage in the expected words. The round-trip tests make or take a library, pass
// it through dump_and_build and compare the two folders here, by file names first and then by
// bytes. The damage tests first require the sample library to be without faults, then copy it
// afresh for each case, change it with poke, truncate or a direct file operation, and look for one
// exact message.
void expect_same_folders(const fs::path& a, const fs::path& b) {
  const auto fa = vt::read_folder(a), fb = vt::read_folder(b);
  // Two empty folders would compare equal, so an empty first folder counts as a failure.
  ASSERT_FALSE(fa.empty());
  std::vector<std::string> na, nb;
  for (const auto& [n, _] : fa) na.push_back(n);
  for (const auto& [n, _] : fb) nb.push_back(n);
  EXPECT_EQ(na, nb);
  for (const auto& [n, bytes] : fa) {
    auto it = fb.find(n);
    // The comparison of names has already reported a missing file, so there is nothing more to say
    // about it.
    if (it == fb.end()) continue;
    // Finds the first differing byte, or the shorter length when one file is the beginning of the
    // other. Records are 54 bytes and count from 0, so byte 1300 is reported as record 24.
    std::size_t at = 0;
    while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
    EXPECT_TRUE(bytes == it->second)
        << n << " differs from byte " << at << " (record " << at / 54 << ")";
  }
}

// Dumps a library to a TOML source, builds that source into a second folder and returns the
// folder. It uses EXPECT because ASSERT cannot be used in a function that returns a value; after a
// failed step it therefore goes on, and later failures may only follow from the first.
fs::path dump_and_build(const fs::path& library, const std::string& name) {
  const fs::path src = vt::temp_dir(name + "-dump");
  const vt::ToolRun d =
      vt::run_make({"dump", library.string(), "-o", (src / "library.toml").string()});
  EXPECT_EQ(d.status, 0) << d.all();
  const fs::path out = vt::temp_dir(name + "-rebuilt");
  const vt::ToolRun b =
      vt::run_make({"build", (src / "library.toml").string(), "-o", out.string()});
  EXPECT_EQ(b.status, 0) << b.all();
  return out;
}

TEST(ToolsDump, SampleLibraryBuildsBackByteForByte) {
  const fs::path rebuilt = dump_and_build(VORUR_SAMPLE_GAMES, "sample");
  expect_same_folders(VORUR_SAMPLE_GAMES, rebuilt);
}

TEST(ToolsDump, LibraryOfTheTestBuildsBackByteForByte) {
  const fs::path src = vt::temp_dir("own-src");
  // A slide in palette 0 on green, with a dithered gradient, and a title in palette 1.
  vt::Picture slide{320, 180, std::vector<std::uint32_t>(320 * 180)};
  // The highest of the three colour bytes climbs from 0 at the left edge to 319 * 255 / 319 = 255
  // at the right, while the lower two stay at 0x20 and 0x40.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x)
      slide.at(x, y) = (static_cast<std::uint32_t>(x * 255 / 319) << 16) | 0x2040;
  vt::write_picture(src / "slide.png", slide);
  vt::Picture title{320, 200, std::vector<std::uint32_t>(320 * 200, 0x0000AA)};
  for (int x = 0; x < 320; ++x) title.at(x, 100) = 0xFFFFFF;
  vt::write_picture(src / "title.png", title);
  // The raw string needs its own delimiter: the description ends in a bracket followed by a quote,
  // which would close a plain raw string.
  vt::write_text(src / "games.toml", R"toml(
[title]
picture = "title.png"

[[game]]
number = 12
name = "עברית ו-ABC 2024"
description = "\"מרכאות\" \\ (סוגריים)"
position = 20
pairs = [
  ["מָה זֶה? [1+2]", "שָלוֹש"],
  ["בּ וּ בָּ בֿ"  , "x"],
  ["   ", " "],
  ["אִמָּא, אַבָּא וְהַיְּלָדִים: 3.5%", "A-B c"],
]

[[game]]
number = 13
name = "שקופית"
questions = ["רִאשוֹן", "", "שְלִישִי"]

[game.slide]
picture = "slide.png"
name = "GRAD.SLG"
cursor_colour = 0
line_colour = 2
palette = 0
background = 2
dither = true
)toml");
  // The rafe above cannot be shown: a strict build says so and stops.
  const fs::path first = vt::temp_dir("own-first");
  vt::ToolRun r =
      vt::run_make({"build", (src / "games.toml").string(), "-o", first.string(), "--strict"});
  ASSERT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the rafe on the letter bet (ב)"), std::string::npos) << r.err;
  auto toml = vt::read_bytes(src / "games.toml");
  std::string text(toml.begin(), toml.end());
  // Takes out the letter with the rafe and the blank before it. If the source above loses that
  // text, find gives npos and replace throws, so the two must be changed together.
  text.replace(text.find(" בֿ"), std::string(" בֿ").size(), "");
  vt::write_text(src / "games.toml", text);
  r = vt::run_make({"build", (src / "games.toml").string(), "-o", first.string()});
  ASSERT_EQ(r.status, 0) << r.all();
  const fs::path rebuilt = dump_and_build(first, "own");
  expect_same_folders(first, rebuilt);
}

// An old disk whose vowel codes are any bytes, on every kind of letter, and
// whose answers break where the old tool broke them: dump then build gives
// every byte back.
TEST(ToolsDump, EveryStoredCodeOnEveryKindOfLetterBuildsBackByteForByte) {
  // Letters of each kind: ordinary, vav, final kaf, shin, Latin, digit, blank, bracket.
  vt::FixtureGame game;
  game.number = 3;
  game.name = "קודים";
  game.position = 1;
  // Without stored vowel records there would be no codes for the round trip to keep.
  game.with_vowel_records = true;
  int code = 0;
  for (int pair = 0; pair < 25; ++pair) {
    std::string q, qc, a, ac;
    // The code runs on across the pairs, 40 to a question: pairs 0 to 11 use 480 and pair 12 the
    // last 32, which makes 512, every byte value twice.
    for (int i = 0; i < 40 && code < 256 * 2; ++i, ++code) {
      // Adding the pair number puts the two uses of a value on different kinds of letter. Value 0
      // comes at code 0 in pair 0, kind 0, and again at code 256 in pair 6, kind 262 % 8 = 6.
      const std::size_t kind = static_cast<std::size_t>((code + pair) % 8);
      // UTF-8 of the kind's letter: Hebrew letters are two bytes.
      static const char* kKinds[] = {"ב", "ו", "ך", "ש", "a", "7", " ", "("};
      q += kKinds[kind];
      qc.push_back(static_cast<char>(code % 256));
    }
    for (int i = 0; i < 12; ++i) {
      static const char* kKinds[] = {"ר", "ו", "ך", "ש", "b", "3", " ", ")"};
      a += kKinds[static_cast<std::size_t>((i + pair) % 8)];
      // Since 7 is odd, 256 steps in a row give every byte value once. Pairs 0 to 22 supply 276
      // steps, so the codes replaced below in pairs 23 and 24 lose no value.
      ac.push_back(static_cast<char>((pair * 12 + i) * 7 % 256));
    }
    // The codes run out in pair 12, so the later pairs get one letter in place of an empty
    // question.
    if (q.empty()) q = "ק";
    game.pairs.emplace_back(q, a);
    game.vowels.emplace_back(qc, ac);
  }
  // Answers an old tool stored in one run, broken after the sixth character.
  game.pairs[23].second = "ראש השנה";
  game.vowels[23].second = "";
  game.pairs[24].second = "יום כפור";
  // Nine codes for a text of eight characters, one more than there are characters to carry them.
  game.vowels[24].second = "2    1 d2";
  const fs::path old = vt::temp_dir("codes-old");
  vt::write_catalogue(old, {game});
  const vt::ToolRun check = vt::run_make({"check", old.string()});
  // The message counts answers from 1, so answer 24 is pairs[23]. Its sixth character is the
  // second letter of the second word, and the break falls there.
  EXPECT_NE(check.out.find("answer 24 \"ראש השנה\" breaks inside a word on the board: \"ראש "
                           "הש\" above \"נה\""),
            std::string::npos)
      << check.out;
  const fs::path rebuilt = dump_and_build(old, "codes");
  expect_same_folders(old, rebuilt);
}

// A game that cannot be read is named with why, every other game is written,
// and the run ends with 1.
TEST(ToolsDump, WritesEveryGameItCanReadAndNamesEachOneLeftOut) {
  const fs::path dir = vt::temp_dir("dump-left-out");
  const fs::path disk = dir / "disk";
  vt::copy_folder(VORUR_SAMPLE_GAMES, disk);
  fs::remove(disk / "ZUdud2.dat");
  fs::create_directory(disk / "ZUdud2.dat");  // there, but not a file that can be read
  fs::remove(disk / "ZUdud3.dat");
  const fs::path out = dir / "out" / "games.toml";
  const vt::ToolRun r = vt::run_make({"dump", disk.string(), "-o", out.string()});
  EXPECT_EQ(r.status, 1) << r.all();
  EXPECT_NE(r.err.find("game 2: " + (disk / "ZUdud2.dat").string() +
                       " is a folder, not a file that can be read; the game is left out"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("game 3: ZUdud3.dat is missing; the game is left out"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("2 games of " + disk.string() + " are left out"), std::string::npos)
      << r.err;
  // The rest builds: games 1, 4 and 5.
  const fs::path lib = dir / "rebuilt";
  ASSERT_EQ(vt::run_make({"build", out.string(), "-o", lib.string(), "-q"}).status, 0);
  for (const char* kept : {"ZUdud1.dat", "ZUdud4.dat", "ZUdud5.dat"})
    EXPECT_EQ(vt::read_bytes(lib / kept), vt::read_bytes(disk / kept)) << kept;
  EXPECT_FALSE(fs::exists(lib / "ZUdud2.dat"));
}

// The built sample library, damaged by one change per case.
struct Damage {
  const char* what;
  // Receives the folder of the damaged copy, not the sample library itself.
  std::function<void(const fs::path&)> apply;
  const char* fault;  // the line check must print
};

// Overwrites bytes in place. The at() call throws past the end of the file, so a wrong offset
// stops the test instead of making the file longer.
void poke(const fs::path& file, std::size_t offset, std::vector<std::uint8_t> bytes) {
  auto b = vt::read_bytes(file);
  for (std::size_t i = 0; i < bytes.size(); ++i) b.at(offset + i) = bytes[i];
  vt::write_bytes(file, b);
}

// Cuts the file to size bytes. A size above the present length would pad it with zeros instead, so
// callers must pass a smaller one.
void truncate(const fs::path& file, std::size_t size) {
  auto b = vt::read_bytes(file);
  b.resize(size);
  vt::write_bytes(file, b);
}

TEST(ToolsCheck, SampleLibraryHasNoFault) {
  // The damage cases start from copies of this library, so it must pass first for their faults to
  // come from the damage alone.
  const vt::ToolRun r = vt::run_make({"check", VORUR_SAMPLE_GAMES});
  EXPECT_EQ(r.status, 0) << r.all();
  EXPECT_NE(r.out.find("5 listed games, no faults"), std::string::npos) << r.out;
}

TEST(ToolsCheck, FindsEachFaultOfADamagedLibrary) {
  const std::vector<Damage> cases = {
      {"listed game without a file", [](const fs::path& d) { fs::remove(d / "ZUdud2.dat"); },
       "ZUdud2.dat: game 2 is listed but its file does not exist"},
      {"file shorter than 25 records",
       [](const fs::path& d) { truncate(d / "ZUdud3.dat", 24 * 54); },
       "ZUdud3.dat: holds 24 records (1296 bytes); a game file needs 25"},
      {"vowel list longer than its records",
       [](const fs::path& d) { truncate(d / "ZUdud1.dat", 30 * 54); },
       "ZUdud1.dat: the vowel-code list (record 26) names 25 records, but the file holds only 4"},
      {"slide missing", [](const fs::path& d) { fs::remove(d / "SHAPES.SLG"); },
       "ZUdud5.dat: the slide SHAPES.SLG does not exist"},
      {"slide not a mode-4 picture",
       [](const fs::path& d) {
         gfx::ScreenImageHeader h;
         h.video_mode = 3;
         vt::write_bytes(d / "SHAPES.SLG",
                         gfx::encode_screen_image(h, std::vector<std::uint8_t>(4000, 7)));
       },
       "SHAPES.SLG: the slide of ZUdud5.dat is a picture of video mode 3, not mode 4"},
      {"slide not a screen image",
       [](const fs::path& d) {
         vt::write_bytes(d / "SHAPES.SLG", {1, 2, 3});
       },
       "SHAPES.SLG: not a screen-image file the player can read"},
      {"question over its capacity",
       [](const fs::path& d) { poke(d / "ZUdud4.dat", 3 * 54, {45}); },
       "ZUdud4.dat: question 4 is 45 characters long; it holds at most 40"},
      {"answer over its capacity",
       [](const fs::path& d) { poke(d / "ZUdud4.dat", 2 * 54 + 41, {13}); },
       "ZUdud4.dat: answer 3 is 13 characters long; it holds at most 12"},
      {"vowel codes over their capacity",
       [](const fs::path& d) { poke(d / "ZUdud2.dat", 27 * 54 + 41, {20}); },
       "ZUdud2.dat: the vowel codes of answer 2 are 20 long; they hold at most 12"},
      // Counted from 1, as the teacher wrote them: the 19th question.
      {"question empty", [](const fs::path& d) { poke(d / "ZUdud1.dat", 18 * 54, {0}); },
       "ZUdud1.dat: question 19 is empty, but the 5 x 5 board needs it"},
      {"name over its capacity", [](const fs::path& d) { poke(d / "HBNAM.DAT", 72, {36}); },
       "HBNAM.DAT: the name of game 2 is 36 characters long; it holds at most 35"},
      {"colour digit out of range",
       [](const fs::path& d) {
         poke(d / "ZUdud5.dat", 24 * 54 + 41, {2, '7', '1'});
       },
       "ZUdud5.dat: answer 25: the colour digits \"71\" are not two digits 0 to 3 (cursor "
       "colour, line colour)"},
      {"colour digit missing",
       [](const fs::path& d) {
         poke(d / "ZUdud5.dat", 24 * 54 + 41, {1, '1'});
       },
       "ZUdud5.dat: answer 25: the colour digits \"1\" are not two digits 0 to 3 (cursor "
       "colour, line colour)"},
      {"missing index", [](const fs::path& d) { fs::remove(d / "HBINDX.DAT"); },
       "HBINDX.DAT: missing"},
      {"short index", [](const fs::path& d) { truncate(d / "HBINDX.DAT", 300); },
       "HBINDX.DAT: holds 300 bytes; its record needs 510"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = vt::temp_dir("damaged");
    vt::copy_folder(VORUR_SAMPLE_GAMES, dir);
    c.apply(dir);
    const vt::ToolRun r = vt::run_make({"check", dir.string()});
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.out.find(std::string(c.fault) + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace
