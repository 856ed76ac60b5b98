/*
 * Wires the keyboard, terminal, video and console together and shuts them down in order: the
 * console first, because it may still write to the video, then the video, then the terminal
 * itself.
 */
#include "platform/terminal/terminal_io.h"

#include <unistd.h>

#include "platform/terminal/terminal_mode.h"

namespace vux {

terminal_io::terminal_io()
    : terminal_(keyboard_),
      video_(terminal_, [this] { held_.flush(); }),
      console_(held_, keyboard_) {
  // Only what reaches the screen goes through it; redirected output never does.
  console_.set_screen_sink(&video_);
}

terminal_io::~terminal_io() {
  console_.finish();
  video_.finish();
  console_.set_screen_sink(nullptr);
}

int terminal_io::finish(int code) {
  console_.finish();
  video_.finish();
  restore_terminal();
  // A failed screen counts only when standard output goes there; redirected output is judged by
  // its own buffer.
  const bool screen_output_failed = console_.output_is_screen() && video_.output_failed();
  if (held_.failed() || screen_output_failed) {
    static constexpr char message[] = "vux: cannot write standard output\n";
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    return 1;
  }
  return code;
}

}  // namespace vux
