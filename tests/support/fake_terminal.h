#pragma once

#include <optional>
#include <string>

#include "platform/terminal_port.h"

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
  bool failed() const override { return false; }

  std::optional<terminal_size> size = terminal_size{25, 80};
  std::optional<cursor_position> cursor_answer = cursor_position{24, 0};
  std::string sent;
  int opened = 0;
  int cursor_questions = 0;
};

}  // namespace vux::testing
