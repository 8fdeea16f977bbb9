// SPDX-License-Identifier: GPL-3.0-or-later
#include "hebrew_names.h"

#include <cstdio>

#include "hebrew_chars.h"
#include "messages.h"
#include "pc/text.h"
#include "services.h"

namespace tools {

namespace {

// Alef to tav with the final forms in their places.
const char* const kLetterNames[] = {
    tr_later("alef"),  tr_later("bet"),         tr_later("gimel"),     tr_later("dalet"),
    tr_later("he"),    tr_later("vav"),         tr_later("zayin"),     tr_later("het"),
    tr_later("tet"),   tr_later("yod"),         tr_later("final kaf"), tr_later("kaf"),
    tr_later("lamed"), tr_later("final mem"),   tr_later("mem"),       tr_later("final nun"),
    tr_later("nun"),   tr_later("samekh"),      tr_later("ayin"),      tr_later("final pe"),
    tr_later("pe"),    tr_later("final tsadi"), tr_later("tsadi"),     tr_later("qof"),
    tr_later("resh"),  tr_later("shin"),        tr_later("tav"),
};

// The cantillation marks, U+0591 to U+05AE.
constexpr char32_t kFirstCantillation = 0x0591;
// Together with the first mark this bounds the index into the table below: 30 code points for 30
// names, so range and table must change together.
constexpr char32_t kLastCantillation = 0x05AE;
// Indexed by distance from U+0591, so the order is that of the code points: U+0596 is index 5, the
// tipha. The entries are passed through tr only where mark_name picks one.
const char* const kCantillationNames[] = {
    tr_later("etnahta"),        tr_later("segolta"),        tr_later("shalshelet"),
    tr_later("zakef katan"),    tr_later("zakef gadol"),    tr_later("tipha"),
    tr_later("revia"),          tr_later("zarka"),          tr_later("pashta"),
    tr_later("yetiv"),          tr_later("tevir"),          tr_later("geresh"),
    tr_later("geresh mukdam"),  tr_later("gershayim"),      tr_later("karne para"),
    tr_later("telisha gedola"), tr_later("pazer"),          tr_later("atnah hafukh"),
    tr_later("munah"),          tr_later("mahpakh"),        tr_later("merkha"),
    tr_later("merkha kefula"),  tr_later("darga"),          tr_later("kadma"),
    tr_later("telisha ketana"), tr_later("yerah ben yomo"), tr_later("ole"),
    tr_later("iluy"),           tr_later("dehi"),           tr_later("zinor"),
};

// Pads to four hex digits and grows beyond that: 5 gives U+0005, 0x1F600 gives U+1F600. The
// longest 32-bit value needs 11 bytes with its terminator, well inside the buffer.
std::string code_point(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  return hex;
}

}  // namespace

std::string utf8_of(char32_t cp) {
  std::string s;
  pc::append_utf8(s, cp);
  return s;
}

// Decided by Unicode category and not by a range, because the Hebrew points are interleaved with
// punctuation such as the maqaf, U+05BE. encode_text relies on this to gather a letter and its
// marks into one cluster.
bool is_combining_mark(char32_t cp) {
  using Category = UnicodeService::Category;
  const auto category = unicode_service().category(cp);
  return category == Category::kNonSpacingMark || category == Category::kEnclosingMark ||
         category == Category::kSpacingMark;
}

// Tests run from the particular to the general. Tab and line breaks must come before the category
// test, since they are control characters too and would otherwise be named only by code point.
std::string character_name(char32_t cp) {
  // The table holds the final forms in code point order, so the distance from alef is the index:
  // U+05E9 gives 25, shin.
  if (cp >= kAlef && cp <= kTav)
    return fill(tr("the letter {1} ({2})"), {tr(kLetterNames[cp - kAlef]), utf8_of(cp)});
  if (cp == ' ') return tr("a blank");
  if (cp == '\t') return tr("a tab");
  if (cp == '\n' || cp == '\r') return tr("a line break");
  if (cp == 0x201C || cp == 0x201D || cp == 0x201E)
    return fill(tr("the curly quote {1} ({2})"), {utf8_of(cp), code_point(cp)});
  if (cp == 0x2018 || cp == 0x2019)
    return fill(tr("the curly apostrophe {1} ({2})"), {utf8_of(cp), code_point(cp)});
  // Marks are handed on before the fallback, which would put a mark between quotes with no letter
  // to carry it.
  if (is_combining_mark(cp)) return mark_name(cp);
  // Only the code point is given, as the character itself would show nothing in the message, or,
  // like the direction controls, could reorder the text around it.
  if (const auto category = unicode_service().category(cp);
      category == UnicodeService::Category::kControl ||
      category == UnicodeService::Category::kFormat)
    return fill(tr("the invisible character {1}"), {code_point(cp)});
  return fill(tr("the character \"{1}\" ({2})"), {utf8_of(cp), code_point(cp)});
}

// Individual names come first, then the cantillation range, then the bare code point. It does not
// check that cp is a mark; character_name does that before calling.
std::string mark_name(char32_t cp) {
  switch (cp) {
    case 0x05B0:
      return tr("the sheva");
    case 0x05B1:
      return tr("the hataf segol");
    case 0x05B2:
      return tr("the hataf patah");
    case 0x05B3:
      return tr("the hataf kamats");
    case 0x05B4:
      return tr("the hirik");
    case 0x05B5:
      return tr("the tsere");
    case 0x05B6:
      return tr("the segol");
    case 0x05B7:
      return tr("the patah");
    case 0x05B8:
      return tr("the kamats");
    case 0x05B9:
    // The holam haser for vav shares the name, just as vowel_mark in hebrew_text.cpp gives both
    // code points the same mark.
    case 0x05BA:
      return tr("the holam");
    case 0x05BB:
      return tr("the kubuts");
    case 0x05BC:
      return tr("the dagesh");
    // U+05AF lies just past the cantillation range, so without its own case it would get the
    // general wording at the end.
    case 0x05AF:
      return tr("the masora circle");
    case 0x05BD:
      return tr("the meteg");
    case 0x05BF:
      return tr("the rafe");
    case 0x05C1:
      return tr("the shin dot");
    case 0x05C2:
      return tr("the sin dot");
    case 0x05C4:
      return tr("the upper dot");
    case 0x05C5:
      return tr("the lower dot");
    // Named apart from the kamats although both are stored as the same mark, so a message tells
    // which one was typed.
    case 0x05C7:
      return tr("the kamats katan");
    default:
      break;
  }
  if (cp >= kFirstCantillation && cp <= kLastCantillation)
    return fill(tr("the cantillation mark {1} ({2})"),
                {tr(kCantillationNames[cp - kFirstCantillation]), code_point(cp)});
  // Reached by marks of other scripts too: U+0301 becomes "the combining mark U+0301".
  return fill(tr("the combining mark {1}"), {code_point(cp)});
}

}  // namespace tools
