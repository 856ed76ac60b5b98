#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/terminal/screen_text_sink.h"
#include "platform/terminal/terminal_port.h"

namespace vux::testing {

/// A terminal that keeps what it was sent. Without a size it is no terminal at all.
class fake_terminal final : public terminal_port {
 public:
  std::optional<terminal_size> open() override {
    ++opened;
    return size;
  }
  void send(std::string_view bytes) override { sent.append(bytes); }
  std::optional<cursor_position> ask_cursor() override {
    ++cursor_questions;
    return cursor_answer;
  }
  bool resumed() override { return std::exchange(resumed_since, false); }
  std::optional<terminal_size> resized() override { return std::exchange(resized_to, {}); }
  void set_leave_text(std::string_view bytes) override { leave_text = bytes; }
  bool failed() const override { return false; }

  /// The terminal takes a new size and tells it.
  void resize(int rows, int columns) {
    size = terminal_size{rows, columns};
    resized_to = size;
  }

  bool resumed_since = false;
  std::optional<terminal_size> resized_to;
  std::optional<terminal_size> size = terminal_size{25, 80};
  std::optional<cursor_position> cursor_answer = cursor_position{24, 0};
  std::string sent;
  std::string leave_text;
  int opened = 0;
  int cursor_questions = 0;
};

/// Standard output that reaches a screen, as the host console's does on a terminal, or that
/// is kept as redirected output when `screen` is false.
class screen_console final : public console {
 public:
  explicit screen_console(screen_text_sink& screen_text) : screen_text_(screen_text) {}
  std::optional<std::string> get_env(const char*) override { return std::nullopt; }
  void write(std::string_view text) override {
    if (screen) {
      screen_text_.write_text(text);
    } else {
      redirected.append(text);
    }
  }
  void write_host_text(std::string_view text) override {
    if (screen) {
      screen_text_.write_host_text(text);
    } else {
      redirected.append(text);
    }
  }
  void write_error(std::string_view text) override { errors.append(text); }
  void flush() override {}
  bool output_is_screen() override { return screen; }
  key read_key() override { return keys::enter; }
  void start_clean_line() override {
    if (screen) screen_text_.start_clean_line();
  }

  bool screen = true;
  std::string redirected;
  std::string errors;

 private:
  screen_text_sink& screen_text_;
};

}  // namespace vux::testing
