#include "platform/terminal/host_keyboard.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/terminal_child.h"

namespace vux {
namespace {

using testing::child_streams;
using testing::in_a_terminal;

// In the child: whether its terminal echoes once the keyboard is made, and once a key is
// awaited.
void report_echo(int report) {
  const auto echo = [] {
    termios modes{};
    return tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ECHO) != 0 ? "echo" : "raw";
  };
  host_keyboard keyboard;
  const std::string made = echo();
  keyboard.start();
  testing::say(report, made + " then " + echo());
}

TEST(host_keyboard, a_terminal_is_raw_from_the_start_so_that_early_keys_are_not_echoed) {
  EXPECT_EQ(in_a_terminal(child_streams::on_terminal, report_echo, [](int) {}), "raw then raw");
  EXPECT_EQ(in_a_terminal(child_streams::output_piped, report_echo, [](int) {}), "echo then raw")
      << "a program at the other end of the pipe may be setting the terminal's mode itself";
}

}  // namespace
}  // namespace vux
