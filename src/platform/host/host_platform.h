#pragma once

#include <memory>

#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "platform/platform.h"
#include "platform/terminal/host_console.h"
#include "platform/terminal/host_terminal.h"
#include "platform/terminal/terminal_video.h"

namespace vux {

/// The platform of a Linux process: the console, the drives and the terminal's screen.
class host_platform {
 public:
  host_platform();
  ~host_platform();

  /// Puts the terminal back on the signals that end or stop the process. Called once, first.
  static void install_signal_handlers();

  /// Sets the C library's memory allocation up for the large tables of large folders.
  /// Called once, before anything is allocated.
  static void tune_memory();

  platform& services() { return services_; }

  /// Ends the run: flushes standard output, gives the shell a clean line on the screen and
  /// puts the terminal back. Returns the exit code to leave with, which is 1 instead of `code`
  /// when standard output could not be written.
  int finish(int code);

 private:
  host_console console_;
  host_terminal terminal_;
  terminal_video video_;
  drive_table drives_;  // also tells where host paths lead
  drive_files files_;
  platform services_;
};

}  // namespace vux
