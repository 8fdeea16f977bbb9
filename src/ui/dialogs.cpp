// SPDX-License-Identifier: GPL-3.0-or-later
// Menus and message boxes shared by the text screens.
#include "ui/dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pc/cga.h"
#include "pc/console.h"
#include "ui/keys.h"
#include "ui/pointer_input.h"
#include "ui/text_screen.h"
#include "ui/texts.h"

namespace ui {

namespace {

constexpr int kMaxLine = 80;
constexpr int kDialogColour = pc::kRed;
constexpr std::uint8_t kDialogAttr = 0x4E;
constexpr std::uint8_t kPromptAttr = 0x70;
constexpr std::uint8_t kSelectedButtonAttr = 0x71;
constexpr int kButtonWidth = 6;

// Press any key (screen order).
constexpr pc::Text kPressAnyKey = pc::cp862(" שקמ לכ שקה ");

// A saved area sized for the rectangle; an area that cannot exist gets an
// empty block, which saves and restores nothing.
std::vector<std::uint8_t> save_rectangle(int x1, int y1, int x2, int y2) {
  const int bytes = area_bytes(x1, y1, x2, y2);
  std::vector<std::uint8_t> block(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  save_area(x1, y1, x2, y2, block);
  return block;
}

// Positions, sizes and counts are signed 16-bit values; anything beyond is
// taken as the nearest of them, so that no arithmetic on them can overflow.
int to_16_bit(int v) {
  return std::clamp(v, -32768, 32767);
}

}  // namespace

void message_box(const pc::Text& text) {
  // A message due while a graphics mode is up goes to the text screen that the
  // menus use; written into graphics memory it would show as noise.
  ensure_text_screen();
  const pc::Text line = pc::cut(text, kMaxLine);
  const int w = pc::console_mode() == pc::kVideoModeText40 ? 40 : 80;
  std::vector<std::uint8_t> block = save_rectangle(1, 23, w, 25);
  fill_area(1, 23, w, 25, kDialogColour);
  draw_frame(1, 23, w, 25, kDialogAttr, FrameLine::kDouble);
  put_text(line, (w - line.length()) / 2 + 1, 24, kDialogAttr);
  put_text(kPressAnyKey, 3, 25, kPromptAttr);
  hide_cursor();
  wait_for_key_or_click();
  restore_area(block, 1, 23);
}

void choose_item(int column, int top_row, int width, int count, std::uint8_t normal_attr,
                 std::uint8_t bar_attr, std::int16_t& choice, int step) {
  column = to_16_bit(column);
  top_row = to_16_bit(top_row);
  width = to_16_bit(width);
  count = to_16_bit(count);
  step = to_16_bit(step);
  paint_attr(column, top_row, width, bar_attr);
  int offset = 0;
  hide_cursor();
  const int last = count * step - step;
  bool escaped = false;
  bool done = false;
  // One key: moves the bar, or ends the choice.
  auto press = [&](std::int16_t key) {
    switch (key) {
      case kKeyUp:
      case '8':
        offset = offset > 0 ? offset - step : last;
        break;
      case kKeyDown:
      case '2':
        offset = offset < last ? offset + step : 0;
        break;
      case kKeyHome:
      case '7':
        offset = 0;
        break;
      case kKeyEnd:
      case '1':
        offset = last;
        break;
      case kKeyEnter:
        choice = static_cast<std::int16_t>(step != 0 ? (offset + step) / step : 1);
        done = true;
        break;
      case kKeyEsc:
        choice = 0;
        escaped = true;
        done = true;
        break;
      default:
        break;
    }
  };
  // A click on an item chooses it; the wheel moves the bar as Up and Down.
  ClickTargets targets;
  for (int k = 0; k < count; ++k) targets.add_cells(column, top_row + k * step, width, k + 1);
  targets.add_escape_hint();
  targets.secondary = true;
  targets.wheel = true;
  while (!done) {
    const Input in = read_input(targets);
    paint_attr(column, top_row + offset, width, normal_attr);
    switch (in.kind) {
      case Input::Kind::key:
        press(in.key);
        break;
      case Input::Kind::click:
        if (in.target == kEscapeHintTarget) {
          press(kKeyEsc);
        } else {
          offset = (in.target - 1) * step;
          press(kKeyEnter);
        }
        break;
      case Input::Kind::secondary_click:
        press(kKeyEsc);
        break;
      case Input::Kind::wheel:
        for (int i = 0; i < std::abs(in.wheel); ++i) press(in.wheel > 0 ? kKeyUp : kKeyDown);
        break;
    }
    paint_attr(column, top_row + offset, width, bar_attr);
  }
  if (escaped) paint_attr(column, top_row + offset, width, normal_attr);
}

int ask_yes_no(const pc::Text& line1, const pc::Text& line2, int x1, int y1, int x2,
               int default_button) {
  x1 = to_16_bit(x1);
  y1 = to_16_bit(y1);
  x2 = to_16_bit(x2);
  const int y2 = y1 + 5;
  std::vector<std::uint8_t> block = save_rectangle(x1, y1, x2, y2);
  fill_area(x1, y1, x2, y2, kDialogColour);
  draw_frame(x1, y1, x2, y2, kDialogAttr, FrameLine::kDouble);
  const pc::Text l1 = pc::cut(line1, kMaxLine);
  const pc::Text l2 = pc::cut(line2, kMaxLine);
  put_text(l1, x1 + (x2 - x1 - l1.length()) / 2, y1 + 1, kDialogAttr);
  put_text(l2, x1 + (x2 - x1 - l2.length()) / 2, y1 + 2, kDialogAttr);

  const int left = x1 + (x2 - x1) / 2 - 7;
  const int right = left + (x2 - left) / 2 + 1;
  put_text(kNo, left + 2, y1 + 3, kDialogAttr);
  put_text(kYes, right + 2, y1 + 3, kDialogAttr);

  hide_cursor();
  int sel = default_button == kAnswerNo ? left : right;
  paint_attr(sel, y1 + 3, kButtonWidth, kSelectedButtonAttr);
  int answer = 0;
  // A click on a button answers with it.
  ClickTargets targets;
  targets.add_cells(left, y1 + 3, kButtonWidth, kAnswerNo);
  targets.add_cells(right, y1 + 3, kButtonWidth, kAnswerYes);
  targets.add_escape_hint();
  targets.secondary = true;
  while (answer == 0) {
    const Input in = read_input(targets);
    paint_attr(sel, y1 + 3, kButtonWidth, kDialogAttr);
    std::int16_t key = in.key;
    if (in.kind == Input::Kind::click && in.target != kEscapeHintTarget) {
      sel = in.target == kAnswerNo ? left : right;
      key = kKeyEnter;
    } else if (in.kind != Input::Kind::key) {
      key = kKeyEsc;
    }
    switch (key) {
      case '4':
      case '6':
      case kKeyLeft:
      case kKeyRight:
        sel = sel == left ? right : left;
        break;
      case kKeyEnter:
        answer = sel == left ? kAnswerNo : kAnswerYes;
        break;
      // Kept (docs/quirks.md, Screens and keys): the keys of the Hebrew
      // initials answer, not y and n.
      case kKeyEsc:
      case 'k':
      case 'K':
        answer = kAnswerNo;
        break;
      case 'f':
      case 'F':
        answer = kAnswerYes;
        break;
      default:
        break;
    }
    paint_attr(sel, y1 + 3, kButtonWidth, kSelectedButtonAttr);
  }
  restore_area(block, x1, y1);
  return answer;
}

}  // namespace ui
