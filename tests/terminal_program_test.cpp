// The built program on pseudo-terminals of odd sizes and kinds, which nobody answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fat_images.h"
#include "support/numbered_drive.h"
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

// A key each time the notice shows anew: typed early, a key would be echoed before VUX reads
// it.
testing::pty_typist key_at_each(const std::string& notice) {
  return [notice, typed = std::size_t{0}](std::string_view shown) mutable {
    std::size_t seen = 0;
    for (std::size_t at = shown.find(notice); at != std::string_view::npos;
         at = shown.find(notice, at + 1)) {
      ++seen;
    }
    if (seen <= typed) return std::string();
    ++typed;
    return std::string("x");
  };
}

// `vux | grep x` pauses into the pipe: the user sees the prompt on standard error, erased
// after each key, while the pipe gets exactly what it always got.
TEST(terminal_program, a_pause_into_a_pipe_shows_on_standard_error_too) {
  const testing::numbered_drive drive(50);
  const std::string notice =
      "......  Press any key to continue ......  (-l1000000 lists without pauses)";
  const std::string erase = "\r" + std::string(notice.size(), ' ') + "\r";
  const auto without_free_space = [](const std::string& output) {
    return output.substr(0, output.rfind("Disk Usage"));
  };
  struct pipe_case {
    std::vector<std::string> args;
    int pauses;
  };
  const pipe_case cases[] = {{{"-l10"}, 2}, {{"-h", "-l30"}, 2}, {{"--help"}, 3}};
  for (const auto& c : cases) {
    const std::string name = ::testing::PrintToString(c.args);
    const testing::pty_pipe_result piped =
        testing::run_vux_with_output_piped(drive.call(c.args), 25, 100, key_at_each(notice));
    EXPECT_EQ(piped.exit_code, 0) << name;
    std::string shown;
    for (int i = 0; i < c.pauses; ++i) shown += notice + erase;
    EXPECT_EQ(piped.terminal, shown) << name;
    // Byte for byte what a run with no terminal at all writes.
    const testing::program_result plain = testing::run_vux_program(drive.call(c.args, "xxx"));
    EXPECT_EQ(without_free_space(piped.output), without_free_space(plain.output)) << name;
    EXPECT_EQ(plain.errors, "") << name;
  }
  // A narrow terminal gets the notice cut to its width, so that it stays one row.
  const std::string cut = notice.substr(0, 39);
  const testing::pty_pipe_result narrow =
      testing::run_vux_with_output_piped(drive.call({"-l10"}), 25, 40, key_at_each(cut));
  EXPECT_EQ(narrow.terminal.substr(0, 41), cut + "\r" + std::string(39, ' ').substr(0, 1))
      << narrow.terminal;
}

// TERM=dumb, as in an Emacs shell: no clean line comes from a screen, so VUX ends the last
// row itself.
TEST(terminal_program, on_a_dumb_terminal_the_shells_prompt_gets_a_row_of_its_own) {
  const testing::numbered_drive drive(3);
  const std::vector<std::vector<std::string>> forms = {
      {}, {"-v"}, {"-n"}, {"-t"}, {"-h", "-l100"}, {"nothing.x"}, {"-n", "-v"}};
  for (const auto& args : forms) {
    testing::program_call call = drive.call(args);
    call.env["TERM"] = "dumb";
    const testing::pty_result result = testing::run_vux_in_pty(call, 25, 80);
    const std::string name = ::testing::PrintToString(args);
    EXPECT_EQ(result.exit_code, 0) << name;
    ASSERT_FALSE(result.output.empty()) << name;
    EXPECT_EQ(result.output.back(), '\n') << name << "\n" << result.output;
    EXPECT_NE(result.output.substr(result.output.size() - 2), "\n\n") << name << ": one line end";
  }
}

}  // namespace
}  // namespace vux
