// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/heading.h"

#include "pc/cga.h"
#include "pc/console.h"
#include "ui/pointer_input.h"
#include "ui/text_screen.h"
#include "ui/texts.h"

namespace ui {

namespace {

constexpr std::uint8_t kFrameAttr = 0x0E;    // yellow on black
constexpr std::uint8_t kTopLineAttr = 0x71;  // blue on light grey
constexpr int kTitleEnd = 38;                // the title ends before this column
constexpr int kHintColumn = 3;

}  // namespace

void show_heading(const pc::Text& esc_hint) {
  pc::text_background(pc::kBlue);
  pc::clear_screen();
  draw_frame(1, 1, 40, 25, kFrameAttr, FrameLine::kSingle);
  put_text(kProgramTitle, kTitleEnd - kProgramTitle.length(), 1, kTopLineAttr);
  put_text(esc_hint, kHintColumn, 1, kTopLineAttr);
  set_escape_hint(kHintColumn, 1, esc_hint.length());
}

}  // namespace ui
