// SPDX-License-Identifier: GPL-3.0-or-later
// The headless host: the virtual clock and how the key script is followed.
#include <gtest/gtest.h>

#include <fstream>

#include "host/headless/headless_host.h"
#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

// Ten o'clock in milliseconds, 36,000,000: the time a vt::InProcess starts at when no clock is
// given, so the tests below count from it.
constexpr std::uint32_t kTen = 10u * 3'600'000u;

bool file_exists(const std::filesystem::path& p) {
  return std::filesystem::exists(p);
}

TEST(HeadlessClock, ParseClock) {
  EXPECT_EQ(host::parse_clock("10:00:00"), kTen);
  EXPECT_EQ(host::parse_clock("00:00:00"), 0u);
  EXPECT_EQ(host::parse_clock("23:59:59"), 86'399'000u);
  // Worked out: 12 x 60 + 34 = 754 minutes, 45,296 seconds, 45,296,789 ms.
  EXPECT_EQ(host::parse_clock("12:34:56.789"), ((12u * 60 + 34) * 60 + 56) * 1000 + 789);
  // Each field needs exactly two digits and must be in range, seconds may not be left out, and
  // ".5" fails where ".789" passes.
  for (const char* bad : {"24:00:00", "10:60:00", "10:00:60", "1:00:00", "10:00", "10-00-00", "",
                          "aa:bb:cc", "10:00:00.5", "10:00:00x"}) {
    EXPECT_FALSE(host::parse_clock(bad).has_value()) << bad;
  }
}

TEST(HeadlessClock, DelaysAdvanceTheClockAndItWrapsAtMidnight) {
  vt::InProcess pc("", "23:59:59");
  EXPECT_EQ(pc.clock_ms(), 86'399'000u);
  // Stops on the last millisecond of the day; the next 2 ms pass 86,400,000 and leave 1, not 0.
  pc::delay_ms(999);
  EXPECT_EQ(pc::host().time_of_day_ms(), 86'399'999u);
  pc::delay_ms(2);
  EXPECT_EQ(pc::host().time_of_day_ms(), 1u);
  EXPECT_EQ(pc.dump()["clock"], "00:00:00.001");
}

TEST(HeadlessScript, KeyTestAfterAWaitReportsNoKeyAndMovesTheClockExactly) {
  vt::InProcess pc("Enter wait=181 x");
  ASSERT_TRUE(pc::bios_key_available());
  EXPECT_EQ(pc::bios_read_key().ch, 13);
  pc::delay_ms(250);
  // Reading Enter did not start the wait: only the program's own delay has passed.
  EXPECT_EQ(pc.clock_ms(), kTen + 250);
  // The wait is reached at this test: time jumps to its end, and no key yet.
  EXPECT_FALSE(pc::bios_key_available());
  EXPECT_EQ(pc.clock_ms(), kTen + 250 + 181'000);
  // This second test delivers the key and costs no time.
  ASSERT_TRUE(pc::bios_key_available());
  EXPECT_EQ(pc::bios_read_key().ch, 'x');
  EXPECT_EQ(pc.clock_ms(), kTen + 250 + 181'000);
}

TEST(HeadlessScript, KeyReadGoesOnThroughAWait) {
  vt::InProcess pc("wait=1.5 wait=2 Up");
  // A blocking read cannot answer "no key", so it runs through both waits, 1,500 + 2,000 ms, until
  // it reaches Up.
  pc::KeyStroke k = pc::bios_read_key();
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.scan, 0x48);
  EXPECT_EQ(pc.clock_ms(), kTen + 3'500);
}

TEST(HeadlessScript, SuccessiveWaitsEachTakeOneKeyTest) {
  vt::InProcess pc("wait=1 wait=2 a");
  EXPECT_FALSE(pc::bios_key_available());
  EXPECT_EQ(pc.clock_ms(), kTen + 1'000);
  // One test ends one wait. The second wait adds its 2,000 ms to the first 1,000, and only the
  // third test finds the key.
  EXPECT_FALSE(pc::bios_key_available());
  EXPECT_EQ(pc.clock_ms(), kTen + 3'000);
  EXPECT_TRUE(pc::bios_key_available());
}

TEST(HeadlessScript, OneKeyPerPoll) {
  vt::InProcess pc("a b c");
  ASSERT_TRUE(pc::bios_key_available());
  // The test moved just "a" into the keyboard buffer. "b" and "c" stay in the script until the
  // reads ask for them.
  EXPECT_EQ(pc::keyboard_count(), 1u);
  EXPECT_EQ(pc::bios_read_key().ch, 'a');
  EXPECT_EQ(pc::bios_read_key().ch, 'b');
  EXPECT_EQ(pc::bios_read_key().ch, 'c');
}

TEST(HeadlessScript, DumpIsWrittenAtTheNextKeyTestAfterTheWait) {
  auto dir = vt::temp_dir("headless-dump");
  auto file = dir / "a.json";
  auto snap = dir / "a.png";
  vt::InProcess pc("Enter wait=181 dump=" + file.string() + " snap=" + snap.string() + " Esc");
  pc::text_mode(3);
  pc::write_text(pc::Text("before"));
  EXPECT_EQ(pc::read_key(), 13);
  EXPECT_FALSE(pc::key_pressed());  // the wait ends here
  // The dump token follows the wait but is held for the next key test, which gives the program
  // time to draw what it does when the wait is over.
  EXPECT_FALSE(file_exists(file));
  // The screen changes between the two key tests, so the dump's text tells which of them wrote it.
  pc::clear_screen();
  pc::write_text(pc::Text("after"));
  pc::write_char(7);
  ASSERT_TRUE(pc::key_pressed());  // writes the dump and the snapshot, then Esc
  ASSERT_TRUE(file_exists(file));
  nlohmann::json d = vt::read_dump(file);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["clock"], "10:03:01.000");
  // Six characters, as long as "before": the blank at the end shows that the old text was cleared.
  EXPECT_EQ(d["text"][0].get<std::string>().substr(0, 6), "after ");
  EXPECT_EQ(d["beeps"], 1);
  EXPECT_EQ(d["mode"], 3);
  // A PNG of 640 x 200.
  std::ifstream png(snap, std::ios::binary);
  // A PNG starts with 8 signature bytes, then the header chunk's length and name (8 more), then
  // width and height as 4 big-endian bytes each: 24 in all. The two low bytes are enough here, 2 x
  // 256 + 128 = 640.
  std::string head(24, '\0');
  png.read(head.data(), 24);
  ASSERT_TRUE(png.good());
  EXPECT_EQ(head.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(head[18]) * 256 + static_cast<unsigned char>(head[19]), 640);
  EXPECT_EQ(static_cast<unsigned char>(head[22]) * 256 + static_cast<unsigned char>(head[23]), 200);
  // The key test that wrote the files also brought in Esc, which is still waiting to be read.
  EXPECT_EQ(pc::read_key(), 27);
}

TEST(HeadlessScript, UsedUpScriptEndsTheRunWithStatus3) {
  vt::InProcess pc("a");
  int status = pc.run([] {
    EXPECT_EQ(pc::read_key(), 'a');
    // Does not return: with no token left, the key test ends the run, and run() hands back the
    // status.
    pc::key_pressed();
    ADD_FAILURE() << "the run went on after the script was used up";
  });
  EXPECT_EQ(status, 3);

  vt::InProcess empty("");
  EXPECT_EQ(empty.run([] { pc::read_key(); }), 3);
  // A function that returns by itself has not ended the run, and run() reports that as -1.
  EXPECT_EQ(empty.run([] {}), -1);
}

TEST(HeadlessScript, DumpTokenAtTheEndIsWrittenBeforeTheRunEnds) {
  auto file = vt::temp_dir("headless-end") / "end.json";
  vt::InProcess pc("dump=" + file.string());
  // One key test does both: it writes the file, then finds the script used up and ends the run
  // with 3.
  EXPECT_EQ(pc.run([] { pc::key_pressed(); }), 3);
  EXPECT_TRUE(file_exists(file));
}

TEST(HeadlessScript, BeepsAreCounted) {
  vt::InProcess pc("");
  pc::text_mode(3);
  // Character 7 is the bell. No key is asked for, so the empty script does not end the run.
  pc::write_char(7);
  pc::write_char(7);
  EXPECT_EQ(pc.beeps(), 2u);
  EXPECT_EQ(pc.dump()["beeps"], 2);
}

}  // namespace
