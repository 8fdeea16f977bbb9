// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make's PNG reader and what a picture goes through after it: the
// choice of palette, the conversion to the CGA's four colours (plain and
// dithered), a picture of another size fitted to the screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cga_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  tools::RgbImage image;
  std::string error;
  if (!tools::read_png(file, image, error)) return 0;
  const tools::PaletteChoice any;
  (void)tools::convert_picture(image, any, size % 2 == 0);
  if (image.width > 0 && image.height > 0) {
    const tools::RgbImage fitted =
        tools::fit_picture(image, tools::kScreenWidth, tools::kScreenHeight);
    (void)tools::merged_colours(fitted, tools::convert_picture(fitted, any, false));
  }
  return 0;
}
