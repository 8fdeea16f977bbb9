// SPDX-License-Identifier: GPL-3.0-or-later
#include "slide_tiles.h"

#include <map>

#include "cga_picture.h"
#include "gfx/screen_image.h"
#include "library/game_rules.h"
#include "messages.h"
#include "pc/cga.h"
#include "play/board_geometry.h"

namespace tools {

namespace {

// A slide's tiles are the squares of the 5 x 5 board, row by row.
constexpr int kTileWidth = play::kSquareWidth, kTileHeight = play::kSquareHeight;
constexpr int kTilesPerRow = play::kLargestBoard;
constexpr int kPictureRows = play::kBoardBottomEdge;  // 180
constexpr int kRightColumn = play::kBoardRightEdge;

}  // namespace

bool slide_tiles(const std::vector<std::uint8_t>& file, int count, std::vector<SlideTile>& tiles,
                 std::string& error) {
  gfx::ScreenImageHeader header;
  std::vector<std::uint8_t> video;
  if (!library::screen_image_size_fits(file.size()) ||
      !gfx::decode_screen_image(file, header, video)) {
    error = tr("it is not a screen-image file the player can show");
    return false;
  }
  if (header.video_mode != 4) {
    error = tr("it is not a four-colour (mode 4) picture");
    return false;
  }
  // Gives the buffer its full fixed length, with zeros after whatever was decoded, before single
  // pixels are changed and the frame is drawn.
  video.resize(pc::kVideoBytes, 0);
  // The player draws the picture's rightmost column in the background colour
  // before it cuts the tiles.
  for (int y = 0; y <= kPictureRows; ++y) {
    auto& byte = video[pc::pixel_offset(kRightColumn, y)];
    // A mode-4 pixel is two bits, so the mask 3 moved to the pixel's place clears it to colour 0
    // and leaves its three neighbours in the byte alone.
    byte = static_cast<std::uint8_t>(byte & ~(3u << pc::pixel_shift(kRightColumn)));
  }
  const host::Frame frame = render_screen_image(header, video);
  // Cleared only after the checks, so a refused file leaves the caller's tiles as they were.
  tiles.clear();
  for (int t = 0; t < count; ++t) {
    SlideTile tile{kTileWidth, kTileHeight, {}};
    // Tile index 7 is column 2 of row 1: left 128, top 36. Counts up to 25 stay on the board.
    const int left = kTileWidth * (t % kTilesPerRow), top = kTileHeight * (t / kTilesPerRow);
    for (int y = 0; y < kTileHeight; ++y)
      for (int x = 0; x < kTileWidth; ++x) tile.rgb.push_back(frame.at(left + x, top + y));
    tiles.push_back(std::move(tile));
  }
  return true;
}

std::vector<int> looks_by_pixels(const std::vector<SlideTile>& tiles) {
  std::vector<int> look;
  std::map<std::vector<std::uint32_t>, int> ids;
  // The size is taken before the insertion, so new pixels get the next number and known ones keep
  // theirs: tiles A, B, A, C give 0, 1, 0, 2.
  for (const auto& t : tiles)
    look.push_back(ids.emplace(t.rgb, static_cast<int>(ids.size())).first->second);
  return look;
}

}  // namespace tools
