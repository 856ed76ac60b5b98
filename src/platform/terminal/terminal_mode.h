#pragma once

#include <string_view>

namespace vux {

/// Raw keyboard mode on a terminal (no echo, one byte at a time, Ctrl-C still a signal),
/// put back on every way out: stop(), the destructor, and the fatal signals that
/// install_terminal_signal_handlers() catches. Only one can be active at a time.
class raw_mode {
 public:
  /// Enters raw mode on `fd` when it is a terminal; otherwise does nothing.
  explicit raw_mode(int fd);
  ~raw_mode();
  raw_mode(const raw_mode&) = delete;
  raw_mode& operator=(const raw_mode&) = delete;

  /// Puts the terminal back as it was found. Safe to call twice, and on a terminal that has
  /// gone away.
  void stop();

  bool active() const { return active_; }

 private:
  bool active_ = false;
};

/// False when TERM says the terminal takes no control sequences ("dumb"): then it is written
/// to as a file is, and no screen is drawn on it.
bool terminal_takes_sequences();

/// Text that puts the terminal's display back (colours, scroll region, cursor), sent to `fd`
/// whenever the terminal is restored. A screen that has drawn sets it; empty sends nothing.
/// REQUIRES: `text` holds at most 63 bytes.
void set_terminal_reset_text(int fd, std::string_view text);

/// Restores the terminal now: the display reset text, then the saved mode. Async-signal-safe.
void restore_terminal();

/// True once after each resume from a stop (SIGCONT): the shell may have written on the
/// terminal meanwhile.
bool take_resumed();

/// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (restore, then die of the same signal
/// so that the shell sees the real cause), and SIGTSTP and SIGCONT (restore while stopped,
/// raw mode again on resume).
void install_terminal_signal_handlers();

}  // namespace vux
