#include "platform/terminal/host_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host_text.h"
#include "platform/terminal/plain_text.h"
#include "platform/terminal/terminal_mode.h"

namespace vux {
namespace {

std::string_view env_text(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

host_console::host_console(stdout_buffer& held, host_keyboard& keyboard)
    : held_(held), keyboard_(keyboard) {
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  output_is_terminal_ = terminal && terminal_takes_sequences();
  output_is_plain_terminal_ = terminal && !output_is_terminal_;
  plain_terminal_utf8_ = locale_is_utf8(env_text("LC_ALL"), env_text("LC_CTYPE"), env_text("LANG"));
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
    append_plain_terminal_text(held_.held(), text, plain_terminal_utf8_);
  } else {
    held_.held().append(text);
  }
  if (held_.full()) flush();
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
  // act as a control (C1 controls in UTF-8 too) or turn the text around, and each message
  // stays one line: such a character, and a byte that is no UTF-8, shows as "?".
  std::string shown;
  if (isatty(STDERR_FILENO) == 1) {
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\n' && i + 1 == text.size()) {
        shown += '\n';
        break;
      }
      const host_glyph glyph = next_host_glyph(text.substr(i));
      const bool plain = byte >= 0x20 && byte < 0x7F;
      if (plain || glyph.as_text) {
        shown.append(text.substr(i, glyph.bytes));
      } else {
        shown += '?';
      }
      i += glyph.bytes;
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
  held_.flush();
}

void host_console::start_clean_line() {
  if (output_is_terminal_ && screen_sink_ != nullptr) screen_sink_->start_clean_line();
}

key host_console::read_key() {
  flush();
  keyboard_.start();
  if (screen_sink_ != nullptr) screen_sink_->key_wait(true);
  const key pressed = keyboard_.read_key();
  if (screen_sink_ != nullptr) screen_sink_->key_wait(false);
  return pressed;
}

void host_console::finish() {
  flush();
  keyboard_.stop();
}

}  // namespace vux
