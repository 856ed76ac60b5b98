#pragma once

#include "platform/console.h"
#include "platform/terminal/host_console.h"
#include "platform/terminal/host_keyboard.h"
#include "platform/terminal/host_terminal.h"
#include "platform/terminal/stdout_buffer.h"
#include "platform/terminal/terminal_video.h"
#include "platform/video_bios.h"

namespace vux {

/// The console and the screen of a Linux process, each using only those built before it: the
/// console writes what reaches the screen through the video BIOS, which draws on the
/// terminal, which hands the keys typed during a cursor report to the keyboard the console
/// reads. Standard output that no screen draws is held in one buffer, which the video BIOS
/// writes out before it draws.
class terminal_io {
 public:
  terminal_io();
  ~terminal_io();
  terminal_io(const terminal_io&) = delete;
  terminal_io& operator=(const terminal_io&) = delete;

  console& con() { return console_; }
  video_bios& video() { return video_; }

  /// Ends the run: flushes standard output, gives the shell a clean line on the screen and
  /// puts the terminal back. Returns the exit code to leave with, which is 1 instead of `code`
  /// when standard output could not be written.
  int finish(int code);

 private:
  stdout_buffer held_;
  host_keyboard keyboard_;
  host_terminal terminal_;
  terminal_video video_;
  host_console console_;
};

}  // namespace vux
