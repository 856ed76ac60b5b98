/*
 * Writes the held output to descriptor 1 in order, going on after partial or interrupted writes,
 * and gives up for good at the first real error.
 */
#include "platform/terminal/stdout_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace vux {

stdout_buffer::stdout_buffer() { held_.reserve(limit); }

void stdout_buffer::flush() {
  std::size_t done = 0;
  while (done < held_.size() && !failed_) {
    const ssize_t written = ::write(STDOUT_FILENO, held_.data() + done, held_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      failed_ = true;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  // Emptied after a failure too, so output that cannot be written does not pile up.
  held_.clear();
}

}  // namespace vux
