/*
 * Runs a piece of test code in a child process on its own pseudo-terminal, while the test plays
 * the terminal from the master side. The child sends its findings through a separate report pipe,
 * so they do not mix with the terminal's traffic. in_a_terminal() lets the terminal callback
 * finish, then reads the report and reaps the child.
 */
#include "support/terminal_child.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vux::testing {

using namespace std::chrono_literals;

std::string read_for(int fd, std::chrono::milliseconds wait, std::size_t enough) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // The size is checked between reads of up to 512 bytes, so the result can be longer than
  // `enough`. Time-out, error and end of file all return what has come so far.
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

std::string in_a_terminal(child_streams streams, const std::function<void(int report)>& child,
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
    if (streams == child_streams::redirected) {
      int input[2];
      if (pipe(input) != 0) _exit(2);
      // The write end of this pipe stays open in the child, so a read from standard input waits
      // instead of finding the end.
      dup2(input[0], STDIN_FILENO);
    } else {
      dup2(slave, STDIN_FILENO);
    }
    dup2(streams == child_streams::on_terminal ? slave : report[1], STDOUT_FILENO);
    child(report[1]);
    _exit(0);
  }
  // With this end closed, the report ends when the child does, and read_for() need not wait its
  // full three seconds.
  close(report[1]);
  terminal(master);
  std::string reported = read_for(report[0], 3s);
  int status = 0;
  // This wait has no time limit: the child must come to an end by itself. The master is closed
  // only afterwards, so the child does not lose its terminal while it still runs.
  waitpid(pid, &status, 0);
  close(report[0]);
  close(master);
  return reported;
}

void say(int fd, const std::string& text) {
  [[maybe_unused]] const auto written = write(fd, text.data(), text.size());
}

}  // namespace vux::testing
