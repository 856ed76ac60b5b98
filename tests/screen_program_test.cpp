// The built program on a real terminal: tmux panes of the usual text-mode sizes.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "driver/help_text.h"
#include "platform/terminal/terminal_codes.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::tmux_session;
using namespace std::chrono_literals;

const std::string pause_text = "                   ......  Press any key to continue ......";

std::string help_row(int line) {
  std::string text = help_lines[static_cast<std::size_t>(line - 1)];
  return text.erase(text.find_last_not_of(' ') + 1);
}

// The help paused after `line`: the lines before it fill the rows above the prompt.
bool paused_after(const std::vector<std::string>& rows, int line) {
  const int prompt_row = static_cast<int>(rows.size()) - 1;
  if (prompt_row < 1 || rows.back() != pause_text) return false;
  for (int row = prompt_row - 1, shown = line; row >= 0 && shown >= 1; --row, --shown) {
    if (rows[static_cast<std::size_t>(row)] != help_row(shown)) return false;
  }
  return true;
}

bool wait_for_pause(tmux_session& s, int line) {
  return s.wait_for_screen([&](const auto& rows) { return paused_after(rows, line); },
                           "the pause after help line " + std::to_string(line));
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool has_word(const std::string& text, const std::string& word) {
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    if (w == word) return true;
  }
  return false;
}

// The terminal is back in line mode with echo, as the shell wants it.
void expect_line_mode(tmux_session& s) {
  const std::string modes = s.stty();
  EXPECT_TRUE(has_word(modes, "icanon")) << modes;
  EXPECT_TRUE(has_word(modes, "echo")) << modes;
}

TEST(screen_program, help_pauses_when_the_rows_fill_the_terminal) {
  SKIP_WITHOUT_TMUX();
  struct size_case {
    int rows;
    std::vector<int> pauses;  // the help lines after which it pauses
  };
  const size_case cases[] = {{25, {24, 48}}, {43, {42}}, {50, {49}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    tmux_session s(c.rows);
    s.fill_with_lines();
    s.run("vux -h");
    for (const int line : c.pauses) {
      ASSERT_TRUE(wait_for_pause(s, line));
      s.send("Enter");
    }
    ASSERT_TRUE(s.wait_for_prompt());
    const auto rows = s.screen();
    EXPECT_EQ(rows.at(static_cast<std::size_t>(s.cursor().row - 1)), help_row(67));

    // One blank line between the command on the bottom row and the help.
    const auto all = s.history_and_screen();
    const auto command = std::find(all.begin(), all.end(), "$ vux -h");
    ASSERT_NE(command, all.end());
    ASSERT_GE(all.end() - command, 3);
    EXPECT_EQ(command[1], "");
    EXPECT_EQ(command[2], help_row(1));
  }
}

TEST(screen_program, keys_at_a_pause_from_a_real_terminal) {
  SKIP_WITHOUT_TMUX();
  tmux_session s(25);
  s.run("vux -h");
  ASSERT_TRUE(wait_for_pause(s, 24));
  s.send_bytes("\x1b[B");  // Down, as a terminal in its normal cursor mode sends it
  ASSERT_TRUE(wait_for_pause(s, 48));
  s.send_bytes("\x1bOA");  // Up, as in application cursor mode
  ASSERT_TRUE(s.wait_for_prompt());
  EXPECT_EQ(s.screen().at(static_cast<std::size_t>(s.cursor().row - 1)), help_row(67));

  // A lone Esc ends the help; the prompt text stays and the shell starts on the next line.
  s.run("vux -h");
  ASSERT_TRUE(wait_for_pause(s, 24));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt(1s));
  const auto rows = s.screen();
  EXPECT_EQ(rows.at(static_cast<std::size_t>(s.cursor().row - 1)), pause_text);
  EXPECT_EQ(rows.at(static_cast<std::size_t>(s.cursor().row - 2)), help_row(24));
}

TEST(screen_program, the_terminal_is_restored_on_every_way_out) {
  SKIP_WITHOUT_TMUX();
  struct way_out {
    const char* name;
    const char* command;
    std::function<void(tmux_session&)> end;
  };
  const way_out cases[] = {
      {"SIGTERM at a pause", "vux -h",
       [](tmux_session& s) {
         ASSERT_TRUE(wait_for_pause(s, 24));
         ASSERT_GT(s.program_pid(), 0);
         kill(s.program_pid(), SIGTERM);
       }},
      {"Ctrl-C at a pause", "vux -h",
       [](tmux_session& s) {
         ASSERT_TRUE(wait_for_pause(s, 24));
         s.send("C-c");
       }},
      {"a reader that goes away", "vux -h | head -1",
       [](tmux_session& s) {
         // Whether the closed pipe meets the first write or a later one, keys go on.
         for (int i = 0; i < 20 && s.foreground_command() != "sh"; ++i) {
           std::this_thread::sleep_for(50ms);
           s.send("Enter");
         }
       }},
      {"the end of the help", "vux -h -l100", [](tmux_session&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tmux_session s(25);
    s.record_output();
    s.run(c.command);
    c.end(s);
    ASSERT_TRUE(s.wait_for_prompt());
    expect_line_mode(s);
    // The shell's prompt and what it echoes come in the terminal's own colours.
    s.run("echo plain");
    s.wait_for_prompt();
    for (const auto& row : s.screen_with_colours()) {
      EXPECT_EQ(row.find('\x1b'), std::string::npos) << row;
    }
    const std::string sent = s.recorded_output();
    if (std::string(c.command).find('|') == std::string::npos) {
      EXPECT_NE(sent.find(display_reset_code), std::string::npos);
    }
  }
}

TEST(screen_program, suspended_with_the_terminal_restored_and_resumed_in_raw_mode) {
  SKIP_WITHOUT_TMUX();
  tmux_session s(25);
  s.run("vux -h");
  ASSERT_TRUE(wait_for_pause(s, 24));
  s.send("C-z");
  ASSERT_TRUE(s.wait_for_prompt());
  expect_line_mode(s);
  s.run("fg");
  ASSERT_TRUE(s.wait_for_raw_mode());
  s.type("x");  // one key, no Enter: only raw mode passes it on at once
  ASSERT_TRUE(wait_for_pause(s, 48));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

TEST(screen_program, redirected_output_carries_no_escape_and_the_terminal_gets_none) {
  SKIP_WITHOUT_TMUX();
  std::string help_text = "\n";
  for (const char* line : help_lines) help_text += std::string(line) + "\n";
  for (const char* command : {"vux -h -l100 > out.txt", "vux -h -l100 | cat > out.txt",
                              "vux -h -l100 </dev/null >out.txt"}) {
    SCOPED_TRACE(command);
    tmux_session s(25);
    s.record_output();
    s.run(command);
    ASSERT_TRUE(s.wait_for_prompt());
    EXPECT_EQ(file_text(s.folder() + "/out.txt"), help_text);
    EXPECT_EQ(s.recorded_output().find('\x1b'), std::string::npos);
  }
}

TEST(screen_program, piped_help_and_help_on_a_dumb_terminal_show_plainly) {
  SKIP_WITHOUT_TMUX();
  for (const char* command : {"vux -h -l100 | cat", "TERM=dumb vux -h -l100"}) {
    SCOPED_TRACE(command);
    tmux_session s(25);
    s.record_output();
    s.run(command);
    ASSERT_TRUE(s.wait_for_prompt());
    const auto rows = s.screen();
    const int prompt_row = s.cursor().row;
    for (int row = prompt_row - 1, line = 67; row >= 0; --row, --line) {
      EXPECT_EQ(rows.at(static_cast<std::size_t>(row)), help_row(line)) << "row " << row;
    }
    EXPECT_EQ(s.recorded_output().find('\x1b'), std::string::npos);
  }
}

}  // namespace
}  // namespace vux
