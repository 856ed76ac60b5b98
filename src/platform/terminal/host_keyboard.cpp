#include "platform/terminal/host_keyboard.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_codes.h"

namespace vux {
namespace {

// How long a lone ESC waits for the rest of a sequence.
constexpr int escape_wait_ms = 50;

bool is_pipe(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace

host_keyboard::host_keyboard()
    : output_is_pipe_(isatty(STDOUT_FILENO) != 1 && is_pipe(STDOUT_FILENO)) {
  // Raw mode waits for the first key read when a program at the other end of the pipe (a
  // pager) may be setting the terminal's mode itself, or when the job runs in the background,
  // where touching the terminal would stop it.
  if (isatty(STDIN_FILENO) == 1 && !output_is_pipe_ && terminal_in_foreground(STDIN_FILENO)) {
    mode_ = std::make_unique<raw_mode>(STDIN_FILENO);
  }
}

void host_keyboard::start() {
  if (!mode_) mode_ = std::make_unique<raw_mode>(STDIN_FILENO);
  if (!events_started_) {
    events_started_ = true;
    resumes_seen_ = terminal_resumes();
    resizes_seen_ = terminal_resizes();
  }
}

key host_keyboard::read_key() {
  start();
  return decode_next_key();
}

bool host_keyboard::ready_within(std::chrono::milliseconds wait) {
  if (!pending_bytes_.empty() || input_ended_) return true;
  if (terminal_resumes() != resumes_seen_ || terminal_resizes() != resizes_seen_) return true;
  pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                      {terminal_wake_fd(), POLLIN, 0},
                      {output_is_pipe_ ? STDOUT_FILENO : -1, 0, 0}};
  return ::poll(watched, 3, static_cast<int>(wait.count())) != 0;
}

void host_keyboard::stop() {
  if (mode_) mode_->stop();
}

std::optional<key> host_keyboard::take_terminal_event() {
  const int resumes = terminal_resumes();
  if (resumes != resumes_seen_) {
    resumes_seen_ = resumes;
    return keys::resumed;
  }
  const int resizes = terminal_resizes();
  if (resizes != resizes_seen_) {
    resizes_seen_ = resizes;
    return keys::resized;
  }
  return std::nullopt;
}

key host_keyboard::decode_next_key() {
  for (;;) {
    if (const std::optional<key> event = take_terminal_event()) return *event;
    if (pending_bytes_.empty()) {
      if (input_ended_) return keys::enter;
      wait_for_input();
      continue;
    }
    if (late_cursor_report_ && drop_late_cursor_report()) continue;
    decoded_key decoded = decode_key(pending_bytes_, input_ended_);
    if (decoded.result == decoded_key::outcome::need_more) {
      // The rest of a started sequence comes at once or not at all.
      if (read_more_bytes(true)) continue;
      decoded = decode_key(pending_bytes_, true);
    }
    pending_bytes_.erase(0, decoded.consumed);
    if (decoded.result == decoded_key::outcome::key) return decoded.pressed;
  }
}

// Waits until standard input has bytes, the terminal has news (a resize, a resume), or the
// reader of a piped standard output has gone.
void host_keyboard::wait_for_input() {
  pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                      {terminal_wake_fd(), POLLIN, 0},
                      {output_is_pipe_ ? STDOUT_FILENO : -1, 0, 0}};
  const int ready = ::poll(watched, 3, -1);
  if (ready < 0) {
    if (errno != EINTR) read_more_bytes(false);  // poll itself failed: just read
    return;
  }
  if ((watched[2].revents & (POLLERR | POLLHUP)) != 0) end_for_closed_reader();
  if ((watched[1].revents & POLLIN) != 0) drain_terminal_wake();
  if (watched[0].revents != 0) read_more_bytes(false);
}

void host_keyboard::end_for_closed_reader() {
  ::raise(SIGPIPE);
  // Still here: SIGPIPE is blocked. The keys go on as at the end of input, and the next
  // write tells of the closed pipe.
  output_is_pipe_ = false;
  input_ended_ = true;
}

bool host_keyboard::drop_late_cursor_report() {
  const auto report = find_cursor_report(pending_bytes_);
  if (!report) return false;
  pending_bytes_.erase(report->start, report->length);
  late_cursor_report_ = false;
  return true;
}

// Reads what standard input has. False when the brief wait ran out or input ended.
bool host_keyboard::read_more_bytes(bool wait_briefly) {
  if (wait_briefly) {
    pollfd poll_input{STDIN_FILENO, POLLIN, 0};
    int ready;
    do {
      ready = ::poll(&poll_input, 1, escape_wait_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return false;
  }
  char bytes[256];
  ssize_t got;
  do {
    got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    input_ended_ = true;
    return false;
  }
  pending_bytes_.append(bytes, static_cast<std::size_t>(got));
  return true;
}

}  // namespace vux
