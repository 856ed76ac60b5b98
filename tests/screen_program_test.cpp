// The built program on a real terminal: tmux panes of the usual text-mode sizes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "driver/help_text.h"
#include "platform/terminal/terminal_codes.h"
#include "support/numbered_drive.h"
#include "support/temp_folder.h"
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
  // The prompt again, on the line below the shell's.
  ASSERT_TRUE(s.wait_for_screen(
      [](const auto& rows) {
        return rows.size() >= 2 && rows[rows.size() - 2] == "vux -h" && rows.back() == pause_text;
      },
      "the pause again after fg"));
  ASSERT_TRUE(s.wait_for_raw_mode());
  s.type("x");  // one key, no Enter: only raw mode passes it on at once
  ASSERT_TRUE(wait_for_pause(s, 48));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

// A folder of `count` files n000, n001, ... for the session to list.
TEST(screen_program, a_page_is_as_high_as_the_terminal_even_below_25_rows) {
  SKIP_WITHOUT_TMUX();
  const testing::numbered_drive drive(50);
  tmux_session s(drive.options(20));
  s.fill_with_lines();
  s.run("vux");
  // 19 rows of two entries, E00000 | E00019 to E00018 | E00037, then the prompt on the bottom
  // row.
  ASSERT_TRUE(s.wait_for_screen(
      [](const auto& rows) {
        return rows.size() == 20 && rows[19] == pause_text && rows[0].starts_with("E00000 ") &&
               rows[0].find("| E00019 ") == 39 && rows[18].starts_with("E00018 ") &&
               rows[18].find("| E00037 ") == 39;
      },
      "the first page of 19 rows"));
  s.send("Enter");
  ASSERT_TRUE(s.wait_for_prompt());
  const auto rows = s.screen();
  const int at = s.cursor().row;
  EXPECT_TRUE(rows.at(static_cast<std::size_t>(at - 1)).find("Bytes in  50 Files") !=
              std::string::npos)
      << s.dump();
  EXPECT_TRUE(rows.at(static_cast<std::size_t>(at - 2)).starts_with("E00043 ")) << s.dump();
}

TEST(screen_program, a_terminal_too_narrow_for_two_entries_gets_one_a_row) {
  SKIP_WITHOUT_TMUX();
  const testing::numbered_drive drive(50);
  testing::tmux_options options = drive.options(20);
  options.columns = 60;
  tmux_session s(options);
  s.fill_with_lines();
  s.run("vux");
  const auto one_a_row = [](const std::vector<std::string>& rows, int first) {
    for (int i = 0; i < 19; ++i) {
      const std::string& row = rows[static_cast<std::size_t>(i)];
      if (testing::numbered_drive::index_of(row) != first + i) return false;
      if (row.find('|') != std::string::npos) return false;
    }
    return rows[19].find("Press any key to continue") != std::string::npos;
  };
  // 19 rows of one entry, then the prompt on the bottom row; no row wider than the pane.
  ASSERT_TRUE(
      s.wait_for_screen([&](const auto& rows) { return rows.size() == 20 && one_a_row(rows, 0); },
                        "the first page of 19 one-entry rows"));
  for (const auto& row : s.screen()) EXPECT_LE(row.size(), 60u) << row;
  s.send("Enter");
  ASSERT_TRUE(
      s.wait_for_screen([&](const auto& rows) { return rows.size() == 20 && one_a_row(rows, 19); },
                        "the second page"));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

TEST(screen_program, a_signal_at_a_pause_leaves_the_prompt_row_whole) {
  SKIP_WITHOUT_TMUX();
  tmux_session s(25);
  s.run("vux -h");
  ASSERT_TRUE(wait_for_pause(s, 24));
  ASSERT_GT(s.program_pid(), 0);
  kill(s.program_pid(), SIGTERM);
  ASSERT_TRUE(s.wait_for_prompt());
  const auto rows = s.screen();
  const int at = s.cursor().row;
  EXPECT_EQ(rows.at(static_cast<std::size_t>(at - 1)), "Terminated") << s.dump();
  EXPECT_EQ(rows.at(static_cast<std::size_t>(at - 2)), pause_text) << s.dump();
}

// A kill from bash, and dash's kill followed by the SIGCONT bash adds for a stopped job.
TEST(screen_program, a_stopped_run_ends_at_once_when_killed) {
  SKIP_WITHOUT_TMUX();
  for (const char* kill_command : {"kill %1; kill -CONT %1", "kill -HUP %1; kill -CONT %1"}) {
    SCOPED_TRACE(kill_command);
    tmux_session s(25);
    s.run("vux -h");
    ASSERT_TRUE(wait_for_pause(s, 24));
    s.send("C-z");
    ASSERT_TRUE(s.wait_for_prompt());
    s.run(kill_command);
    ASSERT_TRUE(s.wait_for_prompt(1s));
    s.run("jobs >$T/jobs");
    ASSERT_TRUE(s.wait_for_prompt());
    EXPECT_EQ(file_text(s.folder() + "/jobs").find("Stopped"), std::string::npos)
        << file_text(s.folder() + "/jobs");
    expect_line_mode(s);
  }
}

TEST(screen_program, a_pause_ends_the_run_when_the_reader_of_its_pipe_goes_away) {
  SKIP_WITHOUT_TMUX();
  const testing::numbered_drive drive(30);
  for (const char* command : {"vux -h | head -1", "vux -l10 | head -3"}) {
    SCOPED_TRACE(command);
    tmux_session s(drive.options());
    s.run(command);
    ASSERT_TRUE(s.wait_for_prompt(1s));
    expect_line_mode(s);
  }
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

TEST(screen_program, output_left_inside_a_row_before_vux_starts_its_first_row_at_column_0) {
  SKIP_WITHOUT_TMUX();
  const testing::numbered_drive drive(4);
  tmux_session s(drive.options());
  s.run("clear; echo; printf abc; vux");
  ASSERT_TRUE(s.wait_for("Bytes Free"));
  ASSERT_TRUE(s.wait_for_prompt());
  const std::vector<std::string> rows = s.screen();
  const auto abc = std::find(rows.begin(), rows.end(), "abc");
  ASSERT_NE(abc, rows.end()) << s.dump();
  // The count's blank row, then two whole rows of two entries, then the totals.
  ASSERT_GT(rows.end() - abc, 4) << s.dump();
  EXPECT_EQ(abc[1], "") << s.dump();
  EXPECT_TRUE(abc[2].starts_with("E00000 ")) << s.dump();
  EXPECT_NE(abc[2].find("| E00002 "), std::string::npos) << s.dump();
  EXPECT_TRUE(abc[3].starts_with("E00001 ")) << s.dump();
  EXPECT_TRUE(abc[4].starts_with("        10 Bytes in   4 Files")) << s.dump();
}

}  // namespace
}  // namespace vux
