/*
 * Finds the descriptors on which the screen is drawn and the terminal's answers are read, then
 * sends bytes and asks for the cursor position through them. open() must succeed before anything
 * is sent, as it chooses out_fd_ and in_fd_. Resizes and resumes are noticed by comparing counters
 * with the values last seen, so each change is reported once to whoever asks. Typed bytes that
 * arrive mixed with a cursor report are handed on to the keyboard when both read the same input.
 */
#include "platform/terminal/host_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/terminal/terminal_codes.h"
#include "platform/terminal/terminal_mode.h"

namespace vux {
namespace {

// O_NOCTTY keeps the open from giving the process a controlling terminal, and O_CLOEXEC keeps the
// descriptor out of programs it executes.
int open_controlling_terminal() { return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

// Compares the device numbers of two character devices; a descriptor that cannot be examined
// matches nothing.
bool same_terminal(int a, int b) {
  struct stat first {
  }, second{};
  if (fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
  return S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

terminal_size size_of(int fd) {
  terminal_size size;
  winsize window{};
  if (ioctl(fd, TIOCGWINSZ, &window) == 0) {
    // Rows and columns are judged separately: a zero means the terminal does not know, and that
    // field keeps its initial value.
    if (window.ws_row > 0) size.rows = window.ws_row;
    if (window.ws_col > 0) size.columns = window.ws_col;
  }
  return size;
}

}  // namespace

host_terminal::host_terminal(host_keyboard& keyboard, std::chrono::milliseconds cursor_report_wait)
    : keyboard_(keyboard), cursor_report_wait_(cursor_report_wait) {}

host_terminal::~host_terminal() {
  // Closes only what open() opened itself. in_fd_ and out_fd_ may be standard descriptors, or both
  // the same one, so closing through them would be wrong.
  if (opened_in_fd_ >= 0) ::close(opened_in_fd_);
  if (opened_out_fd_ >= 0) ::close(opened_out_fd_);
}

std::optional<terminal_size> host_terminal::open() {
  if (!terminal_takes_sequences()) return std::nullopt;
  if (isatty(STDOUT_FILENO) == 1) {
    out_fd_ = STDOUT_FILENO;
  } else {
    opened_out_fd_ = open_controlling_terminal();
    if (opened_out_fd_ < 0) return std::nullopt;
    out_fd_ = opened_out_fd_;
  }
  // The counters are read before the size, so a resize that falls in between is still reported by
  // resized().
  resumes_seen_ = terminal_resumes();
  resizes_seen_ = terminal_resizes();
  const terminal_size size = size_of(out_fd_);
  if (isatty(STDIN_FILENO) == 1 && same_terminal(STDIN_FILENO, out_fd_)) {
    in_fd_ = STDIN_FILENO;
    in_is_keyboard_ = true;
  } else if (out_fd_ == opened_out_fd_) {
    in_fd_ = out_fd_;
  } else {
    opened_in_fd_ = open_controlling_terminal();
    if (opened_in_fd_ >= 0 && !same_terminal(opened_in_fd_, out_fd_)) {
      ::close(opened_in_fd_);
      opened_in_fd_ = -1;
    }
    in_fd_ = opened_in_fd_;
  }
  set_terminal_reset_text(out_fd_, display_reset_code);
  return size;
}

void host_terminal::send(std::string_view bytes) {
  while (!bytes.empty() && !failed_) {
    const ssize_t written = ::write(out_fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      // A non-blocking terminal has no room now: wait up to 100 ms for some, then try the same
      // bytes again.
      pollfd ready{out_fd_, POLLOUT, 0};
      ::poll(&ready, 1, 100);
      continue;
    }
    if (written <= 0) {
      // The flag stays set, so later sends do nothing and ask_cursor() gives up at once.
      failed_ = true;  // the terminal has gone away
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool host_terminal::resumed() {
  const int resumes = terminal_resumes();
  if (resumes == resumes_seen_) return false;
  resumes_seen_ = resumes;
  // A stopped job hears of no resize: the terminal may have another size now.
  size_unsure_ = true;
  return true;
}

std::optional<terminal_size> host_terminal::resized() {
  const int resizes = terminal_resizes();
  // A resume forces one fresh look at the size even when the resize counter has not moved.
  if (out_fd_ < 0 || (resizes == resizes_seen_ && !size_unsure_)) return std::nullopt;
  resizes_seen_ = resizes;
  size_unsure_ = false;
  return size_of(out_fd_);
}

void host_terminal::set_leave_text(std::string_view bytes) { set_terminal_leave_text(bytes); }

std::optional<cursor_position> host_terminal::ask_cursor() {
  if (in_fd_ < 0 || failed_) return std::nullopt;
  // The answer comes only without the line discipline's buffering and echo; when the
  // keyboard's raw mode is on already, this does nothing.
  raw_mode answer_mode(in_fd_);
  send(cursor_report_request);
  if (failed_) return std::nullopt;
  // One deadline covers the whole exchange, so interrupted waits and partial answers do not extend
  // it.
  const auto deadline = std::chrono::steady_clock::now() + cursor_report_wait_;
  std::string got;
  for (;;) {
    if (const auto report = find_cursor_report(got)) {
      // Keys typed around the answer stay in order: "a", ESC[5;7R, "b" leaves "ab" for the
      // keyboard.
      got.erase(report->start, report->length);
      if (in_is_keyboard_) keyboard_.take_typed_bytes(got);
      return report->position;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so less than 1 ms counts as expired. A negative timeout must not
    // reach poll, which would then wait without end.
    if (left.count() <= 0) break;
    pollfd input{in_fd_, POLLIN, 0};
    const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char bytes[256];
    const ssize_t count = ::read(in_fd_, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    got.append(bytes, static_cast<std::size_t>(count));
  }
  if (in_is_keyboard_) {
    // No report came in time, but the bytes read so far may be keys or the beginning of a report,
    // so the keyboard gets them and is told to drop a late one.
    keyboard_.take_typed_bytes(got);
    keyboard_.expect_late_cursor_report();
  }
  return std::nullopt;
}

}  // namespace vux
