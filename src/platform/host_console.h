#pragma once

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/terminal_mode.h"

namespace vux {

/// Where standard output goes when it is the screen: the screen model, which draws it.
class screen_text_sink {
 public:
  virtual ~screen_text_sink() = default;
  virtual void write_text(std::string_view text) = 0;
  virtual void flush() = 0;
};

/// The console of a Linux process: environment, standard output on descriptor 1 and keys
/// from descriptor 0.
class host_console final : public console {
 public:
  host_console();
  ~host_console() override;

  std::optional<std::string> get_env(const char* name) override;
  void write(std::string_view text) override;
  void flush() override;
  bool output_is_screen() override { return output_is_terminal_; }
  int read_key() override;

  /// Sends standard output that reaches the screen through `sink` from now on. Null undoes it.
  void set_screen_sink(screen_text_sink* sink) { screen_sink_ = sink; }

  /// True once a write to standard output failed for another reason than a closed reader.
  bool output_failed() const { return output_failed_; }

  /// Flushes, puts the keyboard back and leaves raw mode.
  void finish();

 private:
  int decode_next_key();
  bool read_more_bytes(bool wait_briefly);

  bool output_is_terminal_ = false;
  bool output_failed_ = false;
  std::string output_buffer_;
  screen_text_sink* screen_sink_ = nullptr;

  std::unique_ptr<raw_mode> keyboard_mode_;
  std::string pending_bytes_;
  bool input_ended_ = false;
  int queued_scan_code_ = -1;
};

}  // namespace vux
