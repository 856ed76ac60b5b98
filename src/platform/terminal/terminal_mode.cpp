#include "platform/terminal/terminal_mode.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vux {
namespace {

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr std::size_t fatal_signal_count = sizeof fatal_signals / sizeof fatal_signals[0];

// The one piece of process-wide state: what a signal handler needs to put the terminal back.
// Plain data written before the handlers can see it, read by them only.
struct terminal_restore_state {
  volatile sig_atomic_t mode_saved = 0;
  volatile sig_atomic_t raw_wanted = 0;  // raw mode should come back after a stop
  int mode_fd = -1;
  termios saved{};
  termios raw{};
  int reset_fd = -1;
  char reset_text[64] = {};
  volatile sig_atomic_t reset_length = 0;
  char leave_text[64] = {};
  volatile sig_atomic_t leave_length = 0;
  char aside_text[256] = {};
  volatile sig_atomic_t aside_length = 0;
  volatile sig_atomic_t resumes = 0;
  volatile sig_atomic_t resizes = 0;
  int wake_read = -1;
  int wake_write = -1;
  volatile sig_atomic_t fatal_caught[fatal_signal_count] = {};
};

terminal_restore_state state;

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal has gone away: nothing more to do
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

bool in_foreground(int fd) {
  if (fd < 0) return true;
  const pid_t foreground = tcgetpgrp(fd);
  // Not our controlling terminal: no other job can own it.
  return foreground < 0 || foreground == getpgrp();
}

int terminal_fd() { return state.mode_saved ? state.mode_fd : state.reset_fd; }

// A terminal write or mode change from a background job raises SIGTTOU, which would stop a
// handler half-way; with it blocked the call goes through.
class ttou_blocked {
 public:
  ttou_blocked() {
    sigset_t just_ttou;
    sigemptyset(&just_ttou);
    sigaddset(&just_ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &just_ttou, &previous_);
  }
  ~ttou_blocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  ttou_blocked(const ttou_blocked&) = delete;
  ttou_blocked& operator=(const ttou_blocked&) = delete;

 private:
  sigset_t previous_;
};

void put_back_display_and_mode(bool leave) {
  if (!in_foreground(terminal_fd())) return;  // the shell, or another job, has it now
  const ttou_blocked blocked;
  if (state.reset_length > 0 && state.reset_fd >= 0) {
    write_all(state.reset_fd, state.reset_text, static_cast<std::size_t>(state.reset_length));
    if (leave && state.leave_length > 0) {
      write_all(state.reset_fd, state.leave_text, static_cast<std::size_t>(state.leave_length));
    }
  }
  if (leave && state.aside_length > 0) {
    write_all(STDERR_FILENO, state.aside_text, static_cast<std::size_t>(state.aside_length));
  }
  if (state.mode_saved) tcsetattr(state.mode_fd, TCSANOW, &state.saved);
}

void wake_waiting_reader() {
  if (state.wake_write < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(state.wake_write, &byte, 1);  // full: awake
}

// The handled signal is blocked inside its handler; unblocking it lets the default action
// happen here and now.
void raise_with_default_action(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

void on_fatal_signal(int signal_number) {
  put_back_display_and_mode(true);
  raise_with_default_action(signal_number);
}

void catch_with(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

// While stopped the terminal is already put back, and a handler could not run until the
// next SIGCONT: with the default action, a kill ends the stopped run at once.
void let_fatal_signals_kill(bool kill) {
  for (std::size_t i = 0; i < fatal_signal_count; ++i) {
    if (!state.fatal_caught[i]) continue;
    if (kill) {
      ::signal(fatal_signals[i], SIG_DFL);
    } else {
      catch_with(fatal_signals[i], on_fatal_signal);
    }
  }
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  put_back_display_and_mode(true);
  let_fatal_signals_kill(true);
  raise_with_default_action(SIGTSTP);
  // Runs on after SIGCONT.
  let_fatal_signals_kill(false);
  catch_with(SIGTSTP, on_stop_signal);
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  let_fatal_signals_kill(false);
  // Continued in the background (bg), the terminal stays the shell's until fg.
  if (state.mode_saved && state.raw_wanted && in_foreground(state.mode_fd)) {
    const ttou_blocked blocked;
    tcsetattr(state.mode_fd, TCSANOW, &state.raw);
  }
  state.resumes = state.resumes + 1;
  wake_waiting_reader();
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  state.resizes = state.resizes + 1;
  wake_waiting_reader();
  errno = saved_errno;
}

// A signal the invoker chose to ignore (nohup, a background job) stays ignored.
bool ignored_by_invoker(int signal_number) {
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  return previous.sa_handler == SIG_IGN && signal_number != SIGPIPE;
}

void make_wake_pipe() {
  if (state.wake_read >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  state.wake_read = ends[0];
  state.wake_write = ends[1];
}

}  // namespace

raw_mode::raw_mode(int fd) {
  if (state.mode_saved || !isatty(fd)) return;
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  state.mode_fd = fd;
  state.saved = saved;
  state.raw = raw;
  state.mode_saved = 1;
  state.raw_wanted = 1;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    state.mode_saved = 0;
    state.raw_wanted = 0;
    return;
  }
  active_ = true;
}

raw_mode::~raw_mode() { stop(); }

void raw_mode::stop() {
  if (!active_) return;
  active_ = false;
  state.raw_wanted = 0;
  if (in_foreground(state.mode_fd)) {
    const ttou_blocked blocked;
    tcsetattr(state.mode_fd, TCSANOW, &state.saved);
  }
  state.mode_saved = 0;
}

bool terminal_takes_sequences() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

bool terminal_in_foreground(int fd) { return in_foreground(fd); }

void set_terminal_reset_text(int fd, std::string_view text) {
  state.reset_length = 0;
  const std::size_t length = std::min(text.size(), sizeof state.reset_text);
  std::memcpy(state.reset_text, text.data(), length);
  state.reset_fd = fd;
  state.reset_length = static_cast<sig_atomic_t>(length);
}

void set_terminal_leave_text(std::string_view text) {
  state.leave_length = 0;
  if (text.size() > sizeof state.leave_text) return;  // no half a sequence
  std::memcpy(state.leave_text, text.data(), text.size());
  state.leave_length = static_cast<sig_atomic_t>(text.size());
}

void set_terminal_aside_text(std::string_view text) {
  state.aside_length = 0;
  if (text.empty() || text.size() > sizeof state.aside_text) return;
  std::memcpy(state.aside_text, text.data(), text.size());
  state.aside_length = static_cast<sig_atomic_t>(text.size());
}

void restore_terminal() { put_back_display_and_mode(false); }

int terminal_resumes() { return state.resumes; }

int terminal_resizes() { return state.resizes; }

int terminal_wake_fd() { return state.wake_read; }

void drain_terminal_wake() {
  if (state.wake_read < 0) return;
  char bytes[64];
  while (::read(state.wake_read, bytes, sizeof bytes) > 0) {
  }
}

void install_terminal_signal_handlers() {
  make_wake_pipe();
  for (std::size_t i = 0; i < fatal_signal_count; ++i) {
    if (ignored_by_invoker(fatal_signals[i])) continue;
    state.fatal_caught[i] = 1;
    catch_with(fatal_signals[i], on_fatal_signal);
  }
  if (!ignored_by_invoker(SIGTSTP)) catch_with(SIGTSTP, on_stop_signal);
  catch_with(SIGCONT, on_continue_signal);
  catch_with(SIGWINCH, on_resize_signal);
}

}  // namespace vux
