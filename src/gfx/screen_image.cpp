// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/screen_image.h"

#include <algorithm>
#include <array>

#include "pc/cga.h"
#include "pc/dos.h"
#include "pc/video.h"

namespace gfx {

namespace {

constexpr int kLongestName = 80;
// Mode 3's mode-control byte, and the byte the program writes to turn the
// display off while a text image goes in (colour burst off too, as it was).
constexpr std::uint8_t kText80DisplayOn = pc::video_mode(3).mode_control;
constexpr std::uint8_t kText80DisplayOff =
    pc::kModeBlink | pc::kModeColourBurstOff | pc::kModeText80;

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void put_word(std::vector<std::uint8_t>& out, std::uint16_t w) {
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
}

ScreenImageHeader read_header(std::span<const std::uint8_t> file) {
  ScreenImageHeader h;
  h.video_mode = word_at(file, 0);
  h.palette_code = word_at(file, 2);
  h.background = word_at(file, 4);
  h.background_bits = word_at(file, 6);
  h.reserved = word_at(file, 8);
  return h;
}

// How an expansion ended.
enum class End { end_item, memory_full, data_ran_out };

// Expands the run-length code after the header, item by item, into
// `write(offset, bytes)` from offset 0: a copy item's words as they lie in the
// file, a repeat's word as one run of its bytes. Stops at the end item, at the
// end of the data (never a half word) or when the whole video memory is
// written.
template <typename Write>
End expand(std::span<const std::uint8_t> file, Write write) {
  // A repeat is written in pieces of this many bytes (an even count).
  constexpr std::size_t kRunPiece = 512;
  std::array<std::uint8_t, kRunPiece> run{};
  std::size_t in = kScreenImageHeaderBytes;
  std::size_t out = 0;
  auto words_left = [&] { return (file.size() - in) / 2; };
  while (out < pc::kVideoBytes) {
    if (words_left() == 0) return End::data_ran_out;
    auto count = static_cast<std::int16_t>(word_at(file, in));
    in += 2;
    if (count == 0) return End::end_item;
    const std::size_t room = (pc::kVideoBytes - out) / 2;  // words
    if (count > 0) {
      if (words_left() == 0) return End::data_ran_out;
      std::size_t bytes = 2 * std::min<std::size_t>(static_cast<std::size_t>(count), room);
      for (std::size_t i = 0; i < std::min(bytes, run.size()); i += 2) {
        run[i] = file[in];
        run[i + 1] = file[in + 1];
      }
      in += 2;
      while (bytes > 0) {
        const std::size_t piece = std::min(bytes, run.size());
        write(out, std::span<const std::uint8_t>(run.data(), piece));
        out += piece;
        bytes -= piece;
      }
    } else {
      const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(-count), room);
      const std::size_t words = std::min(wanted, words_left());
      write(out, file.subspan(in, 2 * words));
      in += 2 * words;
      out += 2 * words;
      if (words < wanted) return End::data_ran_out;
    }
  }
  return End::memory_full;
}

}  // namespace

void show_screen_image(std::span<const std::uint8_t> image) {
  if (image.size() < kScreenImageHeaderBytes) return;
  const ScreenImageHeader h = read_header(image);
  const std::uint8_t current = pc::bios_get_mode();
  std::uint16_t segment = pc::kColourSegment;

  if (current == 7) {
    // A monochrome adapter keeps its mode and colours and shows text only.
    if (h.video_mode != 7 && h.video_mode != 2 && h.video_mode != 3) return;
    segment = pc::kMonoSegment;
  } else {
    if (current != h.video_mode) {
      // Setting a mode clears the screen; an image in the current mode is
      // written over what is there.
      pc::bios_set_mode(h.video_mode == pc::kVideoModeMonoText
                            ? std::uint8_t{pc::kVideoModeText80}
                            : static_cast<std::uint8_t>(h.video_mode & 0xFF));
    }
    const ScreenImageColours colours = screen_image_colours(h);
    pc::bios_colour_select(pc::kSetPaletteSet, colours.palette_set);
    pc::bios_colour_select(pc::kSetBackground, colours.background);
    if (h.video_mode == 3) {
      // The display is off while a text image is written.
      pc::wait_status(pc::kStatusVerticalRetrace, pc::StatusWait::kUntilSet);
      pc::port_out(pc::kModeControlPort, kText80DisplayOff);
    }
  }

  expand(image, [segment](std::size_t offset, std::span<const std::uint8_t> bytes) {
    pc::far_write_span(segment, static_cast<std::uint32_t>(offset), bytes);
  });

  if (h.video_mode == 3) pc::port_out(pc::kModeControlPort, kText80DisplayOn);
}

void load_screen_image(const pc::Text& name, bool& ok) {
  ok = false;
  pc::File file;
  pc::file_open(file, pc::cut(name, kLongestName), 1);
  if (pc::io_result() != 0) return;

  // One block of exactly the file's size. A file too short for its header,
  // too large for one block, or of unknown size is not shown.
  std::int32_t size = pc::file_size(file);
  bool readable = pc::io_result() == 0 &&
                  size >= static_cast<std::int32_t>(kScreenImageHeaderBytes) &&
                  size <= static_cast<std::int32_t>(kLargestScreenImageBytes);
  if (readable) {
    std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
    pc::file_read(file, block.data(), static_cast<std::uint32_t>(size));
    if (pc::io_result() == 0) {
      ok = true;
      show_screen_image(block);
    }
  }
  pc::file_close(file);
  pc::io_result();  // closing a read-only file: nothing to report
}

std::vector<std::uint8_t> encode_screen_image(const ScreenImageHeader& header,
                                              std::span<const std::uint8_t> video) {
  std::vector<std::uint8_t> out;
  put_word(out, header.video_mode);
  put_word(out, header.palette_code);
  put_word(out, header.background);
  put_word(out, header.background_bits);
  put_word(out, header.reserved);

  // Words of the memory to store; an odd last byte is completed with 0.
  std::vector<std::uint16_t> words((video.size() + 1) / 2);
  for (std::size_t i = 0; i < video.size(); ++i) {
    words[i / 2] = static_cast<std::uint16_t>(words[i / 2] | (video[i] << (i % 2 == 0 ? 0 : 8)));
  }

  constexpr std::size_t kLongestRun = 32767;
  constexpr std::size_t kLongestCopy = 32768;
  constexpr std::size_t kShortestRun = 3;  // shorter runs cost no less as copies
  std::size_t i = 0;
  std::size_t copy_start = 0;
  auto flush_copy = [&](std::size_t end) {
    while (copy_start < end) {
      std::size_t n = std::min(end - copy_start, kLongestCopy);
      put_word(out, static_cast<std::uint16_t>(-static_cast<std::int32_t>(n)));
      for (std::size_t k = 0; k < n; ++k) put_word(out, words[copy_start + k]);
      copy_start += n;
    }
  };
  while (i < words.size()) {
    std::size_t run = 1;
    while (i + run < words.size() && words[i + run] == words[i] && run < kLongestRun) ++run;
    if (run >= kShortestRun) {
      flush_copy(i);
      put_word(out, static_cast<std::uint16_t>(run));
      put_word(out, words[i]);
      i += run;
      copy_start = i;
    } else {
      i += run;
    }
  }
  flush_copy(words.size());
  put_word(out, 0);
  return out;
}

bool decode_screen_image(std::span<const std::uint8_t> file, ScreenImageHeader& header,
                         std::vector<std::uint8_t>& video) {
  video.clear();
  if (file.size() < kScreenImageHeaderBytes) return false;
  header = read_header(file);
  End end = expand(file, [&video](std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (video.size() < offset + bytes.size()) video.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), video.begin() + static_cast<std::ptrdiff_t>(offset));
  });
  return end != End::data_ran_out;
}

}  // namespace gfx
