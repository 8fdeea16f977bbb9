// SPDX-License-Identifier: GPL-3.0-or-later
#include "qr_code.h"

#include <qrencode.h>

#include <memory>

namespace vclass {

// Encodes the text in the smallest version that fits, with medium error correction, and turns bit
// 0 of each module byte into a character, row by row; the other bits are ignored.
std::vector<std::string> qr_rows(const std::string& text) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
  std::vector<std::string> rows;
  if (!code) return rows;
  const int w = code->width;
  for (int y = 0; y < w; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row.push_back((code->data[y * w + x] & 1) != 0 ? '1' : '0');
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vclass
