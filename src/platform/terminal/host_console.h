#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/terminal/code_page_glyphs.h"
#include "platform/terminal/host_keyboard.h"
#include "platform/terminal/screen_text_sink.h"
#include "platform/terminal/stdout_buffer.h"

namespace vux {

/// The console of a Linux process: environment, standard output on descriptor 1 (drawn by a
/// screen sink when it is the screen, else held in `held`) and keys from `keyboard`.
class host_console final : public console {
 public:
  host_console(stdout_buffer& held, host_keyboard& keyboard);
  ~host_console() override;

  std::optional<std::string> get_env(const char* name) override;
  void write(std::string_view text) override;
  void write_host_text(std::string_view text) override;
  void write_error(std::string_view text) override;
  void flush() override;
  bool output_is_screen() override { return output_is_terminal_; }
  key read_key() override;
  void set_wait_notice(std::string_view notice) override { wait_notice_ = notice; }
  void set_code_page(int code_page) override;
  void start_clean_line() override;

  /// Sends standard output that reaches the screen through `sink` from now on. Null undoes it.
  void set_screen_sink(screen_text_sink* sink) { screen_sink_ = sink; }

  /// Flushes, and puts the keyboard back.
  void finish();

 private:
  stdout_buffer& held_;
  host_keyboard& keyboard_;
  bool output_is_terminal_ = false;
  bool output_is_plain_terminal_ = false;  // a terminal that takes no sequences
  bool plain_terminal_utf8_ = false;
  bool plain_line_open_ = false;  // the plain terminal's last row has no line break yet
  screen_text_sink* screen_sink_ = nullptr;
  // A notice of the key awaited goes to standard error: output is elsewhere than the
  // terminal where the keys are typed and standard error shows.
  bool notice_aside_ = false;
  std::string wait_notice_;
  // The code page of DOS text, once one other than 437's default is asked for, or the locale
  // asks for UTF-8 in redirected output.
  std::optional<code_page_glyphs> glyphs_;
  bool translate_redirected_ = false;  // the locale writes UTF-8
};

}  // namespace vux
