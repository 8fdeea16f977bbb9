// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool's core asks of libraries outside the player: the Unicode
// character database, the bidirectional algorithm, code-page conversion and
// PNG files. The native front ends give ICU, GNU FriBidi and libpng
// (tools/native); the web build gives the browser's own and FriBidi and
// libpng built for WebAssembly (tools/web). A front end sets them once,
// before it calls the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class UnicodeService {
 public:
  virtual ~UnicodeService() = default;
  enum class Normal { kNfc, kNfkc, kNfkd };
  virtual std::u32string normalise(const std::u32string& text, Normal form) const = 0;
  // Full case folding, for comparing texts without regard to case.
  virtual std::u32string fold_case(const std::u32string& text) const = 0;
  enum class Category {
    kNonSpacingMark,
    kEnclosingMark,
    kSpacingMark,
    kFormat,
    kControl,
    kOther,
  };
  virtual Category category(char32_t c) const = 0;
  virtual bool is_white_space(char32_t c) const = 0;
};

class BidiService {
 public:
  virtual ~BidiService() = default;
  // One line of a right-to-left paragraph in the order of the screen, from
  // left to right: for each place, the index of its character in text and
  // whether it stands at a right-to-left level. False when the library
  // cannot (no memory left).
  struct Place {
    std::size_t logical = 0;
    bool right_to_left = false;
  };
  virtual bool right_to_left_line(const std::u32string& text, std::vector<Place>& order) const = 0;
  // The character's mirror image (a bracket), when it has one.
  virtual std::optional<char32_t> mirror(char32_t c) const = 0;
};

class CodePageService {
 public:
  virtual ~CodePageService() = default;
  enum class Encoding { kUtf16Le, kUtf16Be, kWindowsHebrew };
  // The text in UTF-8; what the encoding cannot hold becomes U+FFFD.
  virtual std::string to_utf8(std::string_view bytes, Encoding encoding) const = 0;
};

// 8-bit RGB pixels, row by row.
struct RgbPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

class PngService {
 public:
  virtual ~PngService() = default;
  // The size a PNG says it has, before any pixel is read; nullopt with
  // error when it is no PNG the library reads.
  struct Size {
    std::uint32_t width = 0, height = 0;
  };
  virtual std::optional<Size> size(const std::vector<std::uint8_t>& file,
                                   std::string& error) const = 0;
  // Its pixels as RGB, transparency laid over black; false with error.
  virtual bool decode(const std::vector<std::uint8_t>& file, RgbPixels& out,
                      std::string& error) const = 0;
  // The bytes of a PNG file of pixels given as 0xRRGGBB values; empty when
  // they cannot be encoded.
  virtual std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height,
                                           std::size_t stride) const = 0;
};

struct Services {
  const UnicodeService* unicode = nullptr;
  const BidiService* bidi = nullptr;
  const CodePageService* code_pages = nullptr;
  const PngService* png = nullptr;
};

// The services from now on; they must outlive their use.
void set_services(const Services& services);
// The services set; a core function called before a front end set them
// throws std::logic_error.
const UnicodeService& unicode_service();
const BidiService& bidi_service();
const CodePageService& code_page_service();
const PngService& png_service();

}  // namespace tools
