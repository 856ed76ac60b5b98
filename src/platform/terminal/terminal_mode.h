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

  /// Puts the terminal back as it was found, when VUX is in its foreground; a terminal that
  /// belongs to another job now is left alone. Safe to call twice, and on a terminal that has
  /// gone away.
  void stop();

  bool active() const { return active_; }

 private:
  bool active_ = false;
};

/// False when TERM says the terminal takes no control sequences ("dumb"): then no screen is
/// drawn on it, and its text carries no control byte.
bool terminal_takes_sequences();

/// True unless `fd` is a terminal whose foreground is another job's.
bool terminal_in_foreground(int fd);

/// Text that puts the terminal's display back (colours, scroll region, cursor), sent to `fd`
/// whenever the terminal is restored. A screen that has drawn sets it; empty sends nothing.
/// REQUIRES: `text` holds at most 63 bytes.
void set_terminal_reset_text(int fd, std::string_view text);

/// Text sent after the reset text when a signal ends or stops the run: while a key is
/// awaited, it brings the cursor below what is drawn, on a clean line. Empty sends nothing.
/// REQUIRES: `text` holds at most 63 bytes.
void set_terminal_leave_text(std::string_view text);

/// Text written to standard error when a signal ends or stops the run: what erases a notice
/// shown there while a key is awaited. Empty sends nothing.
/// REQUIRES: `text` holds at most 256 bytes.
void set_terminal_aside_text(std::string_view text);

/// Restores the terminal now, when VUX is in its foreground: the display reset text, then
/// the saved mode. Async-signal-safe.
void restore_terminal();

/// How many times so far the run was resumed after a stop (SIGCONT): the shell may have
/// written on the terminal meanwhile.
int terminal_resumes();

/// How many times so far the terminal changed its size (SIGWINCH).
int terminal_resizes();

/// A descriptor that becomes readable when the run is resumed or the terminal resized, so
/// that a wait for a key can end for it; -1 before the handlers are installed.
int terminal_wake_fd();

/// Empties terminal_wake_fd().
void drain_terminal_wake();

/// Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (restore, then die of the same signal
/// so that the shell sees the real cause), SIGTSTP and SIGCONT (restore while stopped, raw
/// mode again on resume in the foreground; a stopped run dies of those signals at once), and
/// SIGWINCH.
void install_terminal_signal_handlers();

}  // namespace vux
