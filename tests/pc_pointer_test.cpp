// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer in the emulated PC: clicks and wheel turns queue with the keys
// in the order they came, the BIOS key services pass over them, turns of the
// wheel in a row are one, a full buffer drops a click without the bell, the
// host hears of the targets only when they change.
#include <gtest/gtest.h>

#include "pc/console.h"
#include "pc/keyboard.h"
#include "pc/pointer.h"
#include "support/in_process.h"

namespace {

pc::InputEvent click(int x, int y, pc::InputKind kind = pc::InputKind::click) {
  pc::InputEvent e;
  e.kind = kind;
  e.x = static_cast<std::int16_t>(x);
  e.y = static_cast<std::int16_t>(y);
  return e;
}

pc::InputEvent wheel(int notches) {
  pc::InputEvent e;
  e.kind = pc::InputKind::wheel;
  e.wheel = static_cast<std::int16_t>(notches);
  return e;
}

TEST(PcPointer, KeysAndClicksKeepTheirOrder) {
  vt::InProcess pc;
  pc::keyboard_push('a', 0x1E);
  pc::pointer_push(click(10, 20));
  pc::pointer_push(click(30, 40, pc::InputKind::secondary_click));
  pc::keyboard_push('b', 0x30);
  ASSERT_EQ(pc::keyboard_count(), 4u);
  std::vector<pc::InputEvent> got;
  ASSERT_EQ(pc.run([&] {
    for (int i = 0; i < 4; ++i) got.push_back(pc::read_input());
  }),
            -1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].kind, pc::InputKind::key);
  EXPECT_EQ(got[0].key.ch, 'a');
  EXPECT_EQ(got[1].kind, pc::InputKind::click);
  EXPECT_EQ(got[1].x, 10);
  EXPECT_EQ(got[1].y, 20);
  EXPECT_EQ(got[2].kind, pc::InputKind::secondary_click);
  EXPECT_EQ(got[3].key.ch, 'b');
}

TEST(PcPointer, TheBiosKeyServicesPassOverThePointer) {
  vt::InProcess pc;
  pc::pointer_push(click(1, 1));
  pc::pointer_push(wheel(2));
  pc::keyboard_push(0, 0x48);  // Up
  pc::pointer_push(click(2, 2));
  std::uint8_t first = 1, second = 0;
  ASSERT_EQ(pc.run([&] {
    first = pc::read_key();
    second = pc::read_key();
    // The click after the key is dropped by the next key test, which then
    // asks the host and finds the script used up.
    pc::key_pressed();
  }),
            3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0x48);
  EXPECT_EQ(pc::keyboard_count(), 0u);
}

TEST(PcPointer, AnExtendedKeyBegunByReadKeyEndsBeforeTheQueue) {
  vt::InProcess pc;
  pc::keyboard_push(0, 0x50);  // Down
  pc::pointer_push(click(5, 5));
  pc::InputEvent rest, next;
  ASSERT_EQ(pc.run([&] {
    EXPECT_EQ(pc::read_key(), 0);
    ASSERT_TRUE(pc::event_pending());
    EXPECT_EQ(pc::peek_event()->kind, pc::InputKind::key);
    rest = pc::read_event();
    next = pc::read_event();
  }),
            -1);
  EXPECT_EQ(rest.kind, pc::InputKind::key);
  EXPECT_EQ(rest.key.scan, 0x50);
  EXPECT_EQ(next.kind, pc::InputKind::click);
}

TEST(PcPointer, WheelTurnsInARowAreOneAndAFullBufferDropsClicksQuietly) {
  vt::InProcess pc;
  pc::pointer_push(wheel(1));
  pc::pointer_push(wheel(2));
  pc::pointer_push(wheel(-1));
  EXPECT_EQ(pc::keyboard_count(), 1u);
  EXPECT_EQ(pc::machine().keys[pc::machine().key_head].wheel, 2);
  pc::keyboard_push('x', 0x2D);
  pc::pointer_push(wheel(-3));
  EXPECT_EQ(pc::keyboard_count(), 3u);
  // Filled to the BIOS's fifteen: a click is dropped without a bell, a key
  // with one.
  while (pc::keyboard_count() < 15) pc::keyboard_push('y', 0x15);
  pc::pointer_push(click(1, 1));
  EXPECT_EQ(pc::keyboard_count(), 15u);
  EXPECT_EQ(pc.beeps(), 0u);
  pc::keyboard_push('z', 0x2C);
  EXPECT_EQ(pc.beeps(), 1u);
  // A key event pushed as pointer input is no pointer input.
  pc::machine().key_count = 0;
  pc::pointer_push(pc::InputEvent{});
  EXPECT_EQ(pc::keyboard_count(), 0u);
}

TEST(PcPointer, TargetsAndPosition) {
  vt::InProcess pc;
  EXPECT_FALSE(pc::pointer_position().has_value());
  pc::pointer_moved(pc::ScreenPoint{12, 34});
  EXPECT_EQ(pc::pointer_position(), (pc::ScreenPoint{12, 34}));
  pc::pointer_moved(std::nullopt);
  EXPECT_FALSE(pc::pointer_position().has_value());

  const std::vector<pc::PointerTarget> targets = {{0, 0, 10, 10, 1}, {5, 5, 20, 20, 2}};
  const std::uint32_t reports = pc.host().target_reports();
  pc::set_pointer_targets(targets);
  pc::set_pointer_targets(targets);
  EXPECT_EQ(pc.host().target_reports(), reports + 1) << "told once, not again unchanged";
  EXPECT_EQ(pc.host().pointer_targets(), targets);
  // Left and top inside, right and bottom outside; the first that holds wins.
  EXPECT_EQ(pc::pointer_target_at(0, 0), 1);
  EXPECT_EQ(pc::pointer_target_at(7, 7), 1);
  EXPECT_EQ(pc::pointer_target_at(10, 7), 2);
  EXPECT_EQ(pc::pointer_target_at(19, 19), 2);
  EXPECT_FALSE(pc::pointer_target_at(20, 19).has_value());
  EXPECT_FALSE(pc::pointer_target_at(-1, 0).has_value());
  pc::set_pointer_targets({});
  EXPECT_TRUE(pc.host().pointer_targets().empty());
  EXPECT_FALSE(pc::pointer_target_at(0, 0).has_value());
}

}  // namespace
