/*
 * Runs the built program on a new pseudo-terminal and collects what it shows there. Both public
 * functions go through run_on_pty(), which makes the terminal, forks, and then plays the
 * terminal's side in one poll loop until the streams close or the time is up. After the loop it
 * reaps the child and fills one result, from which each caller takes the fields it needs.
 */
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

namespace {

// What either kind of run gives; `output` stays empty unless standard output was a pipe.
struct pty_run {
  std::string terminal;
  std::string output;
  int exit_code = -1;
  long peak_kilobytes = 0;
  std::chrono::milliseconds elapsed{0};
};

enum class errors_to { null, terminal };

// The run on a new pseudo-terminal: standard input is the terminal, standard error the
// terminal or /dev/null, standard output the terminal or, with `output_piped`, a pipe.
pty_run run_on_pty(const program_call& call, int rows, int columns,
                   std::chrono::milliseconds timeout, errors_to errors, bool output_piped,
                   const pty_typist& type = {}) {
  // O_NOCTTY keeps the new terminal from becoming the test's own controlling terminal, and
  // O_CLOEXEC keeps the master side out of the program that is started.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const std::string slave_name = ptsname(master);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The size is set before the fork, so that the program finds it on its first query.
  ioctl(master, TIOCSWINSZ, &size);
  int output_pipe[2] = {-1, -1};
  if (output_piped && pipe2(output_pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");

  const std::string binary = vux_binary();
  std::vector<std::string> argv_text{binary};
  argv_text.insert(argv_text.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `argv_text`, which must stay unchanged until execv().
  for (auto& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only a session leader without a controlling terminal gets one by opening a terminal, so this
    // must come before the open below.
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
    const int null_fd = open("/dev/null", O_WRONLY);
    if (slave < 0 || null_fd < 0) _exit(126);
    dup2(slave, STDIN_FILENO);
    dup2(output_piped ? output_pipe[1] : slave, STDOUT_FILENO);
    dup2(errors == errors_to::terminal ? slave : null_fd, STDERR_FILENO);
    for (const auto& [name, value] : call.env) setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : call.unset_env) unsetenv(name.c_str());
    if (!call.working_dir.empty() && chdir(call.working_dir.c_str()) != 0) _exit(126);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  // With a write end still open here, the pipe would never report its end and the loop would run
  // into the time-out.
  if (output_piped) close(output_pipe[1]);

  pty_run result;
  if (!call.input.empty()) {
    [[maybe_unused]] const ssize_t typed = write(master, call.input.data(), call.input.size());
  }
  const auto deadline = started + timeout;
  bool terminal_open = true;
  bool pipe_open = output_piped;
  while (terminal_open || pipe_open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The time left is reckoned anew on each round, so steady output cannot stretch the run. A
    // killed child has not exited normally, which leaves exit_code at -1.
    if (left.count() <= 0) {
      kill(child, SIGKILL);
      break;
    }
    pollfd ready[2] = {{master, POLLIN, 0}, {output_piped ? output_pipe[0] : -1, POLLIN, 0}};
    // poll() passes over a negative descriptor and sets its revents to 0, so a closed stream is
    // not read again.
    if (!terminal_open) ready[0].fd = -1;
    if (!pipe_open) ready[1].fd = -1;
    const int got_ready = poll(ready, 2, static_cast<int>(left.count()));
    if (got_ready < 0 && errno == EINTR) continue;
    // A poll that timed out goes round once more, and the check at the top of the loop then ends
    // the run.
    if (got_ready <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (ready[i].fd < 0 || ready[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = read(ready[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // EIO on the terminal: the program has closed its last descriptor of it.
      if (got <= 0) {
        (i == 0 ? terminal_open : pipe_open) = false;
        continue;
      }
      (i == 0 ? result.terminal : result.output).append(buffer, static_cast<std::size_t>(got));
      if (i == 0 && type) {
        // The typist gets all the text so far, not just the new piece. One that answers a prompt
        // must remember that it did, or it types the answer again when more text comes.
        const std::string typed = type(result.terminal);
        [[maybe_unused]] const ssize_t sent = write(master, typed.data(), typed.size());
      }
    }
  }
  int status = 0;
  rusage usage{};
  // wait4() gives the resource use of this one child, where getrusage() would mix in the children
  // of earlier runs.
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  close(master);
  if (output_piped) close(output_pipe[0]);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.peak_kilobytes = usage.ru_maxrss;
  return result;
}

}  // namespace

pty_result run_vux_in_pty(const program_call& call, int rows, int columns,
                          std::chrono::milliseconds timeout, bool errors_on_terminal) {
  const pty_run run = run_on_pty(call, rows, columns, timeout,
                                 errors_on_terminal ? errors_to::terminal : errors_to::null, false);
  return {run.terminal, run.exit_code, run.peak_kilobytes, run.elapsed};
}

pty_pipe_result run_vux_with_output_piped(const program_call& call, int rows, int columns,
                                          const pty_typist& type,
                                          std::chrono::milliseconds timeout) {
  const pty_run run = run_on_pty(call, rows, columns, timeout, errors_to::terminal, true, type);
  return {run.terminal, run.output, run.exit_code};
}

}  // namespace vux::testing
