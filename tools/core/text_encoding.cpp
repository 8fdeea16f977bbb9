// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "pc/text.h"
#include "services.h"

namespace tools {

namespace {

// Finds how a text file is encoded and gives its text as UTF-8. A byte-order mark decides first;
// without one, bytes that are valid UTF-8 throughout are kept, and the rest go to the code-page
// service.
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (!pc::decode_utf8(s, i)) return false;
  return true;
}

std::string from_encoding(const std::vector<std::uint8_t>& bytes, std::size_t skip,
                          CodePageService::Encoding encoding) {
  // skip leaves out the byte-order mark, so it does not become a character of the text.
  return code_page_service().to_utf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data() + skip), bytes.size() - skip),
      encoding);
}

}  // namespace

DecodedText decode_text_file(const std::vector<std::uint8_t>& bytes) {
  auto starts = [&](std::initializer_list<std::uint8_t> sig) {
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
  };
  if (starts({0xEF, 0xBB, 0xBF})) return {std::string(bytes.begin() + 3, bytes.end())};
  if (starts({0xFF, 0xFE})) return {from_encoding(bytes, 2, CodePageService::Encoding::kUtf16Le)};
  if (starts({0xFE, 0xFF})) return {from_encoding(bytes, 2, CodePageService::Encoding::kUtf16Be)};
  std::string text(bytes.begin(), bytes.end());
  // Plain ASCII passes here too, so it is not flagged as Windows Hebrew.
  if (valid_utf8(text)) return {std::move(text)};
  // Hebrew letters such as E0 E1 fail the test above, since E1 cannot continue a UTF-8 sequence.
  return {from_encoding(bytes, 0, CodePageService::Encoding::kWindowsHebrew), true};
}

}  // namespace tools
