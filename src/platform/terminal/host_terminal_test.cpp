#include "platform/terminal/host_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/terminal/terminal_codes.h"

namespace vux {
namespace {

using namespace std::chrono_literals;

// Reads what `fd` has within `wait`, or until `enough` bytes came.
std::string read_for(int fd, std::chrono::milliseconds wait, std::size_t enough = SIZE_MAX) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (got.size() < enough) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return got;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return got;
    char bytes[512];
    const ssize_t count = read(fd, bytes, sizeof bytes);
    if (count <= 0) return got;
    got.append(bytes, static_cast<std::size_t>(count));
  }
  return got;
}

// Runs `child` in a process whose controlling terminal is a new pseudo-terminal, with standard
// input and output on it unless `redirected`, and plays the terminal with `terminal` (given the
// master side). Returns what the child wrote to its report descriptor.
std::string in_a_terminal(bool redirected, const std::function<void(int report)>& child,
                          const std::function<void(int master)>& terminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pty";
  const std::string slave_name = ptsname(master);
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    close(report[0]);
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
    winsize size{30, 90, 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    if (redirected) {
      int input[2];
      if (pipe(input) != 0) _exit(2);
      dup2(input[0], STDIN_FILENO);
      dup2(report[1], STDOUT_FILENO);
    } else {
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
    }
    child(report[1]);
    _exit(0);
  }
  close(report[1]);
  terminal(master);
  std::string reported = read_for(report[0], 3s);
  int status = 0;
  waitpid(pid, &status, 0);
  close(report[0]);
  close(master);
  return reported;
}

void say(int fd, const std::string& text) {
  [[maybe_unused]] const auto written = write(fd, text.data(), text.size());
}

// An answer ends the wait at once, so a terminal that answers may be given long enough for
// any slow start.
constexpr std::chrono::milliseconds patient = 10s;

// In the child: a keyboard and its terminal, opened, for `use` to report on.
std::function<void(int)> with_terminal(
    const std::function<std::string(host_keyboard&, host_terminal&, std::string opened)>& use,
    std::chrono::milliseconds cursor_report_wait = patient) {
  return [use, cursor_report_wait](int report) {
    host_keyboard keyboard;
    host_terminal terminal(keyboard, cursor_report_wait);
    const auto size = terminal.open();
    const std::string opened =
        size ? std::to_string(size->rows) + "x" + std::to_string(size->columns) : "none";
    say(report, use(keyboard, terminal, opened));
  };
}

std::string where(const std::optional<cursor_position>& at) {
  return at ? " at " + std::to_string(at->row) + "," + std::to_string(at->column)
            : std::string(" unanswered");
}

TEST(host_terminal, asks_the_terminal_and_hands_typed_keys_to_the_keyboard) {
  std::string asked;
  const std::string reported = in_a_terminal(
      false,
      with_terminal([](host_keyboard& keyboard, host_terminal& terminal, std::string opened) {
        std::string text = opened + where(terminal.ask_cursor()) + " keys";
        for (int i = 0; i < 2; ++i) text += " " + std::to_string(keyboard.read_key().code);
        return text;
      }),
      [&](int master) {
        asked = read_for(master, patient, cursor_report_request.size());
        say(master, "a\x1b[5;7Rb");
      });
  EXPECT_EQ(asked, cursor_report_request);
  EXPECT_EQ(reported, "30x90 at 4,6 keys 97 98");
}

TEST(host_terminal, a_terminal_that_does_not_answer_is_given_up_on_and_its_late_answer_dropped) {
  constexpr std::chrono::milliseconds wait = 250ms;  // not the default, to show it is the one
  // The child tells the terminal when it has given up, and only then does the terminal answer:
  // however slowly either side starts, the answer comes late.
  const std::string given_up = "given up";
  std::string asked;
  const std::string reported = in_a_terminal(
      false,
      with_terminal(
          [&](host_keyboard& keyboard, host_terminal& terminal, std::string opened) {
            const auto started = std::chrono::steady_clock::now();
            std::string text = opened + where(terminal.ask_cursor());
            const auto waited = std::chrono::steady_clock::now() - started;
            if (waited < wait - 20ms || waited > 1s) text += " after a wrong wait";
            terminal.send(given_up);
            return text + " key " + std::to_string(keyboard.read_key().code);
          },
          wait),
      [&](int master) {
        asked = read_for(master, patient, cursor_report_request.size() + given_up.size());
        say(master, "\x1b[5;7Rz");
      });
  EXPECT_EQ(asked, std::string(cursor_report_request) + given_up);
  EXPECT_EQ(reported, "30x90 unanswered key 122");
}

TEST(host_terminal, with_standard_output_redirected_the_screen_is_the_controlling_terminal) {
  std::string asked;
  const std::string reported = in_a_terminal(
      true, with_terminal([](host_keyboard&, host_terminal& terminal, std::string opened) {
        return opened + where(terminal.ask_cursor());
      }),
      [&](int master) {
        asked = read_for(master, patient, cursor_report_request.size());
        say(master, "\x1b[2;3R");
      });
  EXPECT_EQ(asked, cursor_report_request);
  EXPECT_EQ(reported, "30x90 at 1,2");
}

}  // namespace
}  // namespace vux
