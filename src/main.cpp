#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "platform/host/host_platform.h"
#include "platform/terminal/terminal_mode.h"

int main(int argc, char** argv) {
  vux::install_terminal_signal_handlers();
  vux::host_platform host;
  vux::run r(host.services());
  const std::vector<std::string> args(argv, argv + argc);
  return host.finish(vux::run_vux(r, args));
}
