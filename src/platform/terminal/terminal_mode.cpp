#include "platform/terminal/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vux {
namespace {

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
  volatile sig_atomic_t resumed = 0;  // a SIGCONT came since the last take_resumed()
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

void put_back_display_and_mode() {
  if (state.reset_length > 0 && state.reset_fd >= 0) {
    write_all(state.reset_fd, state.reset_text, static_cast<std::size_t>(state.reset_length));
  }
  if (state.mode_saved) tcsetattr(state.mode_fd, TCSANOW, &state.saved);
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
  put_back_display_and_mode();
  raise_with_default_action(signal_number);
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  put_back_display_and_mode();
  raise_with_default_action(SIGTSTP);
  // Runs on after SIGCONT.
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  if (state.mode_saved && state.raw_wanted) tcsetattr(state.mode_fd, TCSANOW, &state.raw);
  state.resumed = 1;
  errno = saved_errno;
}

void catch_signal(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  // A signal the invoker chose to ignore (nohup, a background job) stays ignored.
  if (previous.sa_handler == SIG_IGN && signal_number != SIGPIPE) return;
  sigaction(signal_number, &action, nullptr);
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
  tcsetattr(state.mode_fd, TCSANOW, &state.saved);
  state.mode_saved = 0;
}

bool terminal_takes_sequences() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

void set_terminal_reset_text(int fd, std::string_view text) {
  state.reset_length = 0;
  const std::size_t length = std::min(text.size(), sizeof state.reset_text);
  std::memcpy(state.reset_text, text.data(), length);
  state.reset_fd = fd;
  state.reset_length = static_cast<sig_atomic_t>(length);
}

bool take_resumed() {
  if (!state.resumed) return false;
  state.resumed = 0;
  return true;
}

void restore_terminal() { put_back_display_and_mode(); }

void install_terminal_signal_handlers() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    catch_signal(signal_number, on_fatal_signal);
  }
  catch_signal(SIGTSTP, on_stop_signal);
  catch_signal(SIGCONT, on_continue_signal);
}

}  // namespace vux
