// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-image reader: decoded without a screen (the tool's check and
// dump), shown on the PC (the player's title, splash and slides), and drawn
// as the display shows it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cga_picture.h"
#include "gfx/screen_image.h"
#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "shell/program_main.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  gfx::ScreenImageHeader header;
  std::vector<std::uint8_t> video;
  (void)gfx::decode_screen_image(file, header, video);
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (tools::is_screen_image(bytes, header, video)) {
    (void)tools::render_screen_image(header, video);
    (void)tools::picture_from_video(header, video);
  }

  host::HeadlessHost headless({});
  pc::reset_machine(&headless);
  shell::reset_program();
  gfx::show_screen_image(file);
  pc::machine().host = nullptr;
  return 0;
}
