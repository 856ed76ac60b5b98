// The built program's help course, through pipes.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/help_text.h"
#include "support/run_program.h"

namespace vux {
namespace {

using testing::run_vux_program;

// Ends in a carriage return without a line feed, so the next output starts over the prompt itself.
const std::string prompt =
    "                   ......  Press any key to continue ......          \r";
// The 78 blanks cover the prompt's 69 columns before the line ends.
const std::string erased = std::string(78, ' ') + "\n";

// Lines are counted from 1 and `last` is included, while help_lines is indexed from 0.
std::string help_text_from(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i)
    text += std::string(help_lines[static_cast<std::size_t>(i - 1)]) + "\n";
  return text;
}

TEST(help_program, long_page_prints_all_lines_without_a_pause) {
  const auto result = run_vux_program({"-h", "-l100"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "\n" + help_text_from(1, 67));
  EXPECT_EQ(result.errors, "");
}

TEST(help_program, pauses_after_every_page_line_minus_one) {
  const auto result = run_vux_program({"-h", "-l5", "x", "-t"});
  EXPECT_EQ(result.exit_code, 0);
  std::string expected = "\n";
  for (int first = 1; first <= 67; first += 9) {
    const int last = std::min(first + 8, 67);
    expected += help_text_from(first, last);
    if (last - first == 8) expected += prompt + erased;
  }
  EXPECT_EQ(result.output, expected);
}

TEST(help_program, escape_at_the_first_pause_ends_the_help) {
  const auto result = run_vux_program({"-h"}, "\x1b");
  EXPECT_EQ(result.exit_code, 0);
  // The prompt is expected to stay, with no erasing blanks behind it.
  EXPECT_EQ(result.output, "\n" + help_text_from(1, 24) + prompt);
}

TEST(help_program, keys_from_a_pipe_go_on_and_end_of_input_is_enter) {
  // An arrow key at the first pause, then nothing: the second pause takes Enter.
  const auto result = run_vux_program({"-h"}, "\x1b[B");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "\n" + help_text_from(1, 24) + prompt + erased + help_text_from(25, 48) +
                               prompt + erased + help_text_from(49, 67));
}

TEST(help_program, no_standard_input_at_all) {
  const auto result = run_vux_program({"-h"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\r'), 2);
}

}  // namespace
}  // namespace vux
