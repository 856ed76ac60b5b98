// The tree browser of the built program on a real terminal: a tmux pane over a mapped drive
// of folders, and the listing of the folder picked there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/drive_c.h"
#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using namespace std::chrono_literals;
using testing::temp_folder;
using testing::tmux_options;
using testing::tmux_session;

constexpr int pane_rows = 25;

// A drive whose root holds `folders` folders D01, D02, ...; the tree lines are read from the
// printed tree, since siblings come in the host's own order.
struct tree_drive {
  explicit tree_drive(int folders) {
    for (int i = 1; i <= folders; ++i) {
      folder.make_folder((i < 10 ? "d0" : "d") + std::to_string(i));
    }
    read_lines();
  }

  void read_lines() {
    const auto result = testing::run_vux_program(testing::call_on_drive_c(folder.path(), {"-t"}));
    lines = testing::output_lines(result.output.substr(1));  // after the row count's newline
  }

  tmux_options options() const { return testing::pane_on_drive_c(folder.path(), pane_rows); }

  int count() const { return static_cast<int>(lines.size()); }

  temp_folder folder;
  std::vector<std::string> lines;
};

std::string without_colours(const std::string& row) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\x1b') {
      while (i < row.size() && row[i] != 'm') ++i;
      continue;
    }
    text += row[i];
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

// The page from line `top` with line top + row drawn in reverse video, and nothing else.
bool shows_browser(const std::vector<std::string>& coloured, const tree_drive& drive, int top,
                   int row, int page_rows) {
  if (coloured.size() != pane_rows) return false;
  for (int i = 0; i < pane_rows; ++i) {
    const std::string& shown = coloured[static_cast<std::size_t>(i)];
    const int line = top + i;
    const std::string expected =
        i < page_rows && line < drive.count() ? drive.lines[static_cast<std::size_t>(line)] : "";
    if (without_colours(shown) != expected) return false;
    const bool reverse = shown.find("\x1b[7m") != std::string::npos;
    if (reverse != (i == row)) return false;
  }
  return true;
}

bool wait_for_browser(tmux_session& s, const tree_drive& drive, int top, int row,
                      int page_rows = pane_rows) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (shows_browser(s.screen_with_colours(), drive, top, row, page_rows)) return true;
    std::this_thread::sleep_for(10ms);
  }
  ADD_FAILURE() << "waited in vain for line " << top << " at the top, row " << row
                << " highlighted\n"
                << s.dump();
  return false;
}

TEST(browser_program, a_tree_shorter_than_a_page) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(4);
  ASSERT_EQ(drive.count(), 5);
  EXPECT_EQ(drive.lines[0], " C:");
  tmux_session s(drive.options());
  s.run("vux -t -v");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("Up");  // on the first line: nothing moves
  s.send("Down", 6);
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 4));
  s.send("Home");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("End");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 4));
  s.send("PageUp");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("PageDown");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 4));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
  // The tree stays, and the shell's prompt comes below it.
  EXPECT_EQ(s.cursor().row, 5);
  EXPECT_EQ(s.screen().at(4), drive.lines[4]);
}

TEST(browser_program, a_tree_of_exactly_one_page_does_not_scroll) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(24);
  tmux_session s(drive.options());
  s.run("vux -t -v");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("End");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 24));
  s.send("Down");
  s.send("Up");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 23));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

TEST(browser_program, the_edges_of_a_longer_tree) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(59);
  tmux_session s(drive.options());
  s.run("vux -t -v");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("Down", 26);  // two past the bottom row: the page scrolls
  ASSERT_TRUE(wait_for_browser(s, drive, 2, 24));
  s.send("Up");
  ASSERT_TRUE(wait_for_browser(s, drive, 2, 23));
  s.send("PageUp");  // from a top below the page height: the first line
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("Down", 2);
  s.send("PageDown");
  ASSERT_TRUE(wait_for_browser(s, drive, 25, 2));
  s.send("PageUp");  // from a top of the page height: the row stays
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 2));
  s.send("PageDown", 2);  // past the end: the last page, its last line
  ASSERT_TRUE(wait_for_browser(s, drive, 35, 24));
  s.send("Down");  // on the last line: nothing moves
  s.send("Up");
  ASSERT_TRUE(wait_for_browser(s, drive, 35, 23));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

// PgDn then PgUp redraws the top line and row that moves of the highlight reached: the
// screens agree, whatever -l says.
TEST(browser_program, moves_and_redraws_agree_whatever_l_says) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(79);
  tmux_session s(drive.options());
  struct page_case {
    const char* option;
    int rows;  // of the page on the 25-row pane
  };
  const page_case cases[] = {{"", 25}, {" -l10", 10}, {" -l60", 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    s.run(std::string("vux -t -v") + c.option);
    ASSERT_TRUE(wait_for_browser(s, drive, 0, 0, c.rows));
    s.send("Down", c.rows + 3);
    s.send("Up");
    ASSERT_TRUE(wait_for_browser(s, drive, 4, c.rows - 2, c.rows));
    const auto moved = s.screen_with_colours();
    s.send("PageDown");
    ASSERT_TRUE(wait_for_browser(s, drive, 4 + c.rows, c.rows - 2, c.rows));
    s.send("PageUp");
    ASSERT_TRUE(wait_for_browser(s, drive, 4, c.rows - 2, c.rows));
    EXPECT_EQ(s.screen_with_colours(), moved);
    s.send("Escape");
    ASSERT_TRUE(s.wait_for_prompt());
  }
}

TEST(browser_program, a_signal_leaves_the_tree_with_the_prompt_below_it) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(4);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    tmux_session s(drive.options());
    s.run("vux -t -v");
    ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
    s.send("Down");
    ASSERT_TRUE(wait_for_browser(s, drive, 0, 1));
    if (signal_number == SIGINT) {
      s.send("C-c");
    } else {
      ASSERT_GT(s.program_pid(), 0);
      kill(s.program_pid(), signal_number);
    }
    ASSERT_TRUE(s.wait_for_prompt());
    const auto rows = s.screen();
    for (int i = 0; i < drive.count(); ++i) {
      EXPECT_EQ(rows.at(static_cast<std::size_t>(i)), drive.lines[static_cast<std::size_t>(i)])
          << s.dump();
    }
    EXPECT_GE(s.cursor().row, drive.count());
  }
}

TEST(browser_program, after_ctrl_z_and_fg_the_page_is_drawn_again_as_a_redraw_draws_it) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(59);
  tmux_session s(drive.options());
  s.run("vux -t -v");
  ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
  s.send("Down", 26);
  ASSERT_TRUE(wait_for_browser(s, drive, 2, 24));
  s.send("C-z");
  ASSERT_TRUE(s.wait_for_prompt());
  s.run("fg");
  ASSERT_TRUE(wait_for_browser(s, drive, 2, 24));
  const auto resumed = s.screen_with_colours();
  s.send("PageDown");
  ASSERT_TRUE(wait_for_browser(s, drive, 27, 24));
  s.send("PageUp");
  ASSERT_TRUE(wait_for_browser(s, drive, 2, 24));
  EXPECT_EQ(s.screen_with_colours(), resumed);
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

// Lines of 110 columns on a pane of 120: nine folders deep, each DOS name nine characters.
TEST(browser_program, a_wide_terminal_shows_wide_lines_whole_and_highlights_them_whole) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(0);
  std::string path;
  for (int depth = 1; depth <= 9; ++depth) path += "/directory" + std::to_string(depth);
  drive.folder.make_folder(path.substr(1));
  drive.read_lines();
  ASSERT_EQ(drive.count(), 10);
  ASSERT_EQ(drive.lines.back().size(), 110u);
  tmux_options options = drive.options();
  options.rows = 40;
  options.columns = 120;
  tmux_session s(options);
  s.run("vux -t -v");
  s.send("End");
  ASSERT_TRUE(s.wait_for_screen(
      [&](const auto& rows) {
        for (int i = 0; i < drive.count(); ++i) {
          if (rows.at(static_cast<std::size_t>(i)) != drive.lines[static_cast<std::size_t>(i)]) {
            return false;
          }
        }
        return true;
      },
      "the whole lines"));
  // The highlight runs from the first column to the line's last.
  const std::string last = s.screen_with_colours().at(9);
  const std::size_t reverse = last.find("\x1b[7m");
  ASSERT_NE(reverse, std::string::npos) << last;
  EXPECT_EQ(without_colours(last.substr(0, reverse)), "");
  EXPECT_EQ(last.substr(reverse + 4, 110), drive.lines.back());
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

// Echo on the pane's terminal, as the running program has it.
bool echo_on(const std::string& tty) {
  const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios modes{};
  const bool got = fd >= 0 && tcgetattr(fd, &modes) == 0;
  if (fd >= 0) close(fd);
  return !got || (modes.c_lflag & ECHO) != 0;
}

// A key typed as soon as echo is off, while a tree of 5,000 folders may still be walked, is
// not echoed and waits for the browser. That echo goes off when the keyboard is made, before
// the walk however quick, is the keyboard's own test.
TEST(browser_program, keys_typed_during_the_walk_are_not_echoed_and_reach_the_browser) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(5000);
  tmux_session s(drive.options());
  const std::string tty = s.pane_tty();
  ASSERT_TRUE(echo_on(tty));
  s.record_output();
  s.run("vux -t -v");
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (echo_on(tty) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  s.send("End");
  ASSERT_TRUE(s.wait_for("C:"));
  ASSERT_TRUE(wait_for_browser(s, drive, drive.count() - pane_rows, pane_rows - 1));
  EXPECT_EQ(s.recorded_output().find("^["), std::string::npos);
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

// The listing in the viewer after a pick: its name cells, top to bottom, left column first.
std::vector<std::string> listed_names(tmux_session& s) {
  std::vector<std::string> names;
  std::vector<std::string> right;
  for (const auto& row : s.screen()) {
    if (row.size() >= 2 && row[0] != ' ' && row[0] != '$') names.push_back(row.substr(0, 12));
    if (row.size() > 41 && row[39] == '|' && row[41] != ' ') right.push_back(row.substr(41, 12));
  }
  names.insert(names.end(), right.begin(), right.end());
  for (auto& name : names) name.erase(name.find_last_not_of(' ') + 1);
  return names;
}

TEST(browser_program, enter_lists_the_picked_folder_in_the_viewer) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(0);
  drive.folder.make_file("root.txt", "r");
  drive.folder.make_file("aaa/a1.txt", "a");
  drive.folder.make_file("aaa/a2.txt", "a");
  drive.folder.make_file("bbb/b1.txt", "b");
  drive.read_lines();
  ASSERT_EQ(drive.count(), 3);
  tmux_session s(drive.options());
  struct pick_case {
    const char* line;  // the tree line picked
    std::vector<std::string> names;
  };
  const pick_case cases[] = {
      {"   C:\\AAA", {".", "..", "A1       TXT", "A2       TXT"}},
      {"   C:\\BBB", {".", "..", "B1       TXT"}},
      {" C:", {"AAA", "BBB", "ROOT     TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const int index = static_cast<int>(std::find(drive.lines.begin(), drive.lines.end(), c.line) -
                                       drive.lines.begin());
    ASSERT_LT(index, drive.count());
    s.run("clear; vux -t -v");
    ASSERT_TRUE(wait_for_browser(s, drive, 0, 0));
    s.send("Down", index);
    ASSERT_TRUE(wait_for_browser(s, drive, 0, index));
    s.send("Enter");
    ASSERT_TRUE(s.wait_for_prompt());
    EXPECT_EQ(listed_names(s), c.names) << s.dump();
  }

  // From a lone backslash the root line is a blank, and stands for the root.
  s.run("clear; vux -t -v '\\'");
  ASSERT_TRUE(s.wait_for("   \\AAA"));
  s.send("Enter");
  ASSERT_TRUE(s.wait_for_prompt());
  EXPECT_EQ(listed_names(s), (std::vector<std::string>{"AAA", "BBB", "ROOT     TXT"})) << s.dump();
}

// The row drawn in reverse video, without its colours; empty when none is.
std::string highlighted_row(tmux_session& s) {
  for (const std::string& row : s.screen_with_colours()) {
    if (row.find("\x1b[7m") != std::string::npos) return without_colours(row);
  }
  return {};
}

// In a tree of 2,000 folders a few letters of a folder's name reach it, 8.3 or long; the
// listing of the pick begins with a line naming the folder.
TEST(browser_program, typing_a_folders_name_reaches_it_and_the_pick_is_named) {
  SKIP_WITHOUT_TMUX();
  tree_drive drive(0);
  for (int i = 0; i < 2000; ++i) drive.folder.make_folder("f" + std::to_string(i));
  drive.folder.make_file("Project Apollo/moon.txt", "m");
  drive.folder.make_file("Project Apollo/lander.c", "l");
  drive.folder.make_folder("usr/bin");
  drive.read_lines();
  tmux_session s(drive.options());
  s.run("clear; vux -t -v");
  ASSERT_TRUE(s.wait_for("C:\\F"));
  s.type("usr\\b");  // by the 8.3 path's last part: USR, then no folder begins "usr\"
  ASSERT_TRUE(s.wait_for_screen([&](const auto&) { return highlighted_row(s) == "   C:\\USR"; },
                                "USR highlighted"));
  s.send("Down");
  ASSERT_TRUE(s.wait_for_screen(
      [&](const auto&) { return highlighted_row(s).ends_with("C:\\USR\\BIN"); }, "USR\\BIN"));
  s.type("project a");  // a new search after another key, by the long name of PROJEC~1
  ASSERT_TRUE(s.wait_for_screen(
      [&](const auto&) { return highlighted_row(s) == "   C:\\PROJEC~1"; }, "PROJEC~1"));
  s.send("Enter");
  ASSERT_TRUE(s.wait_for("LANDER   C"));
  ASSERT_TRUE(s.wait_for_prompt());
  const auto rows = s.screen();
  EXPECT_NE(std::find(rows.begin(), rows.end(), " Directory of C:\\PROJEC~1"), rows.end())
      << s.dump();
}

}  // namespace
}  // namespace vux
