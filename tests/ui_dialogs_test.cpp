// SPDX-License-Identifier: GPL-3.0-or-later
// The message box, the menu chooser and the yes/no question: what they show
// while they wait (screen dumps taken by the key script), the keys they take,
// and the screen they leave. In-process on the headless machine.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "gfx/graphics.h"
#include "pc/console.h"
#include "pc/machine.h"
#include "pc/text.h"
#include "pc/video.h"
#include "support/in_process.h"
#include "support/run_vorur.h"
#include "ui/dialogs.h"
#include "ui/text_screen.h"

namespace {

using Video = std::array<std::uint8_t, pc::kVideoBytes>;

const std::string kPrompt = " שקמ לכ שקה ";
const std::string kNo = "אל";
const std::string kYes = "ןכ";

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A dialog run on a text screen whose cells all differ; `keys` may hold
// "dump" where a snapshot of the waiting dialog is wanted.
struct Dialog {
  std::filesystem::path dir = vt::temp_dir("ui_dialogs");
  std::filesystem::path snap_file = dir / "snap.json";
  std::string dump_token = "dump=" + snap_file.string();
  std::unique_ptr<vt::InProcess> pc;
  Video before{};

  Dialog(std::uint8_t mode, const std::string& keys) {
    std::string script;
    for (std::size_t i = 0; i < keys.size();) {
      std::size_t j = keys.find(' ', i);
      if (j == std::string::npos) j = keys.size();
      std::string token = keys.substr(i, j - i);
      script += (token == "dump" ? dump_token : token) + " ";
      i = j + 1;
    }
    pc = std::make_unique<vt::InProcess>(script);
    pc::text_mode(mode);
    ui::init_text_screen();
    int columns = pc::text_columns(mode);
    for (int r = 1; r <= 25; ++r) {
      std::string line;
      for (int c = 0; c < columns; ++c) line.push_back(static_cast<char>('a' + (r + c) % 26));
      ui::put_text(pc::Text(line), 1, r, static_cast<std::uint8_t>(0x10 + r));
    }
    before = pc->machine().video;
  }
  vt::Run snap() const {
    vt::Run r;
    r.dump = vt::read_dump(snap_file);
    return r;
  }
  const Video& video() const { return pc->machine().video; }
};

TEST(MessageBox, FortyColumnsBandFrameCentredTextAndPrompt) {
  Dialog d(1, "dump Space");
  const pc::Text text("abcdefghij");
  EXPECT_EQ(d.pc->run([&] { ui::message_box(text); }), -1);

  vt::Run s = d.snap();
  ASSERT_TRUE(s.dump.is_object());
  EXPECT_EQ(s.row(23), "╔" + repeat("═", 38) + "╗");
  EXPECT_EQ(s.row(24), "║" + std::string(14, ' ') + "abcdefghij" + std::string(14, ' ') + "║");
  EXPECT_EQ(s.row(25), "╚═" + kPrompt + repeat("═", 25) + "╝");
  EXPECT_EQ(s.attr(1, 23), 0x4E);
  EXPECT_EQ(s.attr(40, 25), 0x4E);
  EXPECT_EQ(s.attr(15, 24), 0x40);
  EXPECT_EQ(s.attr(16, 24), 0x4E);
  EXPECT_EQ(s.attr(25, 24), 0x4E);
  EXPECT_EQ(s.attr(26, 24), 0x40);
  EXPECT_EQ(s.attr(3, 25), 0x70);
  EXPECT_EQ(s.attr(14, 25), 0x70);
  EXPECT_EQ(s.attr(15, 25), 0x4E);
  EXPECT_EQ(s.row(22), d.pc->row(22));  // nothing above the band
  EXPECT_FALSE(s.dump["cursor"]["visible"].get<bool>());

  EXPECT_EQ(d.video(), d.before);
  EXPECT_EQ(d.pc->machine().cursor_start & 0x20, 0x20);  // the cursor stays hidden
}

TEST(MessageBox, EightyColumnsCentresAtColumnThirtySix) {
  Dialog d(3, "dump Enter");
  EXPECT_EQ(d.pc->run([] { ui::message_box(pc::Text("0123456789")); }), -1);
  vt::Run s = d.snap();
  EXPECT_EQ(s.row(23), "╔" + repeat("═", 78) + "╗");
  EXPECT_EQ(s.row(24), "║" + std::string(34, ' ') + "0123456789" + std::string(34, ' ') + "║");
  EXPECT_EQ(s.row(25), "╚═" + kPrompt + repeat("═", 65) + "╝");
  EXPECT_EQ(s.attr(36, 24), 0x4E);
  EXPECT_EQ(s.attr(35, 24), 0x40);
  EXPECT_EQ(d.video(), d.before);
}

TEST(MessageBox, EmptyAndOverlongTexts) {
  {
    Dialog d(1, "dump Esc");
    EXPECT_EQ(d.pc->run([] { ui::message_box(pc::Text()); }), -1);
    vt::Run s = d.snap();
    EXPECT_EQ(s.row(24), "║" + std::string(38, ' ') + "║");
    EXPECT_EQ(s.row(25), "╚═" + kPrompt + repeat("═", 25) + "╝");
    EXPECT_EQ(d.video(), d.before);
  }
  {
    // Cut to 80 characters: on 80 columns it covers the whole middle row.
    Dialog d(3, "dump F1");
    const std::string long_text = repeat("0123456789", 10);
    EXPECT_EQ(d.pc->run([&] { ui::message_box(pc::Text(long_text)); }), -1);
    vt::Run s = d.snap();
    EXPECT_EQ(s.row(24), long_text.substr(0, 80));
    EXPECT_EQ(s.row(25), "╚═" + kPrompt + repeat("═", 65) + "╝");
    EXPECT_EQ(s.row(23), "╔" + repeat("═", 78) + "╗");
    EXPECT_EQ(d.video(), d.before);
  }
}

TEST(MessageBox, TakesExactlyOneKey) {
  Dialog d(1, "a b");
  EXPECT_EQ(d.pc->run([] { ui::message_box(pc::Text("x")); }), -1);
  EXPECT_EQ(d.pc->run([] { ui::message_box(pc::Text("y")); }), -1);
  EXPECT_EQ(d.pc->run([] { ui::message_box(pc::Text("z")); }), 3);  // no key left
}

TEST(MessageBox, FromAGraphicsScreenShowsOnTheFortyColumnTextScreen) {
  for (std::uint8_t mode : {4, 6}) {
    Dialog d(3, "dump Space");
    if (mode == 4) {
      gfx::enter_graphics_mode();
      gfx::fill_rectangle(0, 0, 319, 199, 3);
    } else {
      pc::bios_set_mode(mode);
    }
    const pc::Text text("disk error");
    EXPECT_EQ(d.pc->run([&] { ui::message_box(text); }), -1);

    vt::Run s = d.snap();
    EXPECT_EQ(s.mode(), 1);
    EXPECT_EQ(s.row(22), std::string(40, ' '));
    EXPECT_EQ(s.row(23), "╔" + repeat("═", 38) + "╗");
    EXPECT_EQ(s.row(24), "║" + std::string(14, ' ') + "disk error" + std::string(14, ' ') + "║");
    EXPECT_EQ(s.row(25), "╚═" + kPrompt + repeat("═", 25) + "╝");
    EXPECT_EQ(s.attr(16, 24), 0x4E);
    EXPECT_EQ(s.attr(3, 25), 0x70);

    // The text screen is left clean behind the box.
    EXPECT_EQ(d.pc->machine().video_mode, 1);
    EXPECT_EQ(pc::console_mode(), 1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(d.pc->row(r), std::string(40, ' ')) << r;
  }
}

struct ChooseCase {
  const char* keys;
  std::int16_t choice;
};

// Items on rows 8, 10 and 12, the bar 20 cells wide from column 10.
TEST(ChooseItem, KeysMoveTheBarAndChoose) {
  const ChooseCase cases[] = {
      {"Enter", 1},
      {"Down Enter", 2},
      {"Down Down Enter", 3},
      {"Down Down Down Enter", 1},  // wraps to the first
      {"Up Enter", 3},              // wraps to the last
      {"Up Up Enter", 2},
      {"End Enter", 3},
      {"End Home Enter", 1},
      {"2 2 Enter", 3},
      {"8 Enter", 3},
      {"1 Enter", 3},
      {"1 7 Enter", 1},
      {"Down x Right Left PgDn 3 Enter", 2},  // other keys change nothing
      {"Esc", 0},
      {"Down Down Esc", 0},
  };
  for (const ChooseCase& c : cases) {
    Dialog d(1, c.keys);
    for (int row : {8, 10, 12}) ui::put_text(pc::Text("item"), 10, row, 0x0F);
    ui::paint_attr(10, 8, 20, 0x0F);
    ui::paint_attr(10, 10, 20, 0x0F);
    ui::paint_attr(10, 12, 20, 0x0F);
    std::int16_t choice = 9;
    EXPECT_EQ(d.pc->run([&] { ui::choose_item(10, 8, 20, 3, 0x0F, 0x30, choice, 2); }), -1);
    EXPECT_EQ(choice, c.choice) << c.keys;
    for (int item = 1; item <= 3; ++item) {
      const int row = 8 + (item - 1) * 2;
      const std::uint8_t want = item == c.choice ? 0x30 : 0x0F;
      for (int col = 10; col <= 29; ++col) EXPECT_EQ(d.pc->attr(col, row), want) << c.keys;
      EXPECT_EQ(d.pc->attr(30, row), 0x10 + row);
      EXPECT_EQ(d.pc->attr(9, row), 0x10 + row);
      EXPECT_EQ(d.pc->row(row).substr(9, 4), "item");
    }
    EXPECT_EQ(d.pc->attr(10, 9), 0x19);  // rows between the items are not touched
    EXPECT_EQ(d.pc->machine().cursor_start & 0x20, 0x20);
  }
}

TEST(ChooseItem, BarWhileWaitingAndStepOne) {
  // Two items on rows 8 and 10: Down, Down comes back to row 8, Up goes to row 10.
  Dialog d(3, "Down Down dump Up");
  std::int16_t choice = 7;
  EXPECT_EQ(d.pc->run([&] { ui::choose_item(10, 8, 20, 2, 0x0F, 0x30, choice, 2); }), 3);
  vt::Run s = d.snap();
  EXPECT_EQ(s.attr(10, 8), 0x30);
  EXPECT_EQ(s.attr(29, 8), 0x30);
  EXPECT_EQ(s.attr(10, 10), 0x0F);
  EXPECT_EQ(d.pc->attr(10, 10), 0x30);
  EXPECT_EQ(d.pc->attr(29, 10), 0x30);
  EXPECT_EQ(d.pc->attr(30, 10), 0x1A);
  EXPECT_EQ(d.pc->attr(10, 8), 0x0F);

  Dialog e(3, "Down Down Enter");
  EXPECT_EQ(e.pc->run([&] { ui::choose_item(5, 3, 4, 4, 0x0F, 0x30, choice, 1); }), -1);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(e.pc->attr(5, 5), 0x30);
  EXPECT_EQ(e.pc->attr(8, 5), 0x30);
  EXPECT_EQ(e.pc->attr(5, 3), 0x0F);
}

struct YesNoCase {
  const char* keys;
  int default_button;
  int answer;
};

TEST(AskYesNo, KeysGiveTheAnswer) {
  const YesNoCase cases[] = {
      {"Enter", 1, 1},
      {"Enter", 2, 2},
      {"Right Enter", 1, 2},
      {"Left Enter", 1, 2},
      {"Right Right Enter", 1, 1},
      {"4 Enter", 1, 2},
      {"6 6 Enter", 2, 2},
      {"Esc", 2, 1},
      {"Right Esc", 1, 1},
      {"k", 2, 1},
      {"K", 2, 1},
      {"f", 1, 2},
      {"F", 1, 2},
      {"n y N Y x Enter", 1, 1},
      {"n y Up Down Enter", 2, 2},
      {"Enter", 0, 2},
  };
  for (const YesNoCase& c : cases) {
    Dialog d(1, c.keys);
    int answer = 0;
    EXPECT_EQ(d.pc->run([&] {
      answer = ui::ask_yes_no(pc::Text("abcd"), pc::Text("ef"), 10, 10, 30, c.default_button);
    }),
              -1)
        << c.keys;
    EXPECT_EQ(answer, c.answer) << c.keys << " default " << c.default_button;
    EXPECT_EQ(d.video(), d.before) << c.keys;
  }
}

// The cells of a dump row, one UTF-8 character each.
std::vector<std::string> cells(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

TEST(AskYesNo, BoxButtonsAndHighlight) {
  // The script runs out while the box waits after Right.
  Dialog d(1, "dump Right");
  int answer = 0;
  EXPECT_EQ(
      d.pc->run([&] { answer = ui::ask_yes_no(pc::Text("abcd"), pc::Text("ef"), 10, 10, 30, 1); }),
      3);
  vt::Run s = d.snap();
  ASSERT_TRUE(s.dump.is_object());
  auto cell = [&](int column, int row) {
    return cells(s.row(row))[static_cast<std::size_t>(column - 1)];
  };
  auto before = [&](int column, int row) {
    return std::string(1, static_cast<char>('a' + (row + column - 1) % 26));
  };
  // Six rows from row 10, columns 10 to 30.
  EXPECT_EQ(cell(10, 10), "╔");
  EXPECT_EQ(cell(30, 10), "╗");
  EXPECT_EQ(cell(10, 15), "╚");
  EXPECT_EQ(cell(30, 15), "╝");
  EXPECT_EQ(cell(10, 13), "║");
  EXPECT_EQ(cell(20, 15), "═");
  EXPECT_EQ(cell(9, 12), before(9, 12));
  EXPECT_EQ(cell(31, 12), before(31, 12));
  EXPECT_EQ(cell(10, 16), before(10, 16));
  EXPECT_EQ(cell(10, 9), before(10, 9));
  // line1 at 10 + (20 - 4) div 2 = 18, line2 at 10 + (20 - 2) div 2 = 19.
  EXPECT_EQ(cell(18, 11) + cell(19, 11) + cell(20, 11) + cell(21, 11), "abcd");
  EXPECT_EQ(cell(19, 12) + cell(20, 12), "ef");
  EXPECT_EQ(cell(15, 13) + cell(16, 13), kNo);
  EXPECT_EQ(cell(24, 13) + cell(25, 13), kYes);
  for (int c = 11; c <= 29; ++c) {
    // the two words in the frame colour, the bar on No, the rest the background
    EXPECT_EQ(s.attr(c, 13), (c >= 13 && c <= 18) ? 0x71 : (c == 24 || c == 25) ? 0x4E : 0x40) << c;
    EXPECT_EQ(s.attr(c, 12), (c >= 19 && c <= 20) ? 0x4E : 0x40) << c;
    EXPECT_EQ(s.attr(c, 14), 0x40) << c;
  }
  EXPECT_EQ(s.attr(10, 13), 0x4E);
  EXPECT_FALSE(s.dump["cursor"]["visible"].get<bool>());

  // After Right the bar is on Yes, columns 22 to 27; No's six cells are
  // painted back in the frame colour.
  EXPECT_EQ(answer, 0);
  for (int c = 11; c <= 29; ++c)
    EXPECT_EQ(d.pc->attr(c, 13), (c >= 22 && c <= 27)   ? 0x71
                                 : (c >= 13 && c <= 18) ? 0x4E
                                                        : 0x40)
        << c;
}

}  // namespace

namespace {

// Coordinates far beyond the screen (the program's are 16-bit numbers):
// the dialogs still take their keys and give their answers, and nothing
// they draw that far away reaches the screen.
TEST(DialogLimits, FarCoordinatesChangeNoCellAndStillAnswer) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  {
    Dialog d(1, "Down Enter");
    std::int16_t choice = 9;
    EXPECT_EQ(d.pc->run([&] { ui::choose_item(kMin, kMin, kMax, kMax, 0x0F, 0x30, choice, kMax); }),
              -1);
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(d.video(), d.before);
  }
  {
    Dialog d(1, "Right Enter");
    int answer = 0;
    EXPECT_EQ(d.pc->run([&] {
      answer = ui::ask_yes_no(pc::Text("abcd"), pc::Text("ef"), kMin, kMin, kMax, 1);
    }),
              -1);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(d.video(), d.before);
  }
}

}  // namespace
