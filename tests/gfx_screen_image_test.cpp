// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-image files: header, run-length code, mode changes, colours, and
// files that are short, too long or damaged. In-process on the emulated PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "gfx/screen_image.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "support/in_process.h"
#include "support/run_vorur.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the ten header bytes: four words given by the caller and a fifth that is zero, low byte
// first, so mode 4 is stored as 04 00.
Bytes header(std::uint16_t mode, std::uint16_t palette = 0, std::uint16_t background = 0,
             std::uint16_t bits = 0) {
  Bytes b;
  for (std::uint16_t w : {mode, palette, background, bits, std::uint16_t{0}}) {
    b.push_back(static_cast<std::uint8_t>(w & 0xFF));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return b;
}

// Takes the file by value, so the caller's copy stays as it was. Words in `code` are written out
// by hand, low byte first.
Bytes with_code(Bytes file, std::initializer_list<std::uint8_t> code) {
  file.insert(file.end(), code.begin(), code.end());
  return file;
}

void write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// What the user would see: the video bytes and the registers that decide how they look. The
// defaulted comparison covers all four members, so a change to any one of them fails a "screen
// left alone" check.
struct Display {
  std::array<std::uint8_t, pc::kVideoBytes> video;
  std::uint8_t mode, colour_select, mode_control;
  bool operator==(const Display&) const = default;
};

// Returns a copy, so a snapshot taken before a load does not follow the machine afterwards.
Display display() {
  const pc::Machine& m = pc::machine();
  return {m.video, m.video_mode, m.colour_select, m.mode_control};
}

// A machine in mode 4 with every video byte 0x55 and a known colour select.
struct Fixture {
  // Must stay declared before `pc`: members are initialised in this order, and `pc` is built from
  // `dir`.
  std::filesystem::path dir = vt::temp_dir("screen_image");
  vt::InProcess pc{"", "10:00:00", dir};
  Fixture() {
    pc::bios_set_mode(4);
    pc::bios_colour_select(0, 0x05);
    // Filled after the mode set, so that whatever the mode set leaves in memory is replaced. A
    // byte that still reads 0x55 later was neither written nor cleared.
    for (std::uint32_t i = 0; i < pc::kVideoBytes; ++i) pc::video_write(i, 0x55);
  }
  // Goes through a real file in the fixture's directory and returns the loader's `ok`. It starts
  // false, so a true result must come from the loader.
  bool load(const Bytes& file) {
    write_file(dir / "PIC.SLG", file);
    bool ok = false;
    int status = pc.run([&] { gfx::load_screen_image(pc::Text("PIC.SLG"), ok); });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(pc::machine().files.empty()) << "the file is closed again";
    return ok;
  }
};

TEST(ScreenImage, RunLengthExampleWritesOverTheSameMode) {
  Fixture f;
  // Counts are signed words. 0xFFFD is -3: copy the three words that follow (bytes 0 to 5). 0x0010
  // is 16: repeat the word AA AA 16 times, 32 bytes, which ends at byte 37. A count of zero ends
  // the code.
  ASSERT_TRUE(f.load(with_code(header(4), {0xFD, 0xFF, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x10,
                                           0x00, 0xAA, 0xAA, 0x00, 0x00})));
  const auto& v = pc::machine().video;
  EXPECT_EQ(pc::machine().video_mode, 4);
  Bytes first(v.begin(), v.begin() + 6);
  EXPECT_EQ(first, (Bytes{0x11, 0x11, 0x22, 0x22, 0x33, 0x33}));
  for (std::size_t i = 6; i < 38; ++i) EXPECT_EQ(v[i], 0xAA) << i;
  // The mode was already 4: no clear, the old picture stays after the image.
  for (std::size_t i = 38; i < v.size(); ++i) ASSERT_EQ(v[i], 0x55) << i;
}

TEST(ScreenImage, OneCopiedWordAndOneRepeatedWordWriteTheSame) {
  // 0xFFFF is -1, a copy of one word; 0x0001 repeats one word once. Both must put 34 12 at the
  // start and leave byte 2 alone.
  for (auto code : {std::initializer_list<std::uint8_t>{0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00},
                    std::initializer_list<std::uint8_t>{0x01, 0x00, 0x34, 0x12, 0x00, 0x00}}) {
    Fixture f;
    ASSERT_TRUE(f.load(with_code(header(4), code)));
    const auto& v = pc::machine().video;
    EXPECT_EQ(v[0], 0x34);
    EXPECT_EQ(v[1], 0x12);
    EXPECT_EQ(v[2], 0x55);
  }
}

// The first three fields go into the header; the last is the register value expected after the
// load.
struct ColourCase {
  std::uint16_t palette, background, bits;
  std::uint8_t colour_select;
};

// The cases fit one rule: the palette's low byte shifted left by four, ORed with the low bytes of
// background and bits. Palette 3 with background 1 gives 0x30 | 0x01 = 0x31. Palette 1 lands on
// bit 4, the intensity bit, which is why a background of 0x10 adds nothing to it.
class ColourSelect : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourSelect, FromTheHeader) {
  Fixture f;
  const ColourCase& c = GetParam();
  ASSERT_TRUE(f.load(with_code(header(4, c.palette, c.background, c.bits), {0, 0})));
  EXPECT_EQ(pc::machine().colour_select, c.colour_select);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourSelect,
                         ::testing::Values(ColourCase{3, 1, 0, 0x31}, ColourCase{0, 0, 8, 0x08},
                                           ColourCase{2, 4, 0, 0x24}, ColourCase{1, 0, 0, 0x10},
                                           // Intensity from both sources is still one bit.
                                           ColourCase{1, 0x10, 0, 0x10},
                                           // The ORed byte gives intensity too.
                                           ColourCase{0, 0x02, 0x14, 0x16},
                                           // Only the low bytes count.
                                           ColourCase{0xFF00, 0x0F03, 0xF004, 0x07}));

TEST(ScreenImage, TwelveByteFileSetsModeAndColoursAndWritesNothing) {
  Fixture f;
  // The code is the end item alone. Palette 1 and background 2 give 0x10 | 0x02 = 0x12, and as the
  // mode is already 4 the 0x55 fill must survive.
  ASSERT_TRUE(f.load(with_code(header(4, 1, 2), {0, 0})));
  EXPECT_EQ(pc::machine().colour_select, 0x12);
  for (std::uint8_t b : pc::machine().video) ASSERT_EQ(b, 0x55);
}

// The bytes written to the mode-control port since the machine kept `before` of them.
std::vector<int> mode_control_writes_since(std::size_t before) {
  const pc::Machine& m = pc::machine();
  std::vector<int> out;
  // `before` is an earlier value of the running count, so it is also the index of the first newer
  // entry. With no new writes the result is empty.
  for (std::size_t i = before; i < m.mode_control_write_count; ++i)
    out.push_back(m.mode_control_writes[i]);
  return out;
}

TEST(ScreenImage, TextImageFromGraphicsModeSwitchesToModeThree) {
  Fixture f;
  // Both counters are running totals. They are read after the fixture is built, so its own mode
  // set is not counted.
  const std::uint32_t status_reads = pc::machine().status_reads;
  const std::size_t writes = pc::machine().mode_control_write_count;
  // "A" in white on blue at the first cell, then 0x0720 blanks.
  ASSERT_TRUE(f.load(
      with_code(header(3, 0, 1), {0xFF, 0xFF, 'A', 0x1F, 0x02, 0x00, 0x20, 0x07, 0x00, 0x00})));
  const pc::Machine& m = pc::machine();
  EXPECT_EQ(m.video_mode, 3);
  EXPECT_EQ(m.video[0], 'A');
  EXPECT_EQ(m.video[1], 0x1F);
  EXPECT_EQ(m.video[2], 0x20);
  EXPECT_EQ(m.video[5], 0x07);
  EXPECT_NE(m.video[6], 0x55) << "the mode change cleared the old picture";
  // On the colour adapter bit 3 of this port enables the picture: it is clear in 0x25 and set in
  // 0x29. The whole list is compared, so an extra write or the reverse order fails too.
  EXPECT_EQ(mode_control_writes_since(writes), (std::vector<int>{0x25, 0x29}))
      << "display off while the words are written, then on again";
  EXPECT_GT(m.status_reads, status_reads) << "the display goes off in a vertical retrace";
  EXPECT_EQ(m.colour_select, 0x01);
}

TEST(ScreenImage, ModeSevenImageIsShownAsModeThreeOnTheColourAdapter) {
  Fixture f;
  ASSERT_TRUE(f.load(with_code(header(7), {0x01, 0x00, 'x', 0x07, 0x00, 0x00})));
  EXPECT_EQ(pc::machine().video_mode, 3);
  EXPECT_EQ(pc::machine().video[0], 'x');
}

TEST(ScreenImage, MonochromeAdapterShowsNoGraphicsImage) {
  Fixture f;
  // Set directly, not through the BIOS call, so the 0x55 fill and the colour select 0x05 stay. The
  // snapshot comes after it, so mode 7 is part of what must not change.
  pc::machine().video_mode = 7;
  Display before = display();
  // The header and the code would both show if they were used: the colour select would become 0x31
  // and the first word FF FF.
  ASSERT_TRUE(f.load(with_code(header(4, 3, 1), {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00})))
      << "the file was read, so ok stays true";
  EXPECT_TRUE(display() == before);
}

TEST(ScreenImage, MonochromeAdapterKeepsItsModeForATextImage) {
  Fixture f;
  pc::machine().video_mode = 7;
  pc::machine().mode_control = 0x01;
  const std::uint32_t status_reads = pc::machine().status_reads;
  const std::size_t writes = pc::machine().mode_control_write_count;
  const auto colour_select = pc::machine().colour_select;
  // Palette 3 and background 1 would give 0x31 on a colour adapter; here the register must keep
  // its old value.
  ASSERT_TRUE(f.load(with_code(header(3, 3, 1), {0x01, 0x00, 'm', 0x07, 0x00, 0x00})));
  EXPECT_EQ(pc::machine().video_mode, 7);
  EXPECT_EQ(pc::machine().colour_select, colour_select);
  EXPECT_EQ(pc::machine().status_reads, status_reads) << "no retrace wait, no display off";
  EXPECT_EQ(mode_control_writes_since(writes), std::vector<int>{0x29})
      << "the display-on byte goes out on either adapter, and only that";
  EXPECT_EQ(pc::machine().video[0], 0x55) << "the monochrome memory is not this adapter's";
}

TEST(ScreenImage, GraphicsImageTouchesNeitherModeControlNorRetrace) {
  Fixture f;
  const auto mode_control = pc::machine().mode_control;
  const std::uint32_t status_reads = pc::machine().status_reads;
  const std::size_t writes = pc::machine().mode_control_write_count;
  // The image does write a word, so the checks below cover a load that draws and not one that does
  // nothing.
  ASSERT_TRUE(f.load(with_code(header(4), {0x01, 0x00, 1, 2, 0, 0})));
  EXPECT_EQ(pc::machine().mode_control, mode_control);
  EXPECT_TRUE(mode_control_writes_since(writes).empty());
  EXPECT_EQ(pc::machine().status_reads, status_reads);
}

TEST(ScreenImage, MissingFileLeavesTheScreen) {
  Fixture f;
  Display before = display();
  // Starts true, so the loader itself has to clear it.
  bool ok = true;
  f.pc.run([&] { gfx::load_screen_image(pc::Text("NONE.SLB"), ok); });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(display() == before);
}

TEST(ScreenImage, FilesTooShortOrTooLongAreNotShown) {
  // A good image of 16 bytes that would change the mode, the colours and the first word. The
  // oversized file is this one with padding, so its length is the only reason to refuse it.
  Bytes big = with_code(header(3, 3, 1), {0x01, 0x00, 0xAA, 0xAA, 0x00, 0x00});
  Bytes too_big = big;
  // One byte more than a 16-bit length can hold; `largest` stops at 65,535 and must still be
  // shown.
  too_big.resize(65536, 0xEE);
  Bytes largest = big;
  largest.resize(65535, 0xEE);
  Bytes nine = header(3, 3, 1);
  // One byte short of the ten-byte header.
  nine.resize(9);

  for (const Bytes& file : {nine, Bytes{}, too_big}) {
    Fixture f;
    Display before = display();
    EXPECT_FALSE(f.load(file)) << file.size() << " bytes";
    EXPECT_TRUE(display() == before) << file.size() << " bytes";
  }
  Fixture f;
  EXPECT_TRUE(f.load(largest));
  EXPECT_EQ(pc::machine().video[0], 0xAA);
  EXPECT_EQ(pc::machine().video_mode, 3);
}

TEST(ScreenImage, HeaderOnlyChangesModeAndWritesNothing) {
  Fixture f;
  // Ten bytes and no end item, yet the load succeeds: `ok` tells that the file was read, not that
  // its code is complete.
  ASSERT_TRUE(f.load(header(4, 0, 9)));
  EXPECT_EQ(pc::machine().colour_select, 0x09);
  for (std::uint8_t b : pc::machine().video) ASSERT_EQ(b, 0x55);
}

struct DamagedCase {
  const char* what;
  Bytes code;
  Bytes written;  // video bytes 0.. that change; the rest keep 0x55
};

// The load is expected to succeed for these files as well. Only complete words that were present
// in the data reach the screen.
class DamagedCode : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedCode, StopsAtTheEndOfTheData) {
  Fixture f;
  Bytes file = header(4);
  file.insert(file.end(), GetParam().code.begin(), GetParam().code.end());
  ASSERT_TRUE(f.load(file));
  const auto& v = pc::machine().video;
  const Bytes& w = GetParam().written;
  for (std::size_t i = 0; i < v.size(); ++i) {
    ASSERT_EQ(v[i], i < w.size() ? w[i] : 0x55) << GetParam().what << " at " << i;
  }
}

// 0xFFFB asks for five words but two are there, so four bytes are written. A lone byte, whether
// half a word or half a count, is dropped. The names become part of the test names, so they may
// hold only letters, digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCode,
    ::testing::Values(DamagedCase{"copy_cut_short", {0xFB, 0xFF, 1, 2, 3, 4}, {1, 2, 3, 4}},
                      DamagedCase{"repeat_without_word", {0x05, 0x00}, {}},
                      DamagedCase{"half_a_word", {0xFF, 0xFF, 9}, {}},
                      DamagedCase{"half_a_count", {0x01, 0x00, 7, 8, 0x03}, {7, 8}},
                      DamagedCase{"no_end_item", {0x02, 0x00, 7, 8}, {7, 8, 7, 8}}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(ScreenImage, NothingIsWrittenPastTheVideoMemory) {
  // A repeat of 32,767 words is four times the memory; a copy item after it
  // is never reached.
  Fixture f;
  // 0x7FFF is the largest positive count, 65,534 bytes. If the copy item were still carried out,
  // its 01 01 would break the pattern checked below.
  ASSERT_TRUE(f.load(with_code(header(4), {0xFF, 0x7F, 0xC3, 0x3C, 0xFF, 0xFF, 1, 1, 0, 0})));
  for (std::size_t i = 0; i < pc::kVideoBytes; i += 2) {
    ASSERT_EQ(pc::machine().video[i], 0xC3);
    ASSERT_EQ(pc::machine().video[i + 1], 0x3C);
  }
}

TEST(ScreenImage, RandomDamageNeverReadsOrWritesOutOfBounds) {
  // Run under the sanitizers this catches any read past the file's block.
  std::mt19937 rng(1234);
  // One machine serves all the rounds, so the mode and picture left by one round are the starting
  // point of the next.
  vt::InProcess pc;
  for (int round = 0; round < 300; ++round) {
    Bytes file(rng() % 200);
    for (auto& b : file) b = static_cast<std::uint8_t>(rng());
    // Random bytes would seldom name a mode that exists, so the even rounds get mode 4 to exercise
    // the decoder on an ordinary image.
    if (file.size() >= 2 && round % 2 == 0) {
      file[0] = 4;
      file[1] = 0;
    }
    // On a colour adapter what is shown is what the decoder expands.
    const bool colour = pc::machine().video_mode != pc::kVideoModeMonoText;
    pc.run([&] { gfx::show_screen_image(file); });
    gfx::ScreenImageHeader h;
    Bytes video;
    bool whole = gfx::decode_screen_image(file, h, video);
    EXPECT_LE(video.size(), pc::kVideoBytes);
    if (colour) {
      // Compares just the decoded length; an empty result passes. Bytes beyond it may remain from
      // an earlier round.
      EXPECT_TRUE(std::equal(video.begin(), video.end(), pc::machine().video.begin())) << round;
    }
    if (file.size() < gfx::kScreenImageHeaderBytes) {
      EXPECT_FALSE(whole);
    }
  }
}

TEST(ScreenImageCodec, EncodedMemoryDecodesAndShowsAsItWas) {
  std::mt19937 rng(99);
  Bytes video(pc::kVideoBytes);
  // Zeros up to 4,000, then groups of six equal bytes, which are three equal words, then noise.
  // This makes the encoder switch between repeats and copies.
  for (std::size_t i = 0; i < video.size(); ++i) {
    // Long runs, short runs and noise.
    video[i] = i < 4000 ? 0
                        : (i < 9000 ? static_cast<std::uint8_t>((i / 6) % 3)
                                    : static_cast<std::uint8_t>(rng()));
  }
  gfx::ScreenImageHeader h{4, 3, 1, 0, 0};
  Bytes file = gfx::encode_screen_image(h, video);
  EXPECT_LT(file.size(), video.size()) << "runs are coded as repeats";

  gfx::ScreenImageHeader back;
  Bytes decoded;
  ASSERT_TRUE(gfx::decode_screen_image(file, back, decoded));
  EXPECT_EQ(back.video_mode, 4);
  EXPECT_EQ(back.palette_code, 3);
  EXPECT_EQ(back.background, 1);
  EXPECT_EQ(decoded, video);

  Fixture f;
  // The mode does not change, so the 0x55 fill can disappear only because the image covers the
  // whole memory.
  ASSERT_TRUE(f.load(file));
  EXPECT_TRUE(std::equal(video.begin(), video.end(), pc::machine().video.begin()));
  EXPECT_EQ(pc::machine().colour_select, 0x31);
}

TEST(ScreenImageCodec, PartialImagesAndOddLengths) {
  gfx::ScreenImageHeader h{4, 0, 0, 0, 0};
  Bytes three{1, 2, 3};
  Bytes file = gfx::encode_screen_image(h, three);
  Bytes decoded;
  ASSERT_TRUE(gfx::decode_screen_image(file, h, decoded));
  // The code works in words, so an odd last byte comes back with a zero after it.
  EXPECT_EQ(decoded, (Bytes{1, 2, 3, 0}));

  // Longer copies than one item holds are split.
  Bytes noise(40000);
  std::mt19937 rng(5);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  file = gfx::encode_screen_image(h, noise);
  ASSERT_TRUE(gfx::decode_screen_image(file, h, decoded));
  // 40,000 bytes went in, but the round trip gives no more than the video memory holds.
  EXPECT_EQ(decoded, Bytes(noise.begin(), noise.begin() + pc::kVideoBytes));

  // Damaged: the end item is cut off.
  file = gfx::encode_screen_image(h, three);
  // The last two bytes are the zero count that ends the code.
  file.resize(file.size() - 2);
  // Unlike the loader's `ok`, this result does report a missing end item. The words decoded before
  // the cut are still delivered, and they replace the earlier contents of `decoded`.
  EXPECT_FALSE(gfx::decode_screen_image(file, h, decoded));
  EXPECT_EQ(decoded, (Bytes{1, 2, 3, 0}));
}

}  // namespace
