#include "platform/terminal/host_console.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/plain_text.h"
#include "platform/terminal/terminal_codes.h"

namespace vux {
namespace {

constexpr std::size_t output_buffer_limit = 64 * 1024;

// How long a lone ESC waits for the rest of a sequence.
constexpr int escape_wait_ms = 50;

std::string_view env_text(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

bool is_pipe(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

}  // namespace

host_console::host_console() {
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  output_is_terminal_ = terminal && terminal_takes_sequences();
  output_is_plain_terminal_ = terminal && !output_is_terminal_;
  plain_terminal_utf8_ = locale_is_utf8(env_text("LC_ALL"), env_text("LC_CTYPE"), env_text("LANG"));
  output_is_pipe_ = !terminal && is_pipe(STDOUT_FILENO);
  output_buffer_.reserve(output_buffer_limit);
  // Raw mode waits for the first key read when a program at the other end of the pipe (a
  // pager) may be setting the terminal's mode itself, or when the job runs in the background,
  // where touching the terminal would stop it.
  if (isatty(STDIN_FILENO) == 1 && !output_is_pipe_ && terminal_in_foreground(STDIN_FILENO)) {
    keyboard_mode_ = std::make_unique<raw_mode>(STDIN_FILENO);
  }
}

host_console::~host_console() { finish(); }

std::optional<std::string> host_console::get_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void host_console::write(std::string_view text) {
  if (output_is_terminal_ && screen_sink_ != nullptr) {
    screen_sink_->write_text(text);
    return;
  }
  if (output_is_plain_terminal_) {
    append_plain_terminal_text(output_buffer_, text, plain_terminal_utf8_);
  } else {
    output_buffer_.append(text);
  }
  if (output_buffer_.size() >= output_buffer_limit) flush();
}

void host_console::write_host_text(std::string_view text) {
  if (output_is_terminal_ && screen_sink_ != nullptr) {
    screen_sink_->write_host_text(text);
    return;
  }
  write(text);
}

void host_console::write_error(std::string_view text) {
  flush();
  // A message names paths and images, which may hold any byte; on a terminal none of them may
  // act as a control, and each message stays one line.
  std::string shown;
  if (isatty(STDERR_FILENO) == 1) {
    shown.assign(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto byte = static_cast<unsigned char>(shown[i]);
      const bool line_end = byte == '\n' && i + 1 == shown.size();
      if ((byte < 0x20 && !line_end) || byte == 0x7f) shown[i] = '?';
    }
    text = shown;
  }
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to say it
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void host_console::flush() {
  if (screen_sink_ != nullptr) screen_sink_->flush();
  flush_redirected();
}

void host_console::flush_redirected() {
  std::size_t done = 0;
  while (done < output_buffer_.size() && !output_failed_) {
    const ssize_t written =
        ::write(STDOUT_FILENO, output_buffer_.data() + done, output_buffer_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      output_failed_ = true;  // a closed reader ends the run through SIGPIPE instead
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  output_buffer_.clear();
}

void host_console::start_clean_line() {
  if (output_is_terminal_ && screen_sink_ != nullptr) screen_sink_->start_clean_line();
}

key host_console::read_key() {
  flush();
  if (!keyboard_mode_) keyboard_mode_ = std::make_unique<raw_mode>(STDIN_FILENO);
  if (!events_started_) {
    events_started_ = true;
    resumes_seen_ = terminal_resumes();
    resizes_seen_ = terminal_resizes();
  }
  if (screen_sink_ != nullptr) screen_sink_->key_wait(true);
  const key pressed = decode_next_key();
  if (screen_sink_ != nullptr) screen_sink_->key_wait(false);
  return pressed;
}

std::optional<key> host_console::take_terminal_event() {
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

key host_console::decode_next_key() {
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
void host_console::wait_for_input() {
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

void host_console::end_for_closed_reader() {
  ::raise(SIGPIPE);
  // Still here: SIGPIPE is blocked. The keys go on as at the end of input, and the next
  // write tells of the closed pipe.
  output_is_pipe_ = false;
  input_ended_ = true;
}

bool host_console::drop_late_cursor_report() {
  const auto report = find_cursor_report(pending_bytes_);
  if (!report) return false;
  pending_bytes_.erase(report->start, report->length);
  late_cursor_report_ = false;
  return true;
}

// Reads what standard input has. False when the brief wait ran out or input ended.
bool host_console::read_more_bytes(bool wait_briefly) {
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

void host_console::finish() {
  flush();
  if (keyboard_mode_) keyboard_mode_->stop();
}

}  // namespace vux
