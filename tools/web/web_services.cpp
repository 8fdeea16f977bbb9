// SPDX-License-Identifier: GPL-3.0-or-later
#include "web_services.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "hebrew_text.h"
#include "pc/text.h"
#include "portable_services.h"

// A text in UTF-8 goes in, a new one (malloc'ed, the caller frees it) comes
// out. Form: 0 NFC, 1 NFKC, 2 NFKD.
EM_JS(char*, vorur_js_normalise, (const char* utf8, int form), {
  const out = UTF8ToString(utf8).normalize([ "NFC", "NFKC", "NFKD" ][form]);
  const size = lengthBytesUTF8(out) + 1;
  const p = _malloc(size);
  stringToUTF8(out, p, size);
  return p;
});

// Case folding: the engine has none of its own; upper then lower case folds
// what a name of the game list may hold (ß to ss, final sigma to sigma).
EM_JS(char*, vorur_js_fold_case, (const char* utf8), {
  const out = UTF8ToString(utf8).toUpperCase().toLowerCase();
  const size = lengthBytesUTF8(out) + 1;
  const p = _malloc(size);
  stringToUTF8(out, p, size);
  return p;
});

// 0 non-spacing mark, 1 enclosing mark, 2 spacing mark, 3 format, 4 control
// (Cc, Zl, Zp), 5 other.
// clang-format off
EM_JS(int, vorur_js_category, (int c), {
  const s = String.fromCodePoint(c);
  const classes = ["\\\\p{Mn}", "\\\\p{Me}", "\\\\p{Mc}", "\\\\p{Cf}", "[\\\\p{Cc}\\\\p{Zl}\\\\p{Zp}]"];
  for (let i = 0; i < classes.length; ++i)
    if (new RegExp(classes[i], "u").test(s)) return i;
  return 5;
});

EM_JS(int, vorur_js_white_space, (int c), {
  return new RegExp("\\\\p{White_Space}", "u").test(String.fromCodePoint(c)) ? 1 : 0;
});
// clang-format on

// Encoding: 0 UTF-16LE, 1 UTF-16BE, 2 windows-1255.
EM_JS(char*, vorur_js_decode, (const char* bytes, int size, int encoding), {
  const names = [ "utf-16le", "utf-16be", "windows-1255" ];
  const out = new TextDecoder(names[encoding]).decode(HEAPU8.subarray(bytes, bytes + size));
  const length = lengthBytesUTF8(out) + 1;
  const p = _malloc(length);
  stringToUTF8(out, p, length);
  return p;
});

namespace tools {

namespace {

struct Freed {
  void operator()(char* p) const { std::free(p); }
};
using JsText = std::unique_ptr<char, Freed>;

std::string utf8_of(const std::u32string& text) {
  std::string s;
  for (char32_t c : text) pc::append_utf8(s, c);
  return s;
}

class JsUnicode final : public UnicodeService {
 public:
  std::u32string normalise(const std::u32string& text, Normal form) const override {
    const JsText out(vorur_js_normalise(utf8_of(text).c_str(), static_cast<int>(form)));
    return code_points(out.get());
  }
  std::u32string fold_case(const std::u32string& text) const override {
    const JsText out(vorur_js_fold_case(utf8_of(text).c_str()));
    return code_points(out.get());
  }
  Category category(char32_t c) const override {
    return static_cast<Category>(vorur_js_category(static_cast<int>(c)));
  }
  bool is_white_space(char32_t c) const override {
    return vorur_js_white_space(static_cast<int>(c)) != 0;
  }
};

class JsCodePages final : public CodePageService {
 public:
  std::string to_utf8(std::string_view bytes, Encoding encoding) const override {
    const JsText out(
        vorur_js_decode(bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(encoding)));
    return out.get();
  }
};

const JsUnicode js_unicode;
const JsCodePages js_code_pages;

}  // namespace

void use_web_services() {
  use_web_services(libpng_pictures());
}

void use_web_services(const PngService& png) {
  set_services({&js_unicode, &fribidi_bidi(), &js_code_pages, &png});
}

}  // namespace tools
