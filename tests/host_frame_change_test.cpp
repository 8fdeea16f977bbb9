// SPDX-License-Identifier: GPL-3.0-or-later
// The changed-picture test the hosts share: a host that renders and presents
// only when it says the picture changed shows, after every kind of change,
// exactly what a full render shows; and a check with nothing changed
// presents nothing. In-process.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/display/frame_change.h"
#include "host/display/render.h"
#include "pc/cga.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace {

// A host's presenting side: the picture on its screen and how often it drew.
struct Presenter {
  // Holds what the last drawn picture was made from. check() never writes it directly:
  // picture_changed() has to bring it up to date, or the second check after a change would draw
  // again.
  host::ShownPicture shown;
  host::Frame on_screen;
  int presents = 0;

  // Asks before drawing. On false, on_screen keeps the old pixels, so a change that
  // picture_changed() misses stays visible to the test as a stale screen.
  bool check(const host::PhaseState& phase) {
    if (!host::picture_changed(shown, pc::display(), phase)) return false;
    host::render_frame(pc::display(), on_screen, phase);
    ++presents;
    return true;
  }
};

// The reference picture: it renders into a new Frame and leaves every Presenter alone, so taking
// one cannot hide a change from the next check().
host::Frame full_render(const host::PhaseState& phase) {
  host::Frame f;
  host::render_frame(pc::display(), f, phase);
  return f;
}

// The sizes are compared as well as the bytes, since two frames of different shape can hold the
// same number of bytes.
bool same_frame(const host::Frame& a, const host::Frame& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

struct Step {
  std::string name;
  // Gets the phase by reference, because the phase belongs to run(); changes to the machine go
  // through the global one.
  std::function<void(host::PhaseState&)> change;
  bool shows = true;  // whether the picture shown changes
};

class FrameChange : public ::testing::Test {
 protected:
  // The machine is shared by the whole process, so it is reset on both sides of a test: the mode
  // and memory one test leaves must not reach the next.
  void SetUp() override { pc::reset_machine(nullptr); }
  void TearDown() override { pc::reset_machine(nullptr); }

  // Runs the steps in order on one presenter: after each, the screen holds a
  // full render, and it was drawn exactly when the picture changed.
  void run(const std::vector<Step>& steps) {
    Presenter p;
    host::PhaseState phase;
    // A new ShownPicture matches no picture, so even an untouched machine is drawn once.
    ASSERT_TRUE(p.check(phase)) << "the first check draws";
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      // Must be rendered before the change: the display is read live, and the old picture cannot
      // be had afterwards.
      const host::Frame before = full_render(phase);
      s.change(phase);
      const host::Frame after = full_render(phase);
      // Checks the table itself. A step marked as showing that alters no pixel would prove
      // nothing. The assertion leaves run(), since later steps build on this one.
      ASSERT_EQ(!same_frame(before, after), s.shows) << "the step's own expectation";
      const bool drawn = p.check(phase);
      EXPECT_EQ(drawn, s.shows);
      EXPECT_TRUE(same_frame(p.on_screen, after)) << "the screen shows a full render";
      EXPECT_FALSE(p.check(phase)) << "nothing changed since: nothing drawn";
    }
  }
};

TEST_F(FrameChange, GraphicsScreenChanges) {
  pc::bios_set_mode(4);
  pc::Machine& m = pc::machine();
  // The steps add up. Port value 0x02 lacks the video enable bit (0x08), so the next pixel and
  // palette change are hidden until 0x0A sets it again. Each bank holds 100 lines of 80 bytes:
  // offset 0x2000 + 7999 is the last byte shown, and 8000 falls in the gap before the odd bank at
  // 8192.
  run({
      {"a pixel", [](host::PhaseState&) { pc::put_pixel(100, 51, 3); }},
      {"the last byte of the odd bank", [&](host::PhaseState&) { m.video[0x2000 + 7999] = 0x55; }},
      {"the palette switch of a bingo", [&](host::PhaseState&) { m.colour_select ^= 0x20; }},
      {"the background colour", [&](host::PhaseState&) { m.colour_select ^= 0x01; }},
      {"the colour burst (the third palette)",
       [](host::PhaseState&) { pc::port_out(pc::kModeControlPort, 0x0E); }},
      {"the display off", [](host::PhaseState&) { pc::port_out(pc::kModeControlPort, 0x02); }},
      {"memory written while it is off", [](host::PhaseState&) { pc::put_pixel(5, 5, 2); }, false},
      {"the palette changed while it is off", [&](host::PhaseState&) { m.colour_select ^= 0x10; },
       false},
      {"the display on again", [](host::PhaseState&) { pc::port_out(pc::kModeControlPort, 0x0A); }},
      {"a byte outside the picture", [&](host::PhaseState&) { m.video[8000] = 0xFF; }, false},
      {"the cursor moved", [&](host::PhaseState&) { m.cursor_column = 7; }, false},
      {"the phases", [](host::PhaseState& ph) { ph.cursor_on = ph.blink_on = false; }, false},
      {"mode 6", [](host::PhaseState&) { pc::bios_set_mode(6); }},
      {"mode 6 foreground",
       [&](host::PhaseState&) {
         // Lights the leftmost pixel, so that the new foreground colour has somewhere to show.
         m.video[0] = 0x80;
         m.colour_select = 0x0C;
       }},
  });
}

TEST_F(FrameChange, TextScreenChanges) {
  pc::bios_set_mode(1);
  pc::Machine& m = pc::machine();
  // Order matters here too: the cursor is moved while its phase is on, and its shape changes only
  // after the phase is on again, or neither would show.
  run({
      {"a character", [&](host::PhaseState&) { m.video[2 * 41] = 'A'; }},
      {"an attribute", [&](host::PhaseState&) { m.video[2 * 41 + 1] = 0x1E; }},
      {"a blinking character",
       [&](host::PhaseState&) {
         m.video[2 * 42] = 'B';
         // 0x9E is 0x1E with bit 7 set: the same colours, but blinking. That is what lets the next
         // steps hide the character by phase, then turn bit 7 into a bright background when port
         // bit 0x20 is cleared.
         m.video[2 * 42 + 1] = 0x9E;
       }},
      {"the blink phase", [](host::PhaseState& ph) { ph.blink_on = false; }},
      {"the blink bit off: a bright background",
       [](host::PhaseState&) { pc::port_out(pc::kModeControlPort, 0x08); }},
      {"the blink bit on", [](host::PhaseState&) { pc::port_out(pc::kModeControlPort, 0x28); }},
      {"the cursor's place", [&](host::PhaseState&) { m.cursor_column = 9, m.cursor_row = 4; }},
      {"the cursor phase", [](host::PhaseState& ph) { ph.cursor_on = false; }},
      {"the cursor back", [](host::PhaseState& ph) { ph.cursor_on = true; }},
      {"the cursor's shape", [](host::PhaseState&) { pc::bios_set_cursor_shape(0, 7); }},
      {"the cursor hidden", [](host::PhaseState&) { pc::bios_set_cursor_shape(0x20, 7); }},
      {"the colour select in text", [&](host::PhaseState&) { m.colour_select = 0x05; }, false},
      {"a byte past the screen's cells", [&](host::PhaseState&) { m.video[4000] = 'Z'; }, false},
      {"the mode: 80 columns", [](host::PhaseState&) { pc::bios_set_mode(3); }},
      {"the mode: graphics", [](host::PhaseState&) { pc::bios_set_mode(4); }},
  });
}

TEST_F(FrameChange, AForgottenPictureIsDrawnAgain) {
  pc::bios_set_mode(4);
  Presenter p;
  // Each {} is a fresh default phase, so the three checks differ only in what the presenter
  // remembers.
  EXPECT_TRUE(p.check({}));
  EXPECT_FALSE(p.check({}));
  host::forget_picture(p.shown);
  EXPECT_TRUE(p.check({}));
  EXPECT_EQ(p.presents, 2);
}

}  // namespace
