#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace vux::testing {

pty_result run_vux_in_pty(const program_call& call, int rows, int columns,
                          std::chrono::milliseconds timeout, bool errors_on_terminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const std::string slave_name = ptsname(master);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master, TIOCSWINSZ, &size);

  const std::string binary = vux_binary();
  std::vector<std::string> argv_text{binary};
  argv_text.insert(argv_text.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  for (auto& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
    const int null_fd = open("/dev/null", O_WRONLY);
    if (slave < 0 || null_fd < 0) _exit(126);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(errors_on_terminal ? slave : null_fd, STDERR_FILENO);
    for (const auto& [name, value] : call.env) setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : call.unset_env) unsetenv(name.c_str());
    if (!call.working_dir.empty() && chdir(call.working_dir.c_str()) != 0) _exit(126);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }

  pty_result result;
  if (!call.input.empty()) {
    [[maybe_unused]] const ssize_t typed = write(master, call.input.data(), call.input.size());
  }
  const auto deadline = started + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      break;
    }
    pollfd ready{master, POLLIN, 0};
    const int got_ready = poll(&ready, 1, static_cast<int>(left.count()));
    if (got_ready < 0 && errno == EINTR) continue;
    if (got_ready <= 0) continue;
    char buffer[65536];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO: the program has closed the terminal's last descriptor
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  close(master);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.peak_kilobytes = usage.ru_maxrss;
  return result;
}

}  // namespace vux::testing
