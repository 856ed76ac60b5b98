#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/terminal/terminal_video.h"
#include "support/fake_platform.h"
#include "support/fake_terminal.h"

namespace vux::testing {

/// Standard output on the modelled screen (or kept as redirected output when `screen` is
/// false), and keys from a list of DOS key codes; past the list every key is Enter.
class keyed_screen_console final : public console {
 public:
  explicit keyed_screen_console(screen_text_sink& screen_text) : screen_text_(screen_text) {}
  std::optional<std::string> get_env(const char*) override { return std::nullopt; }
  void write(std::string_view text) override;
  void flush() override { screen_text_.flush(); }
  bool output_is_screen() override { return screen; }
  int read_key() override;

  bool screen = true;
  std::string redirected;
  std::deque<int> keys;
  int keys_read = 0;

 private:
  screen_text_sink& screen_text_;
};

/// DOS key codes by name, for keyed_screen_console::keys.
namespace keys {
inline constexpr std::initializer_list<int> home = {0, 71};
inline constexpr std::initializer_list<int> up = {0, 72};
inline constexpr std::initializer_list<int> page_up = {0, 73};
inline constexpr std::initializer_list<int> end = {0, 79};
inline constexpr std::initializer_list<int> down = {0, 80};
inline constexpr std::initializer_list<int> page_down = {0, 81};
inline constexpr std::initializer_list<int> f1 = {0, 59};
inline constexpr std::initializer_list<int> escape = {27};
inline constexpr std::initializer_list<int> enter = {13};
}  // namespace keys

/// A run on the real screen model and terminal video over a fake terminal of `rows` rows and
/// 80 columns, its cursor on the bottom row, the rows counted as the driver counts them.
struct screen_run {
  explicit screen_run(int rows = 25, int page_lines = 25, bool output_on_screen = true);

  /// Queues keys, each a list of codes such as keys::down.
  void press(std::initializer_list<std::initializer_list<int>> pressed);

  const screen_model& model();
  /// Row `row` without its trailing blanks.
  std::string row_text(int row);
  /// Writes lines to standard output, as earlier output on the screen.
  void write_lines(int count);

  fake_terminal terminal;
  terminal_video video{terminal};
  keyed_screen_console con{video};
  counting_files files;
  platform services{files, con, video};
  run r{services};
};

/// True when both screens hold the same characters in the same attributes.
bool same_cells(const screen_model& a, const screen_model& b);

}  // namespace vux::testing
