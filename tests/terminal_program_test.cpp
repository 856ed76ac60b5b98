// The built program on pseudo-terminals of odd sizes and kinds, which nobody answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/pty_run.h"
#include "support/temp_folder.h"

namespace vux {
namespace {

using namespace std::chrono_literals;

TEST(terminal_program, a_window_claiming_65535_square_lists_a_file_at_once_in_little_memory) {
  testing::temp_folder folder;
  folder.make_file("one.txt", "x");
  testing::program_call call;
  call.env["VUX_DRIVE_C"] = folder.path();
  call.env["TERM"] = "xterm";
  call.working_dir = folder.path();
  const testing::pty_result result = testing::run_vux_in_pty(call, 65535, 65535);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_LT(result.elapsed, 1s);
  EXPECT_LT(result.peak_kilobytes, 100 * 1024);
  EXPECT_NE(result.output.find("ONE      TXT"), std::string::npos);
}

// A name on a FAT image may hold any byte; on a terminal that takes no sequences it still
// must not clear the screen or reset the terminal.
TEST(terminal_program, on_a_dumb_terminal_no_byte_of_a_name_is_a_control) {
  testing::scratch_folder folder;
  const std::string image = folder.file("odd.img");
  testing::make_fat_image(image, 1440);
  testing::make_host_file(folder.file("ODD.TXT"), 3, "2020-01-01 00:00:00");
  testing::run_tool("mcopy -m -i " + testing::shell_quote(image) + " " +
                    testing::shell_quote(folder.file("ODD.TXT")) + " ::");
  // ESC [2J ESC [3J clears the screen and the scroll-back, ESC c resets the terminal.
  const std::string stored = std::string("\x1b[2J\x1b[3J") + "\x1b" + "c ";
  ASSERT_EQ(stored.size(), 11u);
  testing::write_bytes(image, testing::slot_offset(image, "ODD     TXT"),
                       std::vector<std::uint8_t>(stored.begin(), stored.end()));
  struct locale_case {
    const char* locale;
    std::string name;  // as shown
  };
  const locale_case cases[] = {
      {"C.UTF-8", "\u2190[2J\u2190[3J \u2190c"},
      {"C", "?[2J?[3J ?c"},
  };
  for (const auto& c : cases) {
    testing::program_call call;
    call.args = {"-p", "A:"};
    call.env["VUX_DRIVE_A"] = image;
    call.env["TERM"] = "dumb";
    call.env["LC_ALL"] = c.locale;
    const testing::pty_result result = testing::run_vux_in_pty(call, 25, 80);
    EXPECT_EQ(result.exit_code, 0) << c.locale;
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << c.locale;
    EXPECT_NE(result.output.find(c.name), std::string::npos) << c.locale << "\n" << result.output;
  }
}

TEST(terminal_program, a_message_on_a_terminal_carries_no_control_byte_of_a_path) {
  testing::scratch_folder folder;
  testing::program_call call;
  // A host path through a folder that is not there.
  call.args = {folder.file("\x1b[2J\x1b"
                           "c\x7f") +
               "/x"};
  const testing::pty_result result =
      testing::run_vux_in_pty(call, 25, 80, std::chrono::seconds(10), true);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.output.find("vux: " + folder.file("?[2J?c?") + "/x: path not found"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("\x1b[2J"), std::string::npos);
}

TEST(terminal_program, a_message_on_a_terminal_carries_no_c1_control_or_direction_override) {
  testing::scratch_folder folder;
  // U+009B (CSI), U+009D (OSC), U+009C (ST) and U+202E (right-to-left override) in UTF-8, a
  // lone byte 9Bh, then letters in UTF-8 that stay, one with a combining accent. Each byte of
  // what a terminal could take as a control shows as "?".
  const std::string typed =
      "\xC2\x9B"
      "2J\xC2\x9D"
      "0;x\xC2\x9C\xE2\x80\xAEtxt\x9B"
      "caf\xC3\xA9 e\xCC\x81";
  testing::program_call call;
  call.args = {folder.file(typed) + "/x"};
  const testing::pty_result result =
      testing::run_vux_in_pty(call, 25, 80, std::chrono::seconds(10), true);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.output.find("vux: " + folder.file("??2J??0;x?????txt?caf\xC3\xA9 e\xCC\x81") +
                               "/x: path not found"),
            std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace vux
