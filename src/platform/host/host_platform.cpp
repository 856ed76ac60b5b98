#include "platform/host/host_platform.h"

#include <malloc.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/terminal_mode.h"

namespace vux {

host_platform::host_platform()
    : terminal_(console_),
      video_(terminal_, [this] { console_.flush_redirected(); }),
      drives_(read_drive_settings(),
              [this](std::string_view problem) {
                console_.write_error("vux: " + std::string(problem) + "\n");
              }),
      files_(drives_),
      services_{files_, drives_, console_, video_} {
  // Only what reaches the screen goes through it; redirected output never does.
  console_.set_screen_sink(&video_);
}

void host_platform::tune_memory() {
  // The tables of a large folder come and go as a few blocks of many megabytes. The C
  // library's threshold for giving such blocks back to the system rises with the first of
  // them let go, and then keeps tens of megabytes that are no longer used; a fixed one gives
  // them back. Blocks below it stay a while once let go, so that the paths and lines of a
  // deep tree, a hundred kilobytes each, are not mapped afresh for every folder.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 4 << 20);
}

host_platform::~host_platform() {
  console_.finish();
  video_.finish();
  console_.set_screen_sink(nullptr);
}

void host_platform::install_signal_handlers() { install_terminal_signal_handlers(); }

int host_platform::finish(int code) {
  console_.finish();
  video_.finish();
  restore_terminal();
  const bool screen_output_failed = console_.output_is_screen() && video_.output_failed();
  if (console_.output_failed() || screen_output_failed) {
    static constexpr char message[] = "vux: cannot write standard output\n";
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    return 1;
  }
  return code;
}

}  // namespace vux
