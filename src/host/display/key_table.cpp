// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display/key_table.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "host/display/usb_keys.h"

namespace host {

namespace {

using pc::KeyStroke;

// Models a US PC keyboard as the BIOS reports it. One direction starts from a USB key position:
// info describes the key by kind, make code and characters, and us_keystroke applies the modifiers
// by kind, handing symbols, cursor keys and the rest to helpers. The other direction,
// scan_code_of, starts from a character and searches the keyboard rows for the key that types it.
// The tables are constant and no state is kept, so modifiers come in with each call.
enum class Kind { kNone, kLetter, kSymbol, kKeypad, kGrey, kFunction, kOther };

// The defaults describe a key that is not on this keyboard: us_keystroke reports nothing for it
// and pc_scan_code gives 0.
struct KeyInfo {
  Kind kind = Kind::kNone;
  std::uint8_t scan = 0;  // make code of the key on a PC keyboard
  char base = 0;          // character without shift
  char shifted = 0;       // character with shift
};

// US keyboard: the unshifted and shifted characters of each key in order of
// scan codes, starting at the scan code given.
struct KeyRow {
  // A character's place in its string plus first_scan is its make code, so both strings must list
  // the keys in scan-code order without gaps.
  std::uint8_t first_scan;
  std::string_view plain, shifted;
};
// The fourth row starts with the backslash because its code, 0x2B, comes just before that of Z,
// 0x2C.
constexpr std::array<KeyRow, 5> kKeyRows = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
}};

// The Hebrew layout: letters alef (128) to tav (154) and the US key that types each.
constexpr std::string_view kHebrewKeys = "tcdsvuzjyhlfkonibxg;p.mera,";
// scan_code_of indexes this string with ch - 128 for 128 to 154, so a shorter string would be read
// past its end.
static_assert(kHebrewKeys.size() == 27);

// Ranges of neighbouring keys are worked out by offset and the rest are listed one by one. The
// offsets need the usb constants of each range to be consecutive.
KeyInfo info(int sc) {
  if (sc >= usb::kA && sc <= usb::kZ) {
    // Make codes of the letters A..Z on a PC keyboard.
    static constexpr std::uint8_t kLetters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    char c = static_cast<char>('a' + (sc - usb::kA));
    return {Kind::kLetter, kLetters[sc - usb::kA], c, static_cast<char>(c - 'a' + 'A')};
  }
  if (sc >= usb::k1 && sc <= usb::k0) {
    static constexpr char kShifted[10] = {'!', '@', '#', '$', '%', '^', '&', '*', '(', ')'};
    // The 0 key comes after 9 in USB order, as it does on the keyboard: i is 9, which gives make
    // code 0x0B and the character '0'.
    int i = sc - usb::k1;
    return {Kind::kSymbol, static_cast<std::uint8_t>(0x02 + i),
            i == 9 ? '0' : static_cast<char>('1' + i), kShifted[i]};
  }
  if (sc >= usb::kF1 && sc <= usb::kF10)
    return {Kind::kFunction, static_cast<std::uint8_t>(0x3B + (sc - usb::kF1)), 0, 0};
  if (sc >= usb::kKp1 && sc <= usb::kKp0) {
    // Keypad 1..9, 0: the digit with Num Lock, End Down PgDn Left - Right
    // Home Up PgUp Ins without.
    static constexpr std::uint8_t kScans[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C,
                                                0x4D, 0x47, 0x48, 0x49, 0x52};
    int i = sc - usb::kKp1;
    // The base character serves only when the keypad gives digits; otherwise us_keystroke uses the
    // scan code as a cursor key.
    return {Kind::kKeypad, kScans[i], i == 9 ? '0' : static_cast<char>('1' + i), 0};
  }
  switch (sc) {
    case usb::kMinus:
      return {Kind::kSymbol, 0x0C, '-', '_'};
    case usb::kEquals:
      return {Kind::kSymbol, 0x0D, '=', '+'};
    case usb::kLeftBracket:
      return {Kind::kSymbol, 0x1A, '[', '{'};
    case usb::kRightBracket:
      return {Kind::kSymbol, 0x1B, ']', '}'};
    case usb::kBackslash:
      return {Kind::kSymbol, 0x2B, '\\', '|'};
    // Shares make code and characters with the backslash key.
    case usb::kNonUsHash:
      return {Kind::kSymbol, 0x2B, '\\', '|'};
    case usb::kNonUsBackslash:
      return {Kind::kSymbol, 0x56, '\\', '|'};
    case usb::kSemicolon:
      return {Kind::kSymbol, 0x27, ';', ':'};
    case usb::kApostrophe:
      return {Kind::kSymbol, 0x28, '\'', '"'};
    case usb::kGrave:
      return {Kind::kSymbol, 0x29, '`', '~'};
    case usb::kComma:
      return {Kind::kSymbol, 0x33, ',', '<'};
    case usb::kPeriod:
      return {Kind::kSymbol, 0x34, '.', '>'};
    case usb::kSlash:
      return {Kind::kSymbol, 0x35, '/', '?'};
    case usb::kSpace:
      return {Kind::kOther, 0x39, ' ', ' '};
    case usb::kReturn:
      return {Kind::kOther, 0x1C, 0, 0};
    case usb::kKpEnter:
      return {Kind::kOther, 0x1C, 0, 0};
    case usb::kEscape:
      return {Kind::kOther, 0x01, 0, 0};
    case usb::kBackspace:
      return {Kind::kOther, 0x0E, 0, 0};
    case usb::kTab:
      return {Kind::kOther, 0x0F, 0, 0};
    case usb::kKpPeriod:
      // Without digits, the decimal point's scan code 0x53 makes it the Del key.
      return {Kind::kKeypad, 0x53, '.', 0};
    case usb::kKpDivide:
      // The same make code as the main slash key, but of another kind, so that other_key handles
      // it and Shift does not turn it into '?'.
      return {Kind::kOther, 0x35, '/', '/'};
    case usb::kKpMultiply:
      return {Kind::kOther, 0x37, '*', '*'};
    case usb::kKpMinus:
      return {Kind::kOther, 0x4A, '-', '-'};
    case usb::kKpPlus:
      return {Kind::kOther, 0x4E, '+', '+'};
    case usb::kHome:
      return {Kind::kGrey, 0x47, 0, 0};
    case usb::kUp:
      return {Kind::kGrey, 0x48, 0, 0};
    case usb::kPageUp:
      return {Kind::kGrey, 0x49, 0, 0};
    case usb::kLeft:
      return {Kind::kGrey, 0x4B, 0, 0};
    case usb::kRight:
      return {Kind::kGrey, 0x4D, 0, 0};
    case usb::kEnd:
      return {Kind::kGrey, 0x4F, 0, 0};
    case usb::kDown:
      return {Kind::kGrey, 0x50, 0, 0};
    case usb::kPageDown:
      return {Kind::kGrey, 0x51, 0, 0};
    case usb::kInsert:
      return {Kind::kGrey, 0x52, 0, 0};
    case usb::kDelete:
      return {Kind::kGrey, 0x53, 0, 0};
    default:
      return {};
  }
}

KeyStroke key(int ch, std::uint8_t scan) {
  return KeyStroke{static_cast<std::uint8_t>(ch), scan};
}

// A cursor key as the BIOS gives it: Ctrl with Home, End, PgUp, PgDn, Left
// and Right has its own code; the rest report the plain key.
KeyStroke cursor_key(std::uint8_t scan, bool ctrl) {
  // Up, Down, Ins and Del have no case here, so with Ctrl they fall through to the plain key.
  if (ctrl) {
    switch (scan) {
      case pc::kScanHome:
        return key(0, pc::kScanCtrlHome);
      case pc::kScanPgUp:
        return key(0, pc::kScanCtrlPgUp);
      case pc::kScanLeft:
        return key(0, pc::kScanCtrlLeft);
      case pc::kScanRight:
        return key(0, pc::kScanCtrlRight);
      case pc::kScanEnd:
        return key(0, pc::kScanCtrlEnd);
      case pc::kScanPgDn:
        return key(0, pc::kScanCtrlPgDn);
      default:
        break;
    }
  }
  return key(0, scan);
}

std::optional<KeyStroke> symbol_key(const KeyInfo& k, const KeyMods& m) {
  // Alt is tested before Ctrl, so with both held the key counts as an Alt key. Adding 0x76 takes
  // the 1 key from 0x02 to 0x78 and the = key from 0x0D to 0x83.
  if (m.alt) {
    // Alt with the top row 1..0, - and = gives (0, 0x78..0x83).
    if (k.scan >= 0x02 && k.scan <= 0x0D) return key(0, static_cast<std::uint8_t>(k.scan + 0x76));
    return std::nullopt;
  }
  if (m.ctrl) {
    // Chosen by the unshifted character, so Shift makes no difference with Ctrl. Only the symbols
    // listed have a control character; the others report nothing.
    switch (k.base) {
      case '2':
        return key(0, k.scan);  // Ctrl-@ is the NUL character
      case '6':
        return key(0x1E, k.scan);
      case '-':
        return key(0x1F, k.scan);
      case '[':
        return key(0x1B, k.scan);
      case ']':
        return key(0x1D, k.scan);
      case '\\':
        return key(0x1C, k.scan);
      default:
        return std::nullopt;
    }
  }
  return key(m.shift ? k.shifted : k.base, k.scan);
}

// Keys whose answers to the modifiers follow no common pattern. Return and the keypad's Enter
// share a case and, through info, the same scan code.
std::optional<KeyStroke> other_key(int sc, const KeyInfo& k, const KeyMods& m) {
  switch (sc) {
    case usb::kReturn:
    case usb::kKpEnter:
      if (m.alt) return std::nullopt;
      return key(m.ctrl ? pc::kCharLineFeed : pc::kCharReturn, k.scan);
    case usb::kEscape:
      return key(pc::kCharEscape, k.scan);
    case usb::kBackspace:
      // Alt wins over Ctrl here too: Alt gives character 0, Ctrl gives 0x7F, and Shift changes
      // nothing.
      if (m.alt) return key(0, k.scan);
      return key(m.ctrl ? 0x7F : pc::kCharBackspace, k.scan);
    case usb::kTab:
      if (m.ctrl || m.alt) return std::nullopt;
      // Shift-Tab has no character of its own, so it is told from Tab by character 0 with the same
      // scan code.
      return key(m.shift ? 0 : pc::kCharTab, k.scan);
    case usb::kSpace:
      // No modifier changes the space.
      return key(' ', k.scan);
    default:
      // The keypad's / * - +.
      if (m.ctrl || m.alt) return std::nullopt;
      return key(k.base, k.scan);
  }
}

}  // namespace

std::optional<pc::KeyStroke> us_keystroke(int usb_key, const KeyMods& m) {
  KeyInfo k = info(usb_key);
  switch (k.kind) {
    case Kind::kNone:
      return std::nullopt;
    case Kind::kLetter:
      // Alt comes before Ctrl; the letter is lost and only the scan code names the key.
      if (m.alt) return key(0, k.scan);
      // Control characters count from 1 at A, so Ctrl-C is 'c' - 'a' + 1 = 3, whatever Shift and
      // Caps Lock are.
      if (m.ctrl) return key(k.base - 'a' + 1, k.scan);
      // Shift and Caps Lock cancel each other: with both on, the letter is lower case.
      return key((m.shift != m.caps_lock) ? k.shifted : k.base, k.scan);
    case Kind::kSymbol:
      return symbol_key(k, m);
    case Kind::kFunction: {
      // Each modifier moves the ten keys to a block of their own: F1, 0x3B, becomes 0x54 with
      // Shift, 0x5E with Ctrl and 0x68 with Alt. When several are held, Alt goes before Ctrl and
      // Ctrl before Shift.
      int offset = m.alt ? 0x2D : m.ctrl ? 0x23 : m.shift ? 0x19 : 0;
      return key(0, static_cast<std::uint8_t>(k.scan + offset));
    }
    case Kind::kGrey:
      return cursor_key(k.scan, m.ctrl);
    case Kind::kKeypad: {
      // Shift turns Num Lock around while it is held, as on a PC.
      bool digits = (m.num_lock != m.shift) && !m.ctrl && !m.alt;
      if (digits) return key(k.base, k.scan);
      // Must come before cursor_key, which would report the scan code as if it were a key.
      if (k.scan == 0x4C) return std::nullopt;  // the middle key has no cursor function
      return cursor_key(k.scan, m.ctrl);
    }
    case Kind::kOther:
      return other_key(usb_key, k, m);
  }
  return std::nullopt;
}

bool is_typing_key(int usb_key, const KeyMods& mods) {
  // With Ctrl or Alt a key gives a command and not text, even where its character is printable, as
  // with Ctrl and the space.
  if (mods.ctrl || mods.alt) return false;
  auto k = us_keystroke(usb_key, mods);
  // Printable ASCII only, which leaves out Enter, Tab, Esc and Backspace as well as keys with
  // character 0. The keypad's digits count when Num Lock makes it give them.
  return k && k->ch >= 0x20 && k->ch < 0x7F;
}

std::uint8_t pc_scan_code(int usb_key) {
  return info(usb_key).scan;
}

std::uint8_t scan_code_of(std::uint8_t ch) {
  switch (ch) {
    case pc::kCharBackspace:
      return pc::kScanBackspace;
    case pc::kCharTab:
      return pc::kScanTab;
    case pc::kCharReturn:
      return pc::kScanEnter;
    case pc::kCharEscape:
      return pc::kScanEsc;
    default:
      break;
  }
  if (ch >= 1 && ch <= 26) {  // Ctrl and a letter
    char letter = static_cast<char>('a' + ch - 1);
    // Calls itself once at most, as the letter is above 26. For example, 20 becomes 't', fifth in
    // the row that starts at 0x10, which gives 0x14.
    return scan_code_of(static_cast<std::uint8_t>(letter));
  }
  // A Hebrew letter is replaced by the US character on the same key: 128 becomes 't' and so gets
  // 0x14.
  if (ch >= 128 && ch <= 154) ch = static_cast<std::uint8_t>(kHebrewKeys[ch - 128u]);
  // Characters above the Hebrew letters are on no key of this keyboard.
  if (ch >= 128) return 0;
  for (const auto& row : kKeyRows) {
    auto p = row.plain.find(static_cast<char>(ch));
    // The shifted string shares its positions with the plain one: '?' is at place 10 in the row
    // from 0x2B, so it gets 0x35, the code of the slash key.
    if (p == std::string_view::npos) p = row.shifted.find(static_cast<char>(ch));
    if (p != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + p);
  }
  // Also the result for 0, 28 to 31 and 127, which are in none of the rows.
  return 0;
}

}  // namespace host
