#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key.h"
#include "platform/terminal/terminal_mode.h"

namespace vux {

/// Keys from descriptor 0. A keyboard that is a terminal is in raw mode from the start
/// (unless standard output is a pipe), so that keys typed early are neither echoed nor lost.
/// While a key is awaited with standard output a pipe, a reader that goes away ends the run
/// as a write would (SIGPIPE).
class host_keyboard {
 public:
  host_keyboard();

  /// Puts the keyboard in raw mode if it is not yet, and from the first call on hears of
  /// resizes and resumes. read_key() does it too.
  void start();

  /// Reads one key, as console::read_key() promises, without flushing anything.
  key read_key();

  /// True when read_key() would not wait: a key, or news of the terminal or of a closed
  /// reader, is there now or comes within `wait`. Takes nothing.
  bool ready_within(std::chrono::milliseconds wait);

  /// Bytes read from the keyboard's terminal by someone else, to be decoded as keys.
  void take_typed_bytes(std::string_view bytes) { pending_bytes_.append(bytes); }

  /// A cursor position report asked for went unanswered in time: if it comes later, it is
  /// dropped instead of being taken for a key.
  void expect_late_cursor_report() { late_cursor_report_ = true; }

  /// Leaves raw mode. Safe to call twice.
  void stop();

 private:
  key decode_next_key();
  std::optional<key> take_terminal_event();
  void wait_for_input();
  void end_for_closed_reader();
  bool read_more_bytes(bool wait_briefly);
  bool drop_late_cursor_report();

  bool output_is_pipe_ = false;
  std::unique_ptr<raw_mode> mode_;
  std::string pending_bytes_;
  bool input_ended_ = false;
  bool late_cursor_report_ = false;
  bool events_started_ = false;
  int resumes_seen_ = 0;
  int resizes_seen_ = 0;
};

}  // namespace vux
