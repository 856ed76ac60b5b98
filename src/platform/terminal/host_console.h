#pragma once

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/terminal/screen_text_sink.h"
#include "platform/terminal/terminal_mode.h"

namespace vux {

/// The console of a Linux process: environment, standard output on descriptor 1 and keys
/// from descriptor 0. A keyboard that is a terminal is in raw mode from the start (unless
/// standard output is a pipe), so that keys typed early are neither echoed nor lost. While a key is
/// awaited with standard output a pipe, a reader that goes away ends the run as a write would
/// (SIGPIPE).
class host_console final : public console {
 public:
  host_console();
  ~host_console() override;

  std::optional<std::string> get_env(const char* name) override;
  void write(std::string_view text) override;
  void write_host_text(std::string_view text) override;
  void write_error(std::string_view text) override;
  void flush() override;
  bool output_is_screen() override { return output_is_terminal_; }
  key read_key() override;
  void start_clean_line() override;

  /// Sends standard output that reaches the screen through `sink` from now on. Null undoes it.
  void set_screen_sink(screen_text_sink* sink) { screen_sink_ = sink; }

  /// Sends standard output held back for a file or a pipe; the screen's text stays.
  void flush_redirected();

  /// Bytes read from the keyboard's terminal by someone else, to be decoded as keys.
  void take_typed_bytes(std::string_view bytes) { pending_bytes_.append(bytes); }

  /// A cursor position report asked for went unanswered in time: if it comes later, it is
  /// dropped instead of being taken for a key.
  void expect_late_cursor_report() { late_cursor_report_ = true; }

  /// True once a write to standard output failed for another reason than a closed reader.
  bool output_failed() const { return output_failed_; }

  /// Flushes, puts the keyboard back and leaves raw mode.
  void finish();

 private:
  key decode_next_key();
  std::optional<key> take_terminal_event();
  void wait_for_input();
  void end_for_closed_reader();
  bool read_more_bytes(bool wait_briefly);
  bool drop_late_cursor_report();

  bool output_is_terminal_ = false;
  bool output_is_plain_terminal_ = false;  // a terminal that takes no sequences
  bool plain_terminal_utf8_ = false;
  bool output_is_pipe_ = false;
  bool output_failed_ = false;
  std::string output_buffer_;
  screen_text_sink* screen_sink_ = nullptr;

  std::unique_ptr<raw_mode> keyboard_mode_;
  std::string pending_bytes_;
  bool input_ended_ = false;
  bool late_cursor_report_ = false;
  bool events_started_ = false;
  int resumes_seen_ = 0;
  int resizes_seen_ = 0;
};

}  // namespace vux
