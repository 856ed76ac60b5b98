#include <string>
#include <vector>

#include "driver/run_driver.h"
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  vux::host_platform::tune_memory();
  vux::host_platform::install_signal_handlers();
  vux::host_platform host;
  const std::vector<std::string> args(argv, argv + argc);
  return host.finish(vux::run_vux(host.services(), args));
}
