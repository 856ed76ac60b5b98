#pragma once

#include <optional>
#include <string_view>

#include "platform/video_bios.h"

namespace vux {

struct terminal_size {
  int rows = 25;
  int columns = 80;
};

/// The terminal a screen draws on, opened only when the screen first needs it.
class terminal_port {
 public:
  virtual ~terminal_port() = default;

  /// Finds the terminal and its size; nothing when there is none. Called once.
  virtual std::optional<terminal_size> open() = 0;

  /// Sends `bytes` as they are. REQUIRES: open() found a terminal.
  virtual void send(std::string_view bytes) = 0;

  /// Asks the terminal where its cursor is and waits briefly for the answer; nothing when
  /// none came in time. Keys typed meanwhile go to the keyboard. REQUIRES: open() found one.
  virtual std::optional<cursor_position> ask_cursor() = 0;

  /// True once after the program was stopped and resumed: the terminal may show something
  /// else now, its cursor anywhere.
  virtual bool resumed() = 0;

  /// The terminal's new size, once after it changed; nothing while it has not.
  virtual std::optional<terminal_size> resized() = 0;

  /// What is to be sent, after the terminal is put back, if a signal ends or stops the run
  /// now (empty: nothing). REQUIRES: at most 63 bytes.
  virtual void set_leave_text(std::string_view bytes) = 0;

  /// True once sending failed (the terminal went away).
  virtual bool failed() const = 0;
};

}  // namespace vux
