// SPDX-License-Identifier: GPL-3.0-or-later
// The window hands the key table SDL's scan codes as the USB key positions
// they are: checked when the window host is built, every key of
// host/usb_keys.h against SDL's own number, and inside the ranges the table
// reads (letters, digits, keypad digits, function keys).
#include <SDL.h>

#include "host/display/usb_keys.h"

namespace host {

namespace {

struct SameKey {
  int usb;
  SDL_Scancode sdl;
};
constexpr SameKey kSameKeys[] = {
    {usb::kA, SDL_SCANCODE_A},
    {usb::kA + ('l' - 'a'), SDL_SCANCODE_L},
    {usb::kZ, SDL_SCANCODE_Z},
    {usb::k1, SDL_SCANCODE_1},
    {usb::k1 + 8, SDL_SCANCODE_9},
    {usb::k0, SDL_SCANCODE_0},
    {usb::kReturn, SDL_SCANCODE_RETURN},
    {usb::kEscape, SDL_SCANCODE_ESCAPE},
    {usb::kBackspace, SDL_SCANCODE_BACKSPACE},
    {usb::kTab, SDL_SCANCODE_TAB},
    {usb::kSpace, SDL_SCANCODE_SPACE},
    {usb::kMinus, SDL_SCANCODE_MINUS},
    {usb::kEquals, SDL_SCANCODE_EQUALS},
    {usb::kLeftBracket, SDL_SCANCODE_LEFTBRACKET},
    {usb::kRightBracket, SDL_SCANCODE_RIGHTBRACKET},
    {usb::kBackslash, SDL_SCANCODE_BACKSLASH},
    {usb::kNonUsHash, SDL_SCANCODE_NONUSHASH},
    {usb::kSemicolon, SDL_SCANCODE_SEMICOLON},
    {usb::kApostrophe, SDL_SCANCODE_APOSTROPHE},
    {usb::kGrave, SDL_SCANCODE_GRAVE},
    {usb::kComma, SDL_SCANCODE_COMMA},
    {usb::kPeriod, SDL_SCANCODE_PERIOD},
    {usb::kSlash, SDL_SCANCODE_SLASH},
    {usb::kF1, SDL_SCANCODE_F1},
    {usb::kF1 + 4, SDL_SCANCODE_F5},
    {usb::kF10, SDL_SCANCODE_F10},
    {usb::kF11, SDL_SCANCODE_F11},
    {usb::kF12, SDL_SCANCODE_F12},
    {usb::kInsert, SDL_SCANCODE_INSERT},
    {usb::kHome, SDL_SCANCODE_HOME},
    {usb::kPageUp, SDL_SCANCODE_PAGEUP},
    {usb::kDelete, SDL_SCANCODE_DELETE},
    {usb::kEnd, SDL_SCANCODE_END},
    {usb::kPageDown, SDL_SCANCODE_PAGEDOWN},
    {usb::kRight, SDL_SCANCODE_RIGHT},
    {usb::kLeft, SDL_SCANCODE_LEFT},
    {usb::kDown, SDL_SCANCODE_DOWN},
    {usb::kUp, SDL_SCANCODE_UP},
    {usb::kKpDivide, SDL_SCANCODE_KP_DIVIDE},
    {usb::kKpMultiply, SDL_SCANCODE_KP_MULTIPLY},
    {usb::kKpMinus, SDL_SCANCODE_KP_MINUS},
    {usb::kKpPlus, SDL_SCANCODE_KP_PLUS},
    {usb::kKpEnter, SDL_SCANCODE_KP_ENTER},
    {usb::kKp1, SDL_SCANCODE_KP_1},
    {usb::kKp1 + 6, SDL_SCANCODE_KP_7},
    {usb::kKp0, SDL_SCANCODE_KP_0},
    {usb::kKpPeriod, SDL_SCANCODE_KP_PERIOD},
    {usb::kNonUsBackslash, SDL_SCANCODE_NONUSBACKSLASH},
    {usb::kLeftShift, SDL_SCANCODE_LSHIFT},
};
constexpr bool same_keys() {
  for (const SameKey& k : kSameKeys)
    if (k.usb != static_cast<int>(k.sdl)) return false;
  return true;
}
static_assert(same_keys());

}  // namespace

}  // namespace host
