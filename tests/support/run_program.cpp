/*
 * Runs the built program with pipes for its three standard streams and no terminal. The main
 * run_vux_program() forks, feeds the input and drains both outputs in one poll loop, then reaps
 * the child for its exit code, signal and peak memory. The other two functions only fill in a
 * program_call and pass it on. A child that cannot enter its folder exits with 126, one that
 * cannot start the program with 127.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vux::testing {

std::string vux_binary() {
  // The environment wins over the path compiled in, and the last resort is relative to the current
  // directory.
  if (const char* path = std::getenv("VUX_BINARY")) return path;
#ifdef VUX_BINARY
  return VUX_BINARY;
#else
  return "build/vux";
#endif
}

namespace {

// chdir to `path`, a piece at a time when it is longer than one call takes. Runs in the
// child between fork and exec, so it allocates nothing.
bool change_directory(const char* path) {
  if (::chdir(path) == 0) return true;
  // Only a path that is too long is worth taking in pieces; other errors, such as a missing
  // folder, would come back for the pieces too.
  if (errno != ENAMETOOLONG) return false;
  char piece[PATH_MAX];
  while (*path != '\0') {
    std::size_t length = std::strlen(path);
    // With a PATH_MAX of 4096 a piece holds at most 4095 bytes and its closing zero. A longer rest
    // is cut back to its last slash within that range, so that no folder name is split.
    if (length >= sizeof piece) {
      length = sizeof piece - 1;
      while (length > 0 && path[length] != '/') --length;
      // No slash to cut at means that a single name fills the whole piece.
      if (length == 0) return false;
    }
    std::memcpy(piece, path, length);
    piece[length] = '\0';
    if (::chdir(piece) != 0) return false;
    // `path` now stands on the slash after the piece. The slashes are skipped because a next piece
    // that began with one would start again from the root.
    path += length;
    while (*path == '/') ++path;
  }
  return true;
}

}  // namespace

program_result run_vux_program(const program_call& call) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
      pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const std::string binary = vux_binary();
  std::vector<std::string> argv_text{binary};
  argv_text.insert(argv_text.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  for (auto& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(in_pipe[0], STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    // No controlling terminal: the program must not find one through /dev/tty either.
    setsid();
    for (const auto& [name, value] : call.env) setenv(name.c_str(), value.c_str(), 1);
    // Removal comes after setting, so a name in both lists ends up unset.
    for (const auto& name : call.unset_env) unsetenv(name.c_str());
    if (!call.working_dir.empty() && !change_directory(call.working_dir.c_str())) _exit(126);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  // The parent drops the child's ends: while it held the write ends of the outputs, reading them
  // would never come to an end.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Output taken piece by piece may run to gigabytes: fewer, larger pieces.
  if (call.take_output) fcntl(out_pipe[0], F_SETPIPE_SZ, 1 << 20);
  std::vector<char> buffer(call.take_output ? 1 << 20 : 1 << 16);

  program_result result;
  std::size_t input_at = 0;
  bool input_open = true;
  // With nothing to send, the program finds the end of its input on its first read.
  if (call.input.empty()) {
    close(in_pipe[1]);
    input_open = false;
  }
  // The writer must not die if the program stops reading.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  // Ignoring starts after the fork, since an ignored signal stays ignored across exec and the
  // program would start with it. A write to a closed pipe now fails with EPIPE and ends the input
  // below.
  sigaction(SIGPIPE, &ignore, &previous);
  bool out_open = true, err_open = true;
  // The end of both outputs ends the loop, even if the program left some of its input unread.
  while (out_open || err_open) {
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0},
                     {err_pipe[0], POLLIN, 0},
                     {input_open ? in_pipe[1] : -1, POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A writer that closes may raise POLLHUP without POLLIN; the read then gives 0, which marks
      // the stream as ended.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = read(fds[i].fd, buffer.data(), buffer.size());
      if (got > 0 && i == 0 && call.take_output) {
        // The view points into `buffer`, which the next read overwrites, so the receiver must copy
        // what it wants to keep.
        call.take_output(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
      } else if (got > 0) {
        (i == 0 ? result.output : result.errors)
            .append(buffer.data(), static_cast<std::size_t>(got));
      } else {
        (i == 0 ? out_open : err_open) = false;
      }
    }
    if (input_open && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put =
          write(in_pipe[1], call.input.data() + input_at, call.input.size() - input_at);
      if (put > 0) input_at += static_cast<std::size_t>(put);
      // A failed write counts as the end of the input: the program is not obliged to read it all.
      if (put < 0 || input_at == call.input.size()) {
        close(in_pipe[1]);
        input_open = false;
      }
    }
  }
  if (input_open) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  // The old handling of SIGPIPE comes back before the result is returned, so the rest of the test
  // process is unaffected.
  sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_kilobytes = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

program_result run_vux_program(std::vector<std::string> args, std::string input) {
  program_call call;
  call.args = std::move(args);
  call.input = std::move(input);
  return run_vux_program(call);
}

program_result run_vux_on_drive(char letter, const std::string& mapped,
                                std::vector<std::string> args, const std::string& zone) {
  program_call call;
  call.args = std::move(args);
  // Letter 'C' sets VUX_DRIVE_C.
  call.env[std::string("VUX_DRIVE_") + letter] = mapped;
  // Without a zone, the TZ of the test's own environment stays in force.
  if (!zone.empty()) call.env["TZ"] = zone;
  call.unset_env = {"VUXVIEW"};
  return run_vux_program(call);
}

}  // namespace vux::testing
