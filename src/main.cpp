// The composition root, the one file that names every room (the host, the terminal, the disk
// images): it builds the terminal and the drives, whose images the disk readers open, and
// hands them to the driver.
#include <memory>
#include <string>
#include <string_view>

#include "disk/images/image_drive.h"
#include "disk/images/image_formats.h"
#include "driver/run_driver.h"
#include "platform/drive_files.h"
#include "platform/host/drive_table.h"
#include "platform/host/host_memory.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_mode.h"

int main(int argc, char** argv) {
  vux::tune_memory();
  vux::install_terminal_signal_handlers();
  vux::terminal_io terminal;
  // The drive table also tells where host paths lead.
  vux::drive_table drives(
      vux::read_drive_settings(), vux::open_image_drive,
      [&terminal](std::string_view problem) {
        terminal.con().write_error("vux: " + std::string(problem) + "\n");
      },
      [](const std::string& archive, std::string_view member) {
        return vux::open_archive_image_drive(archive, member, {});
      });
  vux::drive_files files(drives);
  vux::platform services{files, drives, terminal.con(), terminal.video(),
                         vux::optional_image_formats};
  const std::vector<std::string> args(argv, argv + argc);
  return terminal.finish(vux::run_vux(services, args));
}
