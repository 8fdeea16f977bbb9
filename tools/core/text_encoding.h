// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a file a teacher saved: UTF-8 with or without a byte-order
// mark, UTF-16 with one (Windows programs' "Unicode"), and anything else as
// Windows Hebrew (code page 1255), which older Windows programs write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct DecodedText {
  std::string utf8;
  bool windows_hebrew = false;  // it was not UTF-8 and was read as code page 1255
};

DecodedText decode_text_file(const std::vector<std::uint8_t>& bytes);

}  // namespace tools
