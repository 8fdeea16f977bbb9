// SPDX-License-Identifier: GPL-3.0-or-later
#include "pc/activity.h"

#include "pc/machine.h"

namespace pc {

// With no host attached the name is dropped; otherwise it is passed on as UTF-8.
void set_activity(const Text& what) {
  if (machine().host != nullptr) host().set_activity(to_utf8(what));
}

void report_screen(const ScreenReport& report) {
  if (machine().host != nullptr) host().report_screen(report);
}

// Place, choices and flash stay 0 and false, so kBoard needs the full overload to carry them.
void report_screen(Screen screen, const Text& text) {
  ScreenReport report;
  report.screen = screen;
  report.text = text;
  report_screen(report);
}

}  // namespace pc
