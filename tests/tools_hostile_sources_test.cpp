// SPDX-License-Identifier: GPL-3.0-or-later
// Sources made to cost the tool minutes, gigabytes or megabytes of messages:
// a repeated message is kept 20 times and then counted, a long word is
// quoted around its fault only, more games than a library holds are refused
// before any is built, and running out of memory is said in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"
#include "tool_say.h"

namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Splits at each newline. The vector starts with one empty line so that back() is valid from the
// first character; the empty piece after a final newline is dropped. "a\n\nb\n" gives "a", "" and
// "b", and an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::string printed(const tools::Diagnostics& d) {
  char* buffer = nullptr;
  std::size_t size = 0;
  // The stream allocates the buffer itself, and buffer and size are only settled once it is
  // flushed or closed. So fclose comes before the text is copied out, and free after it.
  std::FILE* out = open_memstream(&buffer, &size);
  tools::print_diagnostics(d, out);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(HostileSources, TwentyMessagesOfAKindAreKeptAndTheRestCounted) {
  tools::Diagnostics d;
  // The line, question number and quoted word differ in all 25 messages, yet they must count as
  // one kind: 20 are printed and 25 - 20 = 5 are summed up.
  for (int q = 1; q <= 25; ++q)
    d.error({"games.toml", q}, "game 1, question " + std::to_string(q) +
                                   ": a mark in the word \"w" + std::to_string(q) + "\"");
  for (int q = 1; q <= 3; ++q) d.warning({"games.toml", q}, "game 1: another kind");
  // The same wording for another file is a kind of its own, so it is printed although games.toml
  // has used up its 20. Dropped messages still count as errors: 25 + 1 = 26.
  d.error({"other.toml", 1}, "game 1, question 1: a mark in the word \"w\"");
  EXPECT_EQ(d.error_count(), 26u);
  EXPECT_EQ(d.warning_count(), 3u);
  const std::vector<std::string> lines = lines_of(printed(d));
  // 20 kept errors, the line counting the rest, 3 warnings and the error of other.toml.
  ASSERT_EQ(lines.size(), 20u + 1u + 3u + 1u);
  int kept = 0;
  for (const auto& l : lines) kept += l.find("a mark in the word") != std::string::npos;
  EXPECT_EQ(kept, 21);  // 20 of games.toml, 1 of other.toml
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "... and 5 more of this kind, not shown"), 1);
}

TEST(HostileSources, ThousandsOfUnshowableMarksGiveAFewShortMessages) {
  const fs::path dir = vt::temp_dir("hostile-marks");
  // 20,000 cantillation marks: on one letter, and a word of many letters.
  const std::string marks = "א" + repeat("\u0591", 20000);
  // 30 letters with a mark each and 30,000 bare ones: the marks are not counted, which gives the
  // 30030 expected below.
  const std::string word = repeat("א\u0591", 30) + repeat("ב", 30000);
  // The order matters: word comes last, so its source is still in games.toml for the run after the
  // loop.
  for (const std::string& text : {marks, word}) {
    vt::write_text(dir / "games.toml",
                   "[[game]]\nnumber = 1\nname = \"x\"\npairs = [[\"" + text + "\", \"b\"]]\n");
    const vt::ToolRun r = vt::run_make(
        {"build", (dir / "games.toml").string(), "-o", (dir / "lib").string(), "--strict"});
    EXPECT_EQ(r.status, 1);
    const auto lines = lines_of(r.err);
    EXPECT_LE(lines.size(), 30u) << r.err.substr(0, 2000);
    // size() counts bytes, and a Hebrew letter takes two in UTF-8, so 600 allows fewer than 600
    // characters.
    for (const auto& l : lines) EXPECT_LE(l.size(), 600u) << l.substr(0, 600);
    EXPECT_FALSE(fs::exists(dir / "lib"));
  }
  const vt::ToolRun r = vt::run_make(
      {"build", (dir / "games.toml").string(), "-o", (dir / "lib").string(), "--strict"});
  EXPECT_NE(r.err.find("has 30030 characters (vowel points not counted); it holds at most 40"),
            std::string::npos)
      << r.err.substr(0, 2000);
}

TEST(HostileSources, MoreGamesThanALibraryHoldsAreRefusedBeforeAnyIsBuilt) {
  const fs::path dir = vt::temp_dir("hostile-games");
  std::string source;
  // These games have neither number nor pairs; the limit of three lines below would catch a
  // complaint about each one.
  for (int g = 1; g <= 256; ++g) source += "[[game]]\nname = \"g\"\n";
  vt::write_text(dir / "games.toml", source);
  const vt::ToolRun r =
      vt::run_make({"build", (dir / "games.toml").string(), "-o", (dir / "lib").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("256 games, more than the 255 a library holds"), std::string::npos)
      << r.err.substr(0, 2000);
  EXPECT_EQ(r.out.find("[1/256]"), std::string::npos) << "games were built";
  EXPECT_LE(lines_of(r.err).size(), 3u) << r.err.substr(0, 2000);
  EXPECT_FALSE(fs::exists(dir / "lib"));
}

TEST(HostileSources, RunningOutOfMemoryIsSaidInWords) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory needs more than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer's shadow memory needs more than the limit";
#endif
#endif
  const fs::path dir = vt::temp_dir("hostile-memory");
  vt::write_text(dir / "games.toml", "[[game]]\nnumber = 1\nname = \"x\"\npairs = [[\"" +
                                         repeat("א", 7000000) + "\", \"b\"]]\n");
  // sh takes the arguments after the script as $0, $1 and $2, so the paths need no quoting of
  // their own. The limit is in kilobytes, about 120 MB, against a source of 14 MB (7,000,000
  // letters of two bytes). exec puts the tool in the shell's place, under the same limit, so the
  // status is the tool's own.
  const vt::ToolRun r =
      vt::run_program({"sh", "-c", "ulimit -v 120000; exec \"$0\" build \"$1\" -o \"$2\"",
                       VORUR_MAKE_BIN, (dir / "games.toml").string(), (dir / "lib").string()});
  EXPECT_EQ(r.status, 1) << r.all();
  EXPECT_NE(r.err.find("error: not enough memory for this input; nothing was written"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
}

}  // namespace
