#include "platform/terminal/host_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

constexpr std::chrono::milliseconds notice_delay{150};

const code_page_glyphs& default_glyphs() {
  static const code_page_glyphs glyphs;
  return glyphs;
}

void write_to_errors(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to say it
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The columns of the terminal on standard error; 80 where it does not say.
std::size_t error_columns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

}  // namespace

host_console::host_console(stdout_buffer& held, host_keyboard& keyboard)
    : held_(held), keyboard_(keyboard) {
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  output_is_terminal_ = terminal && terminal_takes_sequences();
  output_is_plain_terminal_ = terminal && !output_is_terminal_;
  plain_terminal_utf8_ = locale_is_utf8(env_text("LC_ALL"), env_text("LC_CTYPE"), env_text("LANG"));
  translate_redirected_ = plain_terminal_utf8_ && !terminal;
  notice_aside_ = !terminal && isatty(STDERR_FILENO) == 1 && isatty(STDIN_FILENO) == 1;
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
    append_plain_terminal_text(held_.held(), text, plain_terminal_utf8_,
                               glyphs_ ? &*glyphs_ : nullptr);
    if (!text.empty()) plain_line_open_ = text.back() != '\n';
  } else if (translate_redirected_) {
    // A byte above 127 in a name is a DOS character, and UTF-8 is what a reader expects.
    const code_page_glyphs& glyphs = glyphs_ ? *glyphs_ : default_glyphs();
    glyphs.append_translated(held_.held(), text);
  } else {
    held_.held().append(text);
  }
  if (held_.full()) flush();
}

void host_console::set_code_page(int code_page) {
  if (glyphs_ && glyphs_->code_page() == code_page) return;
  std::optional<code_page_glyphs> glyphs = code_page_glyphs::of(code_page);
  if (!glyphs) {
    write_error("vux: code page " + std::to_string(code_page) +
                " cannot be read here (iconv does not know it): names show in code page 437\n");
    glyphs = code_page_glyphs();
  }
  glyphs_ = std::move(glyphs);
  if (screen_sink_ != nullptr) screen_sink_->set_glyphs(&*glyphs_);
}

void host_console::write_host_text(std::string_view text) {
  if (output_is_terminal_ && screen_sink_ != nullptr) {
    screen_sink_->write_host_text(text);
    return;
  }
  if (output_is_plain_terminal_) {
    append_plain_terminal_text(held_.held(), text, plain_terminal_utf8_);
    if (!text.empty()) plain_line_open_ = text.back() != '\n';
  } else {
    held_.held().append(text);  // the host's own bytes, in no DOS code page
  }
  if (held_.full()) flush();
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
  write_to_errors(text);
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
  std::string erase;
  // A moment first, for a key typed ahead, and for the program the output goes to (grep, head)
  // to show what it has on the terminal before the notice does.
  if (notice_aside_ && !wait_notice_.empty() && !keyboard_.ready_within(notice_delay)) {
    // One row, cut to the terminal's width, so that a carriage return takes it all back.
    const std::string_view shown =
        std::string_view(wait_notice_).substr(0, std::max<std::size_t>(error_columns(), 2) - 1);
    erase.assign(1, '\r').append(shown.size(), ' ').push_back('\r');
    set_terminal_aside_text(erase);
    write_to_errors(shown);
  }
  const key pressed = keyboard_.read_key();
  if (!erase.empty()) {
    set_terminal_aside_text({});
    write_to_errors(erase);
  }
  if (screen_sink_ != nullptr) screen_sink_->key_wait(false);
  return pressed;
}

void host_console::finish() {
  // A terminal that takes no sequences gets no clean line from a screen: its last row is
  // ended here, so that the shell's prompt starts a row of its own.
  if (plain_line_open_) held_.held() += '\n';
  plain_line_open_ = false;
  flush();
  keyboard_.stop();
}

}  // namespace vux
