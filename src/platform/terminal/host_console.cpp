#include "platform/terminal/host_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_codes.h"

namespace vux {
namespace {

constexpr std::size_t output_buffer_limit = 64 * 1024;

// How long a lone ESC waits for the rest of a sequence.
constexpr int escape_wait_ms = 50;

}  // namespace

host_console::host_console()
    : output_is_terminal_(isatty(STDOUT_FILENO) == 1 && terminal_takes_sequences()) {
  output_buffer_.reserve(output_buffer_limit);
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
  output_buffer_.append(text);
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

key host_console::read_key() {
  flush();
  if (!keyboard_mode_) keyboard_mode_ = std::make_unique<raw_mode>(STDIN_FILENO);
  return decode_next_key();
}

key host_console::decode_next_key() {
  for (;;) {
    if (pending_bytes_.empty()) {
      if (input_ended_) return keys::enter;
      read_more_bytes(false);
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
