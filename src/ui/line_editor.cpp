// SPDX-License-Identifier: GPL-3.0-or-later
// The bidirectional line editor: one line of Latin or Hebrew text typed and
// edited in a field of a text screen.
#include "ui/line_editor.h"

#include <algorithm>
#include <cstdint>

#include "pc/cga.h"
#include "pc/console.h"
#include "pc/video.h"
#include "ui/keys.h"
#include "ui/pointer_input.h"
#include "ui/text_ops.h"
#include "ui/text_screen.h"

namespace ui {

namespace {

constexpr std::uint8_t kSpace = ' ';
constexpr std::uint8_t kBell = 7;
constexpr int kScreenRows = 25;
constexpr long long kVideoCells = static_cast<long long>(pc::kVideoBytes) / 2;
// Kept (docs/quirks.md, Screens and keys): a text of exactly this many
// spaces is shown, and kept, as the empty text.
constexpr int kBlankRunThatEmpties = 20;

struct Editor {
  int x = 1;
  int y = 1;
  int max_length = 1;
  std::uint8_t attr = 0x0F;
  Direction direction = Direction::left_to_right;
  pc::Text* text = nullptr;

  int pos = 1;
  int cursor_column = 1;
  bool overwrite = true;
  bool alternate = false;
  bool fresh = false;
};

int screen_columns() {
  return pc::text_columns(pc::console_mode());
}

// The linear cell number of (column, row); columns before 1 or after the last
// are cells of the row above or below, as video memory lays them out.
long long cell_index(long long column, long long row) {
  return (row - 1) * screen_columns() + (column - 1);
}

// Moves the console cursor to (column, row), where column may lie outside
// the row: the cell it names in memory order, clipped to the screen.
void place_cursor(int column, int row) {
  const int columns = screen_columns();
  const long long cell =
      std::clamp<long long>(cell_index(column, row), 0, columns * kScreenRows - 1);
  pc::goto_xy(static_cast<int>(cell % columns) + 1, static_cast<int>(cell / columns) + 1);
}

// put_text from a column that may lie before column 1: those cells are the
// last cells of the row above; cells before the first of the screen, or past
// the end of video memory, are not written at all.
void put_text_clipped(const pc::Text& display, int column, int row, std::uint8_t attr) {
  const int columns = screen_columns();
  long long cell = cell_index(column, row);
  if (cell >= kVideoCells) return;
  pc::Text shown = display;
  if (cell < 0) {
    pc::Text tail;
    for (long long i = -cell; i < display.length(); ++i)
      tail.push_back(display[static_cast<int>(i)]);
    shown = tail;
    cell = 0;
  }
  put_text(shown, static_cast<int>(cell % columns) + 1, static_cast<int>(cell / columns) + 1, attr);
}

// The anchor and width are signed 16-bit values; anything beyond is taken
// as the nearest of them, so that no column arithmetic can overflow.
int to_16_bit(int v) {
  return std::clamp(v, -32768, 32767);
}

int writing_step(Direction d) {
  return d == Direction::right_to_left ? -1 : 1;
}

void step_forward(Editor& e) {
  ++e.pos;
  e.cursor_column += writing_step(e.direction);
}

void step_back(Editor& e) {
  --e.pos;
  e.cursor_column -= writing_step(e.direction);
}

void cursor_to_end(Editor& e) {
  e.pos = e.text->length() + 1;
  e.cursor_column = e.x + writing_step(e.direction) * e.text->length();
}

void redraw(Editor& e) {
  pc::Text& text = *e.text;
  if (text.length() == kBlankRunThatEmpties) {
    bool all_blank = true;
    for (int i = 0; i < text.length(); ++i) all_blank = all_blank && text[i] == kSpace;
    if (all_blank) text.clear();
  }

  if (e.direction == Direction::right_to_left) {
    pc::Text display = pad_text(kSpace, e.max_length, PadSide::kLeft, reverse_text(text));
    put_text_clipped(display, e.x - e.max_length + 1, e.y, e.attr);
  } else {
    pc::Text display = pad_text(kSpace, e.max_length, PadSide::kRight, text);
    place_cursor(e.x, e.y);
    pc::text_colour(e.attr);
    pc::write_text(display);
  }
}

void insert_character(Editor& e, std::int16_t key) {
  const bool map_to_hebrew = (e.direction == Direction::right_to_left) != e.alternate;
  const auto c = static_cast<std::uint8_t>((map_to_hebrew ? hebrew_key(key) : key) & 0xFF);

  pc::Text& text = *e.text;
  if (text.length() >= e.max_length) {
    pc::write_char(kBell);
    return;
  }
  if (e.overwrite) {
    text.erase(e.pos - 1);
    text.insert(e.pos - 1, c);
    if (e.pos < e.max_length) step_forward(e);
  } else {
    text.insert(e.pos - 1, c);
    step_forward(e);
  }
  redraw(e);
}

// The field's cells on its row, where a click places the cursor.
constexpr int kFieldTarget = 1;

ClickTargets field_targets(const Editor& e) {
  ClickTargets t;
  const int first = e.direction == Direction::right_to_left ? e.x - e.max_length + 1 : e.x;
  const int left = std::max(first, 1);
  const int right = std::min(first + e.max_length - 1, screen_columns());
  if (e.y >= 1 && e.y <= kScreenRows) t.add_cells(left, e.y, right - left + 1, kFieldTarget);
  t.add_escape_hint();
  return t;
}

// A click on the field: the cursor to the character clicked, or just after
// the text when the click is past its end.
void place_by_click(Editor& e, int column) {
  const int from_anchor = e.direction == Direction::right_to_left ? e.x - column : column - e.x;
  e.fresh = false;
  e.pos = std::clamp(from_anchor + 1, 1, e.text->length() + 1);
  e.cursor_column = e.x + writing_step(e.direction) * (e.pos - 1);
}

void set_overwrite_cursor(bool overwrite) {
  set_cursor_size(overwrite ? 2 : 4);
}

}  // namespace

void edit_line(int x, int y, int max_length, std::uint8_t attr, Direction direction, pc::Text& text,
               bool& escaped) {
  x = to_16_bit(x);
  y = to_16_bit(y);
  max_length = to_16_bit(max_length);
  Editor e;
  e.x = x;
  e.y = y;
  e.max_length = max_length;
  e.attr = attr;
  e.direction = direction;
  e.text = &text;

  escaped = false;
  text = trim_char(text, kSpace);
  const pc::Text saved_text = text;

  e.cursor_column = x;
  if (text.length() == 1) {
    e.fresh = false;
    e.pos = 2;
    e.cursor_column += writing_step(direction);
  } else {
    e.fresh = true;
    e.pos = 1;
  }
  set_cursor_size(2);
  redraw(e);
  place_cursor(e.cursor_column, y);

  bool done = false;
  while (!done) {
    const Input in = read_input(field_targets(e));
    std::int16_t key = in.key;
    if (in.kind == Input::Kind::click) {
      if (in.target != kFieldTarget) {
        key = kKeyEsc;
      } else {
        place_by_click(e, column_at(in.x));
        place_cursor(e.cursor_column, y);
        continue;
      }
    }
    if (key >= 32 && key <= 255) {
      if (e.fresh) {
        text.clear();
        e.cursor_column = x;
        e.pos = 1;
        redraw(e);
        e.fresh = false;
      }
      insert_character(e, key);
    } else {
      switch (key) {
        case kKeyEnter:
          done = true;
          break;
        case kKeyEsc:
          done = true;
          escaped = true;
          text = saved_text;
          redraw(e);
          break;
        case kKeyIns:
          e.overwrite = !e.overwrite;
          set_overwrite_cursor(e.overwrite);
          break;
        case kKeyDel:
          e.fresh = false;
          text.erase(e.pos - 1);
          redraw(e);
          break;
        case kKeyBackspace:
          if (e.pos > 1) {
            step_back(e);
            text.erase(e.pos - 1);
            redraw(e);
          }
          break;
        case kKeyLeft:
          e.fresh = false;
          if (e.direction == Direction::right_to_left) {
            if (e.pos <= text.length()) step_forward(e);
          } else if (e.pos > 1) {
            step_back(e);
          }
          break;
        case kKeyRight:
          e.fresh = false;
          if (e.direction == Direction::right_to_left) {
            if (e.pos > 1) step_back(e);
          } else if (e.pos <= text.length()) {
            step_forward(e);
          }
          break;
        case kKeyHome:
          e.fresh = false;
          e.pos = 1;
          e.cursor_column = x;
          break;
        case kKeyEnd:
          e.fresh = false;
          cursor_to_end(e);
          break;
        case kKeyCtrlY:
          e.fresh = false;
          text.clear();
          e.pos = 1;
          e.cursor_column = x;
          redraw(e);
          break;
        case kKeyCtrlT:
          e.fresh = false;
          if (text.length() > e.pos - 1) text.resize(e.pos - 1);
          redraw(e);
          break;
        case kKeyAltL:
          e.direction = e.direction == Direction::right_to_left ? Direction::left_to_right
                                                                : Direction::right_to_left;
          break;
        case kKeyAltR:
          e.alternate = !e.alternate;
          e.overwrite = !e.overwrite;
          if (e.alternate) {
            e.cursor_column += 1;
            insert_character(e, kSpace);
          } else {
            cursor_to_end(e);
          }
          break;
        default:
          break;
      }
    }
    place_cursor(e.cursor_column, y);
  }

  set_cursor_size(0);
  if (e.direction == Direction::left_to_right) text = trim_char(reverse_text(text), kSpace);
}

}  // namespace ui
