// The BIOS type-ahead buffer: a ring of keystrokes in the Machine record.
// The host fills it when the program asks for a key and finds none.
#include "pc/keyboard.h"

#include <tuple>

#include "pc/machine.h"

namespace pc {

namespace {

// The BIOS ring has 16 slots and keeps one free, so it holds 15 keys.
constexpr std::size_t kCapacity = 15;
static_assert(kCapacity < std::tuple_size_v<decltype(Machine::keys)>);

}  // namespace

void keyboard_push(std::uint8_t ch, std::uint8_t scan) {
  Machine& m = machine();
  if (m.key_count >= kCapacity) {
    ++m.beeps;
    if (m.host != nullptr) m.host->beep();
    return;
  }
  std::size_t tail = (m.key_head + m.key_count) % m.keys.size();
  m.keys[tail] = KeyStroke{ch, scan};
  ++m.key_count;
}

bool bios_key_available() {
  Machine& m = machine();
  if (m.key_count == 0 && m.host != nullptr) m.host->poll_keys(false);
  return m.key_count > 0;
}

KeyStroke bios_read_key() {
  Machine& m = machine();
  // Without a host nothing can ever arrive: an empty keystroke, not a hang.
  while (m.key_count == 0) {
    if (m.host == nullptr) return KeyStroke{};
    m.host->poll_keys(true);
  }
  KeyStroke k = m.keys[m.key_head];
  m.key_head = (m.key_head + 1) % m.keys.size();
  --m.key_count;
  return k;
}

std::size_t keyboard_count() {
  return machine().key_count;
}

}  // namespace pc
