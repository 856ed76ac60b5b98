#pragma once

#include <memory>

#include "platform/host_console.h"
#include "platform/platform.h"

namespace vux {

/// The platform of a Linux process: the console, the drives and the terminal's screen.
class host_platform {
 public:
  host_platform();
  ~host_platform();

  platform& services() { return services_; }

  /// Ends the run: flushes standard output and puts the terminal back. Returns the exit code
  /// to leave with, which is 1 instead of `code` when standard output could not be written.
  int finish(int code);

 private:
  host_console console_;
  std::unique_ptr<dos_files> files_;
  std::unique_ptr<video_bios> video_;
  platform services_;
};

}  // namespace vux
