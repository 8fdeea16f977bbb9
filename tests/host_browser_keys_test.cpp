// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's keyboard, tested natively: KeyboardEvent.code names read
// through the window's US key table, and the desktop's own layout taking the
// characters the browser reports.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/display/browser_keys.h"

namespace {

using host::KeyMods;

struct Case {
  const char* code;
  const char* key;  // KeyboardEvent.key
  KeyMods mods;
  bool system;
  std::optional<pc::KeyStroke> want;
};

KeyMods shift() {
  KeyMods m;
  m.shift = true;
  return m;
}
KeyMods ctrl() {
  KeyMods m;
  m.ctrl = true;
  return m;
}
KeyMods alt() {
  KeyMods m;
  m.alt = true;
  return m;
}
KeyMods num_lock() {
  KeyMods m;
  m.num_lock = true;
  return m;
}

std::string show(const std::optional<pc::KeyStroke>& k) {
  if (!k) return "none";
  return std::to_string(k->ch) + "/" + std::to_string(k->scan);
}

TEST(BrowserKeys, CodesAreTheUsbPositionsOfTheWindowsTable) {
  EXPECT_EQ(host::usb_key_of_code("KeyA"), 4);
  EXPECT_EQ(host::usb_key_of_code("KeyZ"), 29);
  EXPECT_EQ(host::usb_key_of_code("Digit1"), 30);
  EXPECT_EQ(host::usb_key_of_code("Digit0"), 39);
  EXPECT_EQ(host::usb_key_of_code("Enter"), 40);
  EXPECT_EQ(host::usb_key_of_code("F1"), 58);
  EXPECT_EQ(host::usb_key_of_code("ArrowUp"), 82);
  EXPECT_EQ(host::usb_key_of_code("NumpadEnter"), 88);
  EXPECT_EQ(host::usb_key_of_code("Numpad0"), 98);
  EXPECT_EQ(host::usb_key_of_code("IntlBackslash"), 100);
  // Names are exact: the browser spells them one way.
  for (const char* unknown : {"", "keya", "KEYA", "ShiftLeft", "MetaLeft", "Key", "F13"})
    EXPECT_EQ(host::usb_key_of_code(unknown), 0) << unknown;
}

TEST(BrowserKeys, KeyPressesReadAsThePcBiosReportsThem) {
  const Case cases[] = {
      // The US layout: the physical key decides, whatever the layout types.
      {"KeyA", "a", {}, false, pc::KeyStroke{'a', 0x1E}},
      {"KeyA", "A", shift(), false, pc::KeyStroke{'A', 0x1E}},
      {"KeyT", "א", {}, false, pc::KeyStroke{'t', 0x14}},
      {"KeyT", "t", ctrl(), false, pc::KeyStroke{20, 0x14}},
      {"KeyL", "l", alt(), false, pc::KeyStroke{0, 0x26}},
      {"Digit2", "@", shift(), false, pc::KeyStroke{'@', 0x03}},
      {"Enter", "Enter", {}, false, pc::KeyStroke{13, 0x1C}},
      {"NumpadEnter", "Enter", {}, false, pc::KeyStroke{13, 0x1C}},
      {"Escape", "Escape", {}, false, pc::KeyStroke{27, 0x01}},
      {"Backspace", "Backspace", {}, false, pc::KeyStroke{8, 0x0E}},
      {"Tab", "Tab", {}, false, pc::KeyStroke{9, 0x0F}},
      {"F1", "F1", {}, false, pc::KeyStroke{0, 0x3B}},
      {"F10", "F10", {}, false, pc::KeyStroke{0, 0x44}},
      {"ArrowUp", "ArrowUp", {}, false, pc::KeyStroke{0, 0x48}},
      {"ArrowLeft", "ArrowLeft", {}, false, pc::KeyStroke{0, 0x4B}},
      {"Home", "Home", ctrl(), false, pc::KeyStroke{0, 0x77}},
      {"Numpad8", "8", num_lock(), false, pc::KeyStroke{'8', 0x48}},
      {"Numpad8", "ArrowUp", {}, false, pc::KeyStroke{0, 0x48}},
      {"Numpad5", "Clear", {}, false, std::nullopt},
      {"F11", "F11", {}, false, std::nullopt},
      {"ShiftLeft", "Shift", shift(), false, std::nullopt},
      {"Lang1", "HangulMode", {}, false, std::nullopt},
      // The desktop's layout: typing keys give the layout's character on the
      // physical key's scan code; the other keys are read as before.
      {"KeyT", "א", {}, true, pc::KeyStroke{128, 0x14}},
      {"KeyA", "ש", {}, true, pc::KeyStroke{153, 0x1E}},
      {"KeyA", "a", {}, true, pc::KeyStroke{'a', 0x1E}},
      {"Comma", "ת", {}, true, pc::KeyStroke{154, 0x33}},
      {"Enter", "Enter", {}, true, pc::KeyStroke{13, 0x1C}},
      {"ArrowDown", "ArrowDown", {}, true, pc::KeyStroke{0, 0x50}},
      {"F1", "F1", {}, true, pc::KeyStroke{0, 0x3B}},
      {"KeyT", "t", ctrl(), true, pc::KeyStroke{20, 0x14}},
      {"KeyR", "r", alt(), true, pc::KeyStroke{0, 0x13}},
      // A key the US keyboard lacks types its character; its scan code is the
      // one of the US key for that character.
      {"IntlRo", "/", {}, true, pc::KeyStroke{'/', 0x35}},
      // No character of the code page, a dead key, a key name: nothing.
      {"KeyE", "€", {}, true, std::nullopt},
      {"BracketLeft", "Dead", {}, true, std::nullopt},
      {"KeyQ", "", {}, true, std::nullopt},
      {"KeyQ", "ab", {}, true, std::nullopt},
      {"KeyQ", "\xFF", {}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = host::browser_keystroke(c.code, c.key, c.mods, c.system);
    EXPECT_EQ(show(got), show(c.want))
        << c.code << " key=" << c.key << (c.system ? " (system layout)" : " (US)");
  }
}

}  // namespace
