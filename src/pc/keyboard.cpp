// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS type-ahead buffer: a ring of keystrokes in the Machine record.
// The host fills it when the program asks for a key and finds none.
#include "pc/keyboard.h"

#include <algorithm>
#include <tuple>

#include "pc/machine.h"

namespace pc {

namespace {

// The BIOS ring has 16 slots and keeps one free, so it holds 15 keys.
constexpr std::size_t kCapacity = 15;
static_assert(kCapacity < std::tuple_size_v<decltype(Machine::keys)>);
// The wheel notches one queued turn can hold.
constexpr int kMaxWheel = 1000;

void queue_push(const InputEvent& e) {
  Machine& m = machine();
  std::size_t tail = (m.key_head + m.key_count) % m.keys.size();
  m.keys[tail] = e;
  ++m.key_count;
}

InputEvent queue_take() {
  Machine& m = machine();
  InputEvent e = m.keys[m.key_head];
  m.key_head = (m.key_head + 1) % m.keys.size();
  --m.key_count;
  return e;
}

// The BIOS services read keys only: a click or wheel turn ahead of them came
// in a wait that takes none, and is dropped.
void drop_pointer_events() {
  Machine& m = machine();
  while (m.key_count > 0 && m.keys[m.key_head].kind != InputKind::key) queue_take();
}

}  // namespace

void keyboard_push(std::uint8_t ch, std::uint8_t scan) {
  Machine& m = machine();
  if (m.key_count >= kCapacity) {
    ++m.beeps;
    if (m.host != nullptr) m.host->beep();
    return;
  }
  queue_push(InputEvent{InputKind::key, KeyStroke{ch, scan}});
}

void pointer_push(const InputEvent& e) {
  Machine& m = machine();
  if (e.kind == InputKind::key) return;
  // Turns of the wheel that follow each other are one turn, so that a fast
  // wheel does not fill the buffer.
  if (e.kind == InputKind::wheel && m.key_count > 0) {
    InputEvent& last = m.keys[(m.key_head + m.key_count - 1) % m.keys.size()];
    if (last.kind == InputKind::wheel) {
      last.wheel =
          static_cast<std::int16_t>(std::clamp(last.wheel + e.wheel, -kMaxWheel, kMaxWheel));
      return;
    }
  }
  // A full buffer drops it without the bell, which is the keyboard's.
  if (m.key_count >= kCapacity) return;
  queue_push(e);
}

bool bios_key_available() {
  Machine& m = machine();
  drop_pointer_events();
  if (m.key_count == 0 && m.host != nullptr) {
    m.host->poll_keys(KeyPoll::kTest);
    drop_pointer_events();
  }
  m.next_deadline.reset();
  return m.key_count > 0;
}

KeyStroke bios_read_key() {
  Machine& m = machine();
  m.next_deadline.reset();
  for (;;) {
    drop_pointer_events();
    if (m.key_count > 0) break;
    // Without a host nothing can ever arrive: an empty keystroke, not a hang.
    if (m.host == nullptr) return KeyStroke{};
    m.host->poll_keys(KeyPoll::kWait);
  }
  return queue_take().key;
}

bool input_available() {
  Machine& m = machine();
  if (m.key_count == 0 && m.host != nullptr) m.host->poll_keys(KeyPoll::kTest);
  m.next_deadline.reset();
  return m.key_count > 0;
}

InputEvent read_input() {
  Machine& m = machine();
  m.next_deadline.reset();
  while (m.key_count == 0) {
    if (m.host == nullptr) return InputEvent{};
    m.host->poll_keys(KeyPoll::kWait);
  }
  return queue_take();
}

void wake_at(std::uint32_t ms) {
  machine().next_deadline = ms;
}

std::optional<std::uint32_t> key_test_deadline() {
  return machine().next_deadline;
}

std::size_t keyboard_count() {
  return machine().key_count;
}

}  // namespace pc
