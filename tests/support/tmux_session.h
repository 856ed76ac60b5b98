#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vux::testing {

using namespace std::chrono_literals;

struct tmux_options {
  int rows = 25;
  int columns = 80;
  std::string working_dir;                 // empty: the session's own temporary folder
  std::map<std::string, std::string> env;  // for the shell and what it runs
};

struct pane_cursor {
  int row = -1;
  int column = -1;
  friend bool operator==(const pane_cursor&, const pane_cursor&) = default;
};

/// An interactive shell (sh, prompt "$ ") in a detached tmux pane of a given size, on a
/// private tmux server that ends with the session. `vux` on its command line is the built
/// program. A wait that runs out fails the test and shows the pane.
///
///   tmux_session s(25);
///   s.run("vux -h");
///   s.wait_for("Press any key");
///   s.send("Enter");
class tmux_session {
 public:
  /// True when tmux can be run and VUX_SKIP_TERMINAL_TESTS is not set; tests GTEST_SKIP
  /// without it.
  static bool available();

  explicit tmux_session(tmux_options options = {});
  /// A pane of `rows` rows and 80 columns, in the session's own folder.
  explicit tmux_session(int rows) : tmux_session(options_of_rows(rows)) {}
  ~tmux_session();
  tmux_session(const tmux_session&) = delete;
  tmux_session& operator=(const tmux_session&) = delete;

  /// Types `command_line` at the prompt and presses Enter, once the shell has echoed it.
  void run(const std::string& command_line);

  /// Types `text` as it is.
  void type(std::string_view text);
  /// Presses a key `times` times, by its tmux name: "Enter", "Escape", "Up", "C-c", "C-z".
  void send(const std::string& key, int times = 1);
  /// Sends raw bytes as if typed, such as "\x1bOA".
  void send_bytes(std::string_view bytes);

  /// Fills the pane with lines of output, so that the next command is typed on its bottom row.
  void fill_with_lines();

  /// Gives the pane a new size, as a user resizing the terminal's window does.
  void resize(int rows, int columns);

  /// The pane's rows, without trailing blanks.
  std::vector<std::string> screen();
  /// The pane's scrolled-off history and then its rows.
  std::vector<std::string> history_and_screen();
  /// The pane's rows with their colours as SGR sequences (tmux's capture-pane -e), which carry
  /// on from row to row; blanks in colour are kept.
  std::vector<std::string> screen_with_colours();
  pane_cursor cursor();
  /// The name of the program the shell runs in the foreground ("sh" when none).
  std::string foreground_command();
  /// The process id of the program the shell runs, or -1.
  pid_t program_pid();
  /// The path of the pane's terminal device, as its programs have it.
  std::string pane_tty();

  /// Waits until `text` shows on the pane.
  bool wait_for(std::string_view text, std::chrono::milliseconds timeout = 5s);
  /// Waits until `ready` holds for the pane's rows; `what` names it in a failure.
  bool wait_for_screen(const std::function<bool(const std::vector<std::string>&)>& ready,
                       std::string_view what, std::chrono::milliseconds timeout = 5s);
  /// Waits until the pane's terminal is in raw mode (no line editing, no echo), as a program
  /// that reads its keys one by one has put it.
  bool wait_for_raw_mode(std::chrono::milliseconds timeout = 5s);
  /// Waits until the program has ended and the shell's prompt waits on the cursor's row.
  bool wait_for_prompt(std::chrono::milliseconds timeout = 5s);

  /// `stty -a` as the shell sees the terminal now. REQUIRES: the shell is at its prompt.
  std::string stty();

  /// Everything the pane's programs write to the terminal from now on is kept, byte for byte.
  void record_output();
  /// What was written since record_output().
  std::string recorded_output();

  /// The session's temporary folder, removed at the end.
  const std::string& folder() const { return folder_; }

  /// The pane as text, for failure messages.
  std::string dump();

 private:
  static tmux_options options_of_rows(int rows) {
    tmux_options options;
    options.rows = rows;
    return options;
  }
  std::string tmux(std::vector<std::string> args, bool check = true);

  tmux_options options_;
  std::string folder_;
  std::string socket_;
  std::string recording_;
};

}  // namespace vux::testing

/// Skips the test when there is no tmux to run it in.
#define SKIP_WITHOUT_TMUX()                           \
  do {                                                \
    if (!::vux::testing::tmux_session::available()) { \
      GTEST_SKIP() << "no tmux to run in";            \
    }                                                 \
  } while (0)
