#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/key.h"

namespace vux {

/// Environment, standard output and the keyboard.
class console {
 public:
  virtual ~console() = default;

  /// The text of environment variable `name` (exact name), or nothing.
  virtual std::optional<std::string> get_env(const char* name) = 0;

  /// Writes `text` to standard output, in order. Redirected output is buffered.
  virtual void write(std::string_view text) = 0;

  /// Writes text taken from the host, such as a long name, to standard output: on the
  /// screen no byte acts as a control, valid UTF-8 shows as its characters and every other
  /// byte as its code page 437 glyph; redirected, the bytes go as they are.
  virtual void write_host_text(std::string_view text) = 0;

  /// Writes `text` to standard error at once, after what standard output holds.
  virtual void write_error(std::string_view text) = 0;

  /// Sends whatever standard output holds back.
  virtual void flush() = 0;

  /// True when standard output reaches the screen rather than a file or a pipe.
  virtual bool output_is_screen() = 0;

  /// Reads one key without echo. Standard output is flushed first. After the end of input
  /// every call gives Enter. keys::resized and keys::resumed tell what happened to the
  /// terminal since the previous call returned (on the first call, since it began).
  virtual key read_key() = 0;

  /// From now on, while read_key() waits, shows `notice` on standard error and erases it
  /// once the key came, where the user would not see otherwise that a key is awaited:
  /// standard output goes to a file or a pipe, while standard error and standard input are
  /// the terminal. Empty shows nothing. Elsewhere nothing.
  virtual void set_wait_notice(std::string_view notice) { static_cast<void>(notice); }

  /// The DOS code page of the text write() gets from now on: where the locale is UTF-8 (on the
  /// screen, always), its bytes above 127 are written as the characters the code page gives
  /// them. Host text keeps its bytes.
  virtual void set_code_page(int code_page) { static_cast<void>(code_page); }

  /// When standard output is the screen, makes what is written next start on a clean line:
  /// a newline unless the cursor stands at the start of a blank row. Elsewhere nothing.
  virtual void start_clean_line() = 0;
};

}  // namespace vux
