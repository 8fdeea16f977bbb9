// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_services.h"

#include <fribidi.h>
#include <png.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstring>

#include "host/png.h"

namespace tools {

namespace {

icu::UnicodeString icu_of(const std::u32string& text) {
  icu::UnicodeString u;
  for (char32_t c : text) u.append(static_cast<UChar32>(c));
  return u;
}

std::u32string u32_of(const icu::UnicodeString& u) {
  std::u32string out;
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    out.push_back(static_cast<char32_t>(c));
    i += U16_LENGTH(c);
  }
  return out;
}

class IcuUnicode final : public UnicodeService {
 public:
  std::u32string normalise(const std::u32string& text, Normal form) const override {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = form == Normal::kNfc    ? icu::Normalizer2::getNFCInstance(status)
                                : form == Normal::kNfkc ? icu::Normalizer2::getNFKCInstance(status)
                                                        : icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString out = n->normalize(icu_of(text), status);
    return U_SUCCESS(status) ? u32_of(out) : text;
  }
  std::u32string fold_case(const std::u32string& text) const override {
    icu::UnicodeString u = icu_of(text);
    u.foldCase();
    return u32_of(u);
  }
  Category category(char32_t c) const override {
    const auto cp = static_cast<UChar32>(c);
    switch (u_charType(cp)) {
      case U_NON_SPACING_MARK:
        return Category::kNonSpacingMark;
      case U_ENCLOSING_MARK:
        return Category::kEnclosingMark;
      case U_COMBINING_SPACING_MARK:
        return Category::kSpacingMark;
      case U_FORMAT_CHAR:
        return Category::kFormat;
      default:
        return u_iscntrl(cp) ? Category::kControl : Category::kOther;
    }
  }
  bool is_white_space(char32_t c) const override {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
  }
};

class FriBidi final : public BidiService {
 public:
  bool right_to_left_line(const std::u32string& text, std::vector<Place>& order) const override {
    order.clear();
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    if (n == 0) return true;
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiStrIndex> map(text.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0)
      return false;
    for (FriBidiStrIndex i = 0; i < n; ++i) map[static_cast<std::size_t>(i)] = i;
    // Where the line cannot be reordered, the plain right-to-left order.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction, levels.data(),
                             nullptr, map.data()) == 0) {
      for (FriBidiStrIndex i = 0; i < n; ++i) map[static_cast<std::size_t>(i)] = n - 1 - i;
    }
    for (FriBidiStrIndex v = 0; v < n; ++v) {
      const auto at = static_cast<std::size_t>(map[static_cast<std::size_t>(v)]);
      order.push_back({at, (levels[at] & 1) != 0});
    }
    return true;
  }
  std::optional<char32_t> mirror(char32_t c) const override {
    FriBidiChar m = 0;
    if (fribidi_get_mirror_char(c, &m)) return m;
    return std::nullopt;
  }
};

class IcuCodePages final : public CodePageService {
 public:
  std::string to_utf8(std::string_view bytes, Encoding encoding) const override {
    const char* name = encoding == Encoding::kUtf16Le   ? "UTF-16LE"
                       : encoding == Encoding::kUtf16Be ? "UTF-16BE"
                                                        : "windows-1255";
    icu::UnicodeString u(bytes.data(), static_cast<int32_t>(bytes.size()), name);
    std::string out;
    u.toUTF8String(out);
    return out;
  }
};

class LibPng final : public PngService {
 public:
  std::optional<Size> size(const std::vector<std::uint8_t>& file,
                           std::string& error) const override {
    png_image png;
    if (!begin(file, png, error)) return std::nullopt;
    const Size s{png.width, png.height};
    png_image_free(&png);
    return s;
  }
  bool decode(const std::vector<std::uint8_t>& file, RgbPixels& out,
              std::string& error) const override {
    png_image png;
    if (!begin(file, png, error)) return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(png));
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&png, &black, buffer.data(), 0, nullptr)) {
      error = std::string("cannot read the PNG: ") + png.message;
      png_image_free(&png);
      return false;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.rgb = std::move(buffer);
    return true;
  }
  std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height,
                                   std::size_t stride) const override {
    return host::png_bytes({pixels, width, height, stride});
  }

 private:
  static bool begin(const std::vector<std::uint8_t>& file, png_image& png, std::string& error) {
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
      error = std::string("cannot read the PNG: ") + png.message;
      return false;
    }
    return true;
  }
};

const IcuUnicode icu_unicode;
const FriBidi fribidi;
const IcuCodePages icu_code_pages;
const LibPng libpng;

}  // namespace

void use_native_services() {
  set_services({&icu_unicode, &fribidi, &icu_code_pages, &libpng});
}

}  // namespace tools
