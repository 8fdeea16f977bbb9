/*
 * Turns a physical key and the modifiers held with it into the pair of character and scan code
 * that a PC's BIOS would report. A lookup first gives the key's make code, its characters and its
 * kind; the kind then picks the rule by which Shift, Ctrl, Alt and the locks change the result.
 * Nothing is kept between calls, so the caller passes the state of the modifiers with each key.
 * The typing test and the plain scan code use the same lookup and so agree with the keystrokes.
 */
#include "host/sdl_keys.h"

#include <SDL_scancode.h>

#include <cstdint>

namespace host {

namespace {

using pc::KeyStroke;

enum class Kind { kNone, kLetter, kSymbol, kKeypad, kGrey, kFunction, kOther };

struct KeyInfo {
  Kind kind = Kind::kNone;
  std::uint8_t scan = 0;  // make code of the key on a PC keyboard
  char base = 0;          // character without shift
  char shifted = 0;       // character with shift
};

// The ranges rely on the order of SDL's numbers: A to Z, 1 to 9 and then 0, F1 to F10, keypad 1 to
// 9 and then 0. A key in neither the ranges nor the switch gets an empty entry: kind kNone and
// scan 0.
KeyInfo info(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    // Make codes of the letters A..Z on a PC keyboard.
    static constexpr std::uint8_t kLetters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    char c = static_cast<char>('a' + (sc - SDL_SCANCODE_A));
    return {Kind::kLetter, kLetters[sc - SDL_SCANCODE_A], c, static_cast<char>(c - 'a' + 'A')};
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    static constexpr char kShifted[10] = {'!', '@', '#', '$', '%', '^', '&', '*', '(', ')'};
    int i = sc - SDL_SCANCODE_1;
    // The 0 key comes last, so i = 9 needs its own character: key 5 has i = 4 and gives scan 0x06
    // with '5' and '%', key 0 gives 0x0B with '0' and ')'.
    return {Kind::kSymbol, static_cast<std::uint8_t>(0x02 + i),
            i == 9 ? '0' : static_cast<char>('1' + i), kShifted[i]};
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return {Kind::kFunction, static_cast<std::uint8_t>(0x3B + (sc - SDL_SCANCODE_F1)), 0, 0};
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) {
    // Keypad 1..9, 0: the digit with Num Lock, End Down PgDn Left - Right
    // Home Up PgUp Ins without.
    static constexpr std::uint8_t kScans[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C,
                                                0x4D, 0x47, 0x48, 0x49, 0x52};
    int i = sc - SDL_SCANCODE_KP_1;
    // shifted stays 0, since Shift on the keypad chooses between digit and cursor function, not
    // between two characters.
    return {Kind::kKeypad, kScans[i], i == 9 ? '0' : static_cast<char>('1' + i), 0};
  }
  switch (sc) {
    case SDL_SCANCODE_MINUS:
      return {Kind::kSymbol, 0x0C, '-', '_'};
    case SDL_SCANCODE_EQUALS:
      return {Kind::kSymbol, 0x0D, '=', '+'};
    case SDL_SCANCODE_LEFTBRACKET:
      return {Kind::kSymbol, 0x1A, '[', '{'};
    case SDL_SCANCODE_RIGHTBRACKET:
      return {Kind::kSymbol, 0x1B, ']', '}'};
    case SDL_SCANCODE_BACKSLASH:
      return {Kind::kSymbol, 0x2B, '\\', '|'};
    case SDL_SCANCODE_NONUSHASH:
      return {Kind::kSymbol, 0x2B, '\\', '|'};
    case SDL_SCANCODE_NONUSBACKSLASH:
      return {Kind::kSymbol, 0x56, '\\', '|'};
    case SDL_SCANCODE_SEMICOLON:
      return {Kind::kSymbol, 0x27, ';', ':'};
    case SDL_SCANCODE_APOSTROPHE:
      return {Kind::kSymbol, 0x28, '\'', '"'};
    case SDL_SCANCODE_GRAVE:
      return {Kind::kSymbol, 0x29, '`', '~'};
    case SDL_SCANCODE_COMMA:
      return {Kind::kSymbol, 0x33, ',', '<'};
    case SDL_SCANCODE_PERIOD:
      return {Kind::kSymbol, 0x34, '.', '>'};
    case SDL_SCANCODE_SLASH:
      return {Kind::kSymbol, 0x35, '/', '?'};
    case SDL_SCANCODE_SPACE:
      return {Kind::kOther, 0x39, ' ', ' '};
    case SDL_SCANCODE_RETURN:
      return {Kind::kOther, 0x1C, 0, 0};
    case SDL_SCANCODE_KP_ENTER:
      return {Kind::kOther, 0x1C, 0, 0};
    case SDL_SCANCODE_ESCAPE:
      return {Kind::kOther, 0x01, 0, 0};
    case SDL_SCANCODE_BACKSPACE:
      return {Kind::kOther, 0x0E, 0, 0};
    case SDL_SCANCODE_TAB:
      return {Kind::kOther, 0x0F, 0, 0};
    case SDL_SCANCODE_KP_PERIOD:
      return {Kind::kKeypad, 0x53, '.', 0};
    case SDL_SCANCODE_KP_DIVIDE:
      return {Kind::kOther, 0x35, '/', '/'};
    case SDL_SCANCODE_KP_MULTIPLY:
      return {Kind::kOther, 0x37, '*', '*'};
    case SDL_SCANCODE_KP_MINUS:
      return {Kind::kOther, 0x4A, '-', '-'};
    case SDL_SCANCODE_KP_PLUS:
      return {Kind::kOther, 0x4E, '+', '+'};
    case SDL_SCANCODE_HOME:
      // The grey keys share their scan codes with the keypad, such as 0x47 for Home and keypad 7;
      // only the kind keeps Num Lock from changing them.
      return {Kind::kGrey, 0x47, 0, 0};
    case SDL_SCANCODE_UP:
      return {Kind::kGrey, 0x48, 0, 0};
    case SDL_SCANCODE_PAGEUP:
      return {Kind::kGrey, 0x49, 0, 0};
    case SDL_SCANCODE_LEFT:
      return {Kind::kGrey, 0x4B, 0, 0};
    case SDL_SCANCODE_RIGHT:
      return {Kind::kGrey, 0x4D, 0, 0};
    case SDL_SCANCODE_END:
      return {Kind::kGrey, 0x4F, 0, 0};
    case SDL_SCANCODE_DOWN:
      return {Kind::kGrey, 0x50, 0, 0};
    case SDL_SCANCODE_PAGEDOWN:
      return {Kind::kGrey, 0x51, 0, 0};
    case SDL_SCANCODE_INSERT:
      return {Kind::kGrey, 0x52, 0, 0};
    case SDL_SCANCODE_DELETE:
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
  if (ctrl) {
    switch (scan) {
      case 0x47:
        return key(0, 0x77);
      case 0x49:
        return key(0, 0x84);
      case 0x4B:
        return key(0, 0x73);
      case 0x4D:
        return key(0, 0x74);
      case 0x4F:
        return key(0, 0x75);
      case 0x51:
        return key(0, 0x76);
      default:
        break;
    }
  }
  return key(0, scan);
}

std::optional<KeyStroke> symbol_key(const KeyInfo& k, const KeyMods& m) {
  if (m.alt) {
    // Alt with the top row 1..0, - and = gives (0, 0x78..0x83).
    if (k.scan >= 0x02 && k.scan <= 0x0D) return key(0, static_cast<std::uint8_t>(k.scan + 0x76));
    // Symbols past 0x0D, such as [ at 0x1A, report nothing with Alt.
    return std::nullopt;
  }
  if (m.ctrl) {
    // The choice goes by the unshifted character, so Ctrl-6 gives 0x1E with or without Shift. The
    // keys that carry a backslash all give 0x1C, with their own scan code 0x2B or 0x56.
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

std::optional<KeyStroke> other_key(int sc, const KeyInfo& k, const KeyMods& m) {
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (m.alt) return std::nullopt;
      return key(m.ctrl ? 0x0A : 0x0D, k.scan);
    case SDL_SCANCODE_ESCAPE:
      return key(0x1B, k.scan);
    case SDL_SCANCODE_BACKSPACE:
      if (m.alt) return key(0, k.scan);
      return key(m.ctrl ? 0x7F : 0x08, k.scan);
    case SDL_SCANCODE_TAB:
      if (m.ctrl || m.alt) return std::nullopt;
      // Shift-Tab has no character: it comes out as (0, 0x0F), and the 0 is what tells it from
      // Tab.
      return key(m.shift ? 0 : 0x09, k.scan);
    case SDL_SCANCODE_SPACE:
      return key(' ', k.scan);
    default:
      // The keypad's / * - +.
      if (m.ctrl || m.alt) return std::nullopt;
      return key(k.base, k.scan);
  }
}

}  // namespace

std::optional<pc::KeyStroke> us_keystroke(int sdl_scancode, const KeyMods& m) {
  KeyInfo k = info(sdl_scancode);
  switch (k.kind) {
    case Kind::kNone:
      return std::nullopt;
    case Kind::kLetter:
      if (m.alt) return key(0, k.scan);
      // Ctrl with a letter gives its place in the alphabet: Ctrl-A is 1, Ctrl-Z is 'z' - 'a' + 1 =
      // 26.
      if (m.ctrl) return key(k.base - 'a' + 1, k.scan);
      // Shift and Caps Lock cancel each other: with both on the letter is small again.
      return key((m.shift != m.caps_lock) ? k.shifted : k.base, k.scan);
    case Kind::kSymbol:
      return symbol_key(k, m);
    case Kind::kFunction: {
      // Each modifier moves the whole row of codes: F1 is 0x3B plain, 0x54 with Shift, 0x5E with
      // Ctrl and 0x68 with Alt. Alt wins over Ctrl, and Ctrl over Shift.
      int offset = m.alt ? 0x2D : m.ctrl ? 0x23 : m.shift ? 0x19 : 0;
      return key(0, static_cast<std::uint8_t>(k.scan + offset));
    }
    case Kind::kGrey:
      return cursor_key(k.scan, m.ctrl);
    case Kind::kKeypad: {
      // Shift turns Num Lock around while it is held, as on a PC.
      bool digits = (m.num_lock != m.shift) && !m.ctrl && !m.alt;
      if (digits) return key(k.base, k.scan);
      if (k.scan == 0x4C) return std::nullopt;  // the middle key has no cursor function
      return cursor_key(k.scan, m.ctrl);
    }
    case Kind::kOther:
      return other_key(sdl_scancode, k, m);
  }
  return std::nullopt;
}

bool is_typing_key(int sdl_scancode, const KeyMods& mods) {
  // This test is needed because Ctrl-Space and Alt-Space still give ' '. Below, extended keys drop
  // out by their character 0, Enter and Tab because they lie under 0x20.
  if (mods.ctrl || mods.alt) return false;
  auto k = us_keystroke(sdl_scancode, mods);
  return k && k->ch >= 0x20 && k->ch < 0x7F;
}

std::uint8_t pc_scan_code(int sdl_scancode) {
  // Modifiers play no part: F11 or Shift alone gives 0, and keypad 7 gives 0x47 whatever Num Lock
  // says.
  return info(sdl_scancode).scan;
}

}  // namespace host
