// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_services.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "portable_services.h"

namespace tools {

namespace {

// Puts ICU behind the core's Unicode and code page interfaces. Text arrives as UTF-32, is worked
// on as ICU's UTF-16 string and is turned back on the way out. The service objects hold no state,
// and the last function hands their addresses to the core together with the bidi and picture
// services.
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
    // A character above U+FFFF takes two units: U+1F600 at index 0 moves i to 2. A step of one
    // would read its second half as another character.
    i += U16_LENGTH(c);
  }
  return out;
}

class IcuUnicode final : public UnicodeService {
 public:
  std::u32string normalise(const std::u32string& text, Normal form) const override {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns these shared instances, so they are not deleted here. A form other than the first
    // two gets NFKD.
    const icu::Normalizer2* n = form == Normal::kNfc    ? icu::Normalizer2::getNFCInstance(status)
                                : form == Normal::kNfkc ? icu::Normalizer2::getNFKCInstance(status)
                                                        : icu::Normalizer2::getNFKDInstance(status);
    // On failure n must not be used; the text goes back unchanged.
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString out = n->normalize(icu_of(text), status);
    return U_SUCCESS(status) ? u32_of(out) : text;
  }
  std::u32string fold_case(const std::u32string& text) const override {
    icu::UnicodeString u = icu_of(text);
    // Full folding can lengthen the text (ß becomes ss), so positions in the result need not match
    // the input.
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
        // u_iscntrl also accepts the line and paragraph separators, so U+2028 counts as a control
        // here.
        return u_iscntrl(cp) ? Category::kControl : Category::kOther;
    }
  }
  bool is_white_space(char32_t c) const override {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
  }
};

class IcuCodePages final : public CodePageService {
 public:
  std::string to_utf8(std::string_view bytes, Encoding encoding) const override {
    // An encoding other than the two UTF-16 ones is read as windows-1255.
    const char* name = encoding == Encoding::kUtf16Le   ? "UTF-16LE"
                       : encoding == Encoding::kUtf16Be ? "UTF-16BE"
                                                        : "windows-1255";
    icu::UnicodeString u(bytes.data(), static_cast<int32_t>(bytes.size()), name);
    std::string out;
    u.toUTF8String(out);
    return out;
  }
};

const IcuUnicode icu_unicode;
const IcuCodePages icu_code_pages;

}  // namespace

void use_native_services() {
  set_services({&icu_unicode, &fribidi_bidi(), &icu_code_pages, &libpng_pictures()});
}

}  // namespace tools
