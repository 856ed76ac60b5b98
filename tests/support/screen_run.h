#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key.h"
#include "platform/terminal/terminal_video.h"
#include "screen/page_io.h"
#include "screen/screen.h"
#include "support/fake_platform.h"
#include "support/fake_terminal.h"

namespace vux::testing {

/// Standard output on the modelled screen (or kept as redirected output when `screen` is
/// false), and keys from a list; past the list every key is Enter.
class keyed_screen_console final : public console {
 public:
  explicit keyed_screen_console(screen_text_sink& screen_text) : screen_text_(screen_text) {}
  std::optional<std::string> get_env(const char*) override { return std::nullopt; }
  void write(std::string_view text) override;
  void write_host_text(std::string_view text) override;
  void write_error(std::string_view text) override { errors.append(text); }
  void flush() override { screen_text_.flush(); }
  bool output_is_screen() override { return screen; }
  key read_key() override;
  void start_clean_line() override {
    if (screen) screen_text_.start_clean_line();
  }

  bool screen = true;
  std::string redirected;
  std::string written;  // all standard output, on the screen or not
  std::string errors;
  std::deque<key> keys;
  int keys_read = 0;
  std::function<void()> on_read_key;  // runs at every key read, before the key is taken

 private:
  screen_text_sink& screen_text_;
};

/// The real screen model and terminal video over a fake terminal of `rows` rows and
/// `columns` columns, its cursor on the bottom row, the rows counted as the driver counts them,
/// and the page of `page_lines` in attribute 07h.
struct screen_run {
  explicit screen_run(int rows = 25, int page_lines = 25, bool output_on_screen = true,
                      int columns = 80);

  /// Queues keys, such as keys::down.
  void press(std::initializer_list<key> pressed);

  const screen_model& model();
  /// Row `row` without its trailing blanks.
  std::string row_text(int row);
  /// Writes lines to standard output, as earlier output on the screen.
  void write_lines(int count);

  fake_terminal terminal;
  terminal_video video{terminal};
  keyed_screen_console con{video};
  counting_files files;
  platform services{files, files, con, video};
  screen scr{video, con};
  page_io io{con, scr};
};

/// True when both screens hold the same characters in the same attributes.
bool same_cells(const screen_model& a, const screen_model& b);

}  // namespace vux::testing
