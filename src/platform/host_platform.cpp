/*
 * Builds the console, drives and screen that the services hand out, and ends the run by turning a
 * failed write to standard output into exit code 1.
 */
#include "platform/host_platform.h"

#include <unistd.h>

#include "platform/drive_files.h"

namespace vux {
namespace {

// Until the screen lands: a screen nothing is drawn on.
class no_video final : public video_bios {
 public:
  cursor_position read_cursor() override { return cursor_; }
  void set_cursor(int row, int column) override { cursor_ = {row, column}; }
  void scroll_window(int, int, int, int, bool, int, std::uint8_t) override {}
  void write_char_attr(std::uint8_t, std::uint8_t) override {}
  screen_cell read_char_attr() override { return {}; }

 private:
  cursor_position cursor_;
};

}  // namespace

// services_ is declared last, so the objects behind files_ and video_ exist when it is built from
// them.
host_platform::host_platform()
    : files_(std::make_unique<drive_files>(drive_table(read_drive_settings()))),
      video_(std::make_unique<no_video>()),
      services_{*files_, console_, *video_} {}

host_platform::~host_platform() { console_.finish(); }

int host_platform::finish(int code) {
  // Finishing comes before output_failed is asked, so that a failure in the last flush counts too.
  console_.finish();
  restore_terminal();
  if (console_.output_failed()) {
    static constexpr char message[] = "vux: cannot write standard output\n";
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    return 1;
  }
  return code;
}

}  // namespace vux
