#pragma once

#include <chrono>

#include "platform/terminal/host_keyboard.h"
#include "platform/terminal/terminal_port.h"

namespace vux {

/// The controlling terminal as the screen: standard output when that is a terminal, else
/// /dev/tty when there is one. Cursor reports are read from standard input when that is the
/// same terminal (bytes typed meanwhile go to `keyboard`), else from /dev/tty.
/// A dumb terminal is no screen.
class host_terminal final : public terminal_port {
 public:
  static constexpr std::chrono::milliseconds default_cursor_report_wait{200};

  /// `cursor_report_wait`: how long the terminal may take to say where its cursor is.
  explicit host_terminal(host_keyboard& keyboard,
                         std::chrono::milliseconds cursor_report_wait = default_cursor_report_wait);
  ~host_terminal() override;
  host_terminal(const host_terminal&) = delete;
  host_terminal& operator=(const host_terminal&) = delete;

  std::optional<terminal_size> open() override;
  void send(std::string_view bytes) override;
  std::optional<cursor_position> ask_cursor() override;
  bool resumed() override;
  std::optional<terminal_size> resized() override;
  void set_leave_text(std::string_view bytes) override;
  bool failed() const override { return failed_; }

 private:
  host_keyboard& keyboard_;
  std::chrono::milliseconds cursor_report_wait_;
  int out_fd_ = -1;
  int in_fd_ = -1;
  bool in_is_keyboard_ = false;
  int opened_out_fd_ = -1;  // descriptors this object opened and closes
  int opened_in_fd_ = -1;
  bool failed_ = false;
  int resumes_seen_ = 0;
  int resizes_seen_ = 0;
  bool size_unsure_ = false;
};

}  // namespace vux
