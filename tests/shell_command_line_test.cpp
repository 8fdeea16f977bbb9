// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: four arguments name one game and its settings; any other
// count is interactive mode. And the board origin of each board size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program_main.h"
#include "state/program_state.h"

namespace {

using shell::program_state;

// One command line with the results expected of it. When direct is false the remaining expected
// values are placeholders, because the test returns before comparing them.
struct ArgsCase {
  std::vector<std::string> args;
  bool direct;
  // The position is the number as parsed, so 0 and -2 can be expected here. In the direct rows
  // bar_step is three times time_choice, and board_size is the side of the board, not the
  // argument's digit.
  int position, time_choice, bar_step, board_size;
  bool flash;
};

class CommandLine : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLine, Parses) {
  const ArgsCase& c = GetParam();
  // The state is shared by the whole process. Without this fresh copy, settings parsed by an
  // earlier case would remain and break the zero checks of the interactive rows.
  program_state() = shell::ProgramState{};
  shell::DirectArguments d = shell::parse_command_line(c.args);
  EXPECT_EQ(program_state().direct_mode, c.direct);
  if (!c.direct) {
    // Nothing else is read.
    EXPECT_EQ(program_state().time_choice, 0);
    EXPECT_EQ(program_state().bar_step_seconds, 0);
    EXPECT_FALSE(program_state().flash_on_error);
    return;
  }
  // Results arrive by two ways: position and board size in the returned struct, the other settings
  // in the program state.
  EXPECT_EQ(d.position, c.position);
  EXPECT_EQ(program_state().time_choice, c.time_choice);
  EXPECT_EQ(program_state().bar_step_seconds, c.bar_step);
  EXPECT_EQ(program_state().flash_on_error, c.flash);
  EXPECT_EQ(d.board_size, c.board_size);
}

using V = std::vector<std::string>;
// A fifth argument is not just ignored: it makes the whole line interactive, even when the first
// four would be valid.
INSTANTIATE_TEST_SUITE_P(
    Counts, CommandLine,
    ::testing::Values(ArgsCase{V{}, false, 0, 0, 0, 0, false},
                      ArgsCase{V{"3"}, false, 0, 0, 0, 0, false},
                      ArgsCase{V{"3", "1"}, false, 0, 0, 0, 0, false},
                      ArgsCase{V{"3", "1", "y"}, false, 0, 0, 0, 0, false},
                      ArgsCase{V{"3", "1", "y", "2", "5"}, false, 0, 0, 0, 0, false},
                      ArgsCase{V{"3", "1", "y", "2"}, true, 3, 1, 3, 4, true}));

// Text that is no number, and 21, become position 1, while 20, 0 and negative numbers pass
// unchanged. A leading blank and $ hexadecimal are accepted, so " $A" gives 10, but the trailing
// blank in "3 " makes it unreadable.
INSTANTIATE_TEST_SUITE_P(
    Position, CommandLine,
    ::testing::Values(ArgsCase{V{"21", "1", "y", "1"}, true, 1, 1, 3, 3, true},
                      ArgsCase{V{"x", "1", "y", "1"}, true, 1, 1, 3, 3, true},
                      ArgsCase{V{"0", "1", "y", "1"}, true, 0, 1, 3, 3, true},
                      ArgsCase{V{"-2", "1", "y", "1"}, true, -2, 1, 3, 3, true},
                      ArgsCase{V{"20", "1", "y", "1"}, true, 20, 1, 3, 3, true},
                      ArgsCase{V{" $A", "1", "y", "1"}, true, 10, 1, 3, 3, true},
                      ArgsCase{V{"", "1", "y", "1"}, true, 1, 1, 3, 3, true},
                      ArgsCase{V{"3 ", "1", "y", "1"}, true, 1, 1, 3, 3, true}));

// The choices 0, 7 and "a" fall back to 3, which gives a step of 3 * 3 = 9 seconds.
INSTANTIATE_TEST_SUITE_P(
    Time, CommandLine,
    ::testing::Values(ArgsCase{V{"1", "7", "n", "1"}, true, 1, 3, 9, 3, false},
                      ArgsCase{V{"1", "0", "n", "1"}, true, 1, 3, 9, 3, false},
                      ArgsCase{V{"1", "a", "n", "1"}, true, 1, 3, 9, 3, false},
                      ArgsCase{V{"1", "6", "n", "1"}, true, 1, 6, 18, 3, false},
                      ArgsCase{V{"1", "+5", "n", "1"}, true, 1, 5, 15, 3, false}));

// Only the single letter y, in either case, turns flashing on; "yes" does not.
INSTANTIATE_TEST_SUITE_P(
    Flash, CommandLine,
    ::testing::Values(ArgsCase{V{"1", "1", "Y", "1"}, true, 1, 1, 3, 3, true},
                      ArgsCase{V{"1", "1", "N", "1"}, true, 1, 1, 3, 3, false},
                      ArgsCase{V{"1", "1", "yes", "1"}, true, 1, 1, 3, 3, false},
                      ArgsCase{V{"1", "1", "1", "1"}, true, 1, 1, 3, 3, false},
                      ArgsCase{V{"1", "1", "", "1"}, true, 1, 1, 3, 3, false}));

// Arguments 1, 2 and 3 give sides 3, 4 and 5; the unusable 0, 4 and "z" also give 5.
INSTANTIATE_TEST_SUITE_P(Board, CommandLine,
                         ::testing::Values(ArgsCase{V{"1", "1", "n", "4"}, true, 1, 1, 3, 5, false},
                                           ArgsCase{V{"1", "1", "n", "0"}, true, 1, 1, 3, 5, false},
                                           ArgsCase{V{"1", "1", "n", "z"}, true, 1, 1, 3, 5, false},
                                           ArgsCase{V{"1", "1", "n", "1"}, true, 1, 1, 3, 3, false},
                                           ArgsCase{V{"1", "1", "n", "2"}, true, 1, 1, 3, 4, false},
                                           ArgsCase{V{"1", "1", "n", "3"}, true, 1, 1, 3, 5,
                                                    false}));

TEST(BoardOrigin, CentresTheBoardAboveTheTextLines) {
  struct {
    // The origins fit squares of 64 x 36 pixels centred in 320 x 180: size 3 gives (320 - 192) / 2
    // = 64 and (180 - 108) / 2 = 36.
    int size, x, y;
  } cases[] = {{3, 64, 36}, {4, 32, 18}, {5, 0, 0}};
  for (auto c : cases) {
    // set_board_origin takes no argument and works from this field, so the size must be stored
    // first.
    program_state().board_size = static_cast<std::int16_t>(c.size);
    shell::set_board_origin();
    EXPECT_EQ(program_state().board_origin_x, c.x) << c.size;
    EXPECT_EQ(program_state().board_origin_y, c.y) << c.size;
  }
}

}  // namespace
