// The full-screen viewer of the built program on a real terminal: a tmux pane over the root of
// a mapped drive that holds numbered files, so that the screen tells which cell is where.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/numbered_drive.h"
#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/tmux_session.h"

namespace vux {
namespace {

using testing::numbered_drive;
using testing::tmux_session;

// The viewer's cells: the entries, then the two summary cells.
int cells(const numbered_drive& drive) { return drive.count + 2; }

// A cell's index from its text: an entry by its name's number, the summary cells as the two
// after the last entry; -1 for none.
int cell_index(const std::string& text, int count) {
  if (const int entry = numbered_drive::index_of(text); entry >= 0) return entry;
  if (text.find("Bytes in") != std::string::npos) return count;
  if (text.find("Disk Space") != std::string::npos) return count + 1;
  return -1;
}

// "a|b" for a screen row with cells a and b, "a" for a row with a left cell alone.
std::string cells_of(const std::string& row, int count) {
  const int left = cell_index(row.substr(0, std::min<std::size_t>(row.size(), 39)), count);
  if (left < 0) return row.empty() ? "" : "?" + row;
  if (row.size() < 41 || row[39] != '|') return std::to_string(left);
  return std::to_string(left) + "|" + std::to_string(cell_index(row.substr(41), count));
}

// The page of `rows` rows from cell `top`, as cells_of shows its rows: two cells a row, or one
// on a terminal too narrow for two.
std::vector<std::string> page(int top, int rows, int cells, int per_row = 2) {
  const int shown = std::min((cells - top + per_row - 1) / per_row, rows);
  std::vector<std::string> out;
  for (int r = 0; r < shown; ++r) {
    const int right = top + shown + r;
    const bool two = per_row == 2 && right < cells;
    out.push_back(std::to_string(top + r) + (two ? "|" + std::to_string(right) : ""));
  }
  return out;
}

bool shows(const std::vector<std::string>& screen, int from_row,
           const std::vector<std::string>& expected, int count) {
  if (from_row < 0) return false;
  const auto first = static_cast<std::size_t>(from_row);
  if (first + expected.size() > screen.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (cells_of(screen[first + i], count) != expected[i]) return false;
  }
  return true;
}

bool wait_for_page(tmux_session& s, const numbered_drive& drive, int top, int rows = 25,
                   int from_row = 0, int per_row = 2) {
  return s.wait_for_screen(
      [&](const auto& screen) {
        return shows(screen, from_row, page(top, rows, cells(drive), per_row), drive.count);
      },
      "the page from cell " + std::to_string(top) + " on row " + std::to_string(from_row));
}

// After the viewer the page stays, moved up one row by the newline that gives the shell its
// clean bottom row.
void expect_page_above_the_prompt(tmux_session& s, const numbered_drive& drive, int top) {
  ASSERT_TRUE(s.wait_for_prompt());
  EXPECT_EQ(s.cursor().row, 24);
  auto expected = page(top, 25, cells(drive));
  expected.erase(expected.begin());
  EXPECT_TRUE(shows(s.screen(), 0, expected, drive.count)) << s.dump();
}

TEST(viewer_program, a_short_list_shows_at_once_and_reads_no_key) {
  SKIP_WITHOUT_TMUX();
  struct short_case {
    int count;
    std::vector<std::string> rows;
  };
  const short_case cases[] = {
      {10, {"0|6", "1|7", "2|8", "3|9", "4|10", "5|11"}},
      {3, {"0|3", "1|4", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    numbered_drive drive(c.count);
    tmux_session s(drive.options());
    s.fill_with_lines();
    s.run("vux -v");
    ASSERT_TRUE(s.wait_for_prompt());
    EXPECT_EQ(s.cursor().row, 24);
    const auto screen = s.screen();
    const int first = 24 - static_cast<int>(c.rows.size());
    EXPECT_TRUE(shows(screen, first, c.rows, c.count)) << s.dump();
    // The row count's blank line, then the one the first row's line break leaves.
    EXPECT_EQ(screen.at(static_cast<std::size_t>(first - 1)), "") << s.dump();
    EXPECT_EQ(screen.at(static_cast<std::size_t>(first - 2)), "") << s.dump();
    EXPECT_EQ(screen.at(static_cast<std::size_t>(first - 3)), "$ vux -v") << s.dump();
  }
}

TEST(viewer_program, count_47_fills_one_screen_that_every_key_keeps) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(47);
  tmux_session s(drive.options());
  for (const auto& keys : std::vector<std::vector<std::string>>{
           {"Up", "Down"}, {"End", "PageDown", "PageUp", "Home"}}) {
    s.run("vux -v");
    ASSERT_TRUE(wait_for_page(s, drive, 0));
    for (const auto& key : keys) s.send(key);
    s.send("Escape");
    expect_page_above_the_prompt(s, drive, 0);
  }
}

TEST(viewer_program, count_100_keys) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  tmux_session s(drive.options());
  s.run("vux -v");
  ASSERT_TRUE(wait_for_page(s, drive, 0));
  s.send("Down");
  ASSERT_TRUE(wait_for_page(s, drive, 1));
  EXPECT_EQ(cells_of(s.screen().at(24), 100), "25|50");
  s.send("End");
  ASSERT_TRUE(wait_for_page(s, drive, 52));
  s.send("Down");  // at the end: nothing
  s.send("Up");
  ASSERT_TRUE(wait_for_page(s, drive, 51));
  s.send("Up", 11);
  ASSERT_TRUE(wait_for_page(s, drive, 40));
  s.send("PageDown");
  ASSERT_TRUE(wait_for_page(s, drive, 52));
  s.send("Home");
  s.send("Down", 10);
  ASSERT_TRUE(wait_for_page(s, drive, 10));
  s.send("PageUp");
  ASSERT_TRUE(wait_for_page(s, drive, 0));
  s.send("Enter");
  expect_page_above_the_prompt(s, drive, 0);
}

// PgDn then PgUp redraws the cell that one-line moves brought to the top: the screens agree,
// whatever -l says.
TEST(viewer_program, one_line_moves_and_redraws_agree_whatever_l_says) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  struct page_case {
    const char* option;
    int rows;  // of the page on the 25-row pane
  };
  const page_case cases[] = {{"", 25}, {" -l10", 10}, {" -l60", 25}};
  tmux_session s(drive.options());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    s.fill_with_lines();
    s.run(std::string("vux -v") + c.option);
    const int origin = 25 - c.rows;  // the first screen ends on the bottom row
    ASSERT_TRUE(wait_for_page(s, drive, 0, c.rows, origin));
    s.send("Down", 5);
    ASSERT_TRUE(wait_for_page(s, drive, 5, c.rows, origin));
    const auto moved = s.screen();
    s.send("PageDown");
    ASSERT_TRUE(wait_for_page(s, drive, 5 + c.rows, c.rows));
    s.send("PageUp");
    ASSERT_TRUE(wait_for_page(s, drive, 5, c.rows));
    const auto redrawn = s.screen();
    for (int row = 0; row < 25; ++row) {
      const std::string expected =
          row < c.rows ? moved.at(static_cast<std::size_t>(origin + row)) : "";
      EXPECT_EQ(redrawn.at(static_cast<std::size_t>(row)), expected) << "row " << row;
    }
    s.send("Escape");
    ASSERT_TRUE(s.wait_for_prompt());
  }
}

TEST(viewer_program, a_one_line_move_sends_far_less_than_a_page) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  tmux_session s(drive.options());
  s.record_output();
  s.run("vux -v");
  ASSERT_TRUE(wait_for_page(s, drive, 0));
  const std::size_t before_down = s.recorded_output().size();
  s.send("Down");
  ASSERT_TRUE(wait_for_page(s, drive, 1));
  const std::size_t before_page = s.recorded_output().size();
  s.send("PageDown");
  ASSERT_TRUE(wait_for_page(s, drive, 26));
  const std::size_t after_page = s.recorded_output().size();
  const std::size_t down = before_page - before_down;
  const std::size_t page_down = after_page - before_page;
  EXPECT_LT(down * 5, page_down) << down << " bytes for Down, " << page_down << " for PgDn";
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

TEST(viewer_program, three_thousand_entries_open_and_end_shows_the_last_cells) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(3000);
  tmux_session s(drive.options());
  s.run("vux -v");
  ASSERT_TRUE(wait_for_page(s, drive, 0));
  s.send("End");
  ASSERT_TRUE(wait_for_page(s, drive, 2952));
  EXPECT_EQ(cells_of(s.screen().at(24), 3000), "2976|3001");
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
}

TEST(viewer_program, esc_enter_and_the_end_of_input_end_it_with_the_terminal_restored) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  struct way_out {
    const char* command;
    const char* key;  // null: none
  };
  const way_out cases[] = {
      {"vux -v", "Escape"}, {"vux -v", "Enter"}, {"vux -v </dev/null", nullptr}};
  tmux_session s(drive.options());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.key ? std::string(", ") + c.key : ""));
    s.run(c.command);
    if (c.key) {
      ASSERT_TRUE(wait_for_page(s, drive, 0));
      s.send(c.key);
    }
    expect_page_above_the_prompt(s, drive, 0);
    const std::string modes = s.stty();
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  }
}

TEST(viewer_program, a_resize_draws_the_page_again_for_the_new_size) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  tmux_session s(drive.options());
  s.run("vux -v");
  ASSERT_TRUE(wait_for_page(s, drive, 0));
  s.send("Down", 2);
  ASSERT_TRUE(wait_for_page(s, drive, 2));
  struct size_case {
    int rows, columns;
    int per_row;  // a pane narrower than two entries shows one a row
  };
  for (const size_case c : {size_case{40, 100, 2}, size_case{20, 70, 1}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    s.resize(c.rows, c.columns);
    ASSERT_TRUE(wait_for_page(s, drive, 2, c.rows, 0, c.per_row));
    // No row wraps onto the next.
    EXPECT_EQ(s.screen().size(), static_cast<std::size_t>(c.rows));
  }
  s.send("Down");  // a one-line move on the new page: one entry on
  ASSERT_TRUE(wait_for_page(s, drive, 3, 20, 0, 1));
  s.send("Escape");
  ASSERT_TRUE(s.wait_for_prompt());
  EXPECT_EQ(s.cursor().row, 19);
}

TEST(viewer_program, after_ctrl_z_and_fg_the_page_is_drawn_again_as_a_redraw_draws_it) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  tmux_session s(drive.options());
  s.run("vux -v");
  ASSERT_TRUE(wait_for_page(s, drive, 0));
  s.send("Down", 3);
  ASSERT_TRUE(wait_for_page(s, drive, 3));
  s.send("C-z");
  ASSERT_TRUE(s.wait_for_prompt());
  s.run("fg");
  ASSERT_TRUE(wait_for_page(s, drive, 3));
  const auto resumed = s.screen();
  s.send("PageDown");
  ASSERT_TRUE(wait_for_page(s, drive, 28));
  s.send("PageUp");
  ASSERT_TRUE(wait_for_page(s, drive, 3));
  EXPECT_EQ(s.screen(), resumed);
  s.send("Escape");
  expect_page_above_the_prompt(s, drive, 3);
}

TEST(viewer_program, a_signal_leaves_the_page_with_the_prompt_below_it) {
  SKIP_WITHOUT_TMUX();
  numbered_drive drive(100);
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    tmux_session s(drive.options());
    s.run("vux -v");
    ASSERT_TRUE(wait_for_page(s, drive, 0));
    s.send("Down", 2);
    ASSERT_TRUE(wait_for_page(s, drive, 2));
    ASSERT_GT(s.program_pid(), 0);
    kill(s.program_pid(), signal_number);
    ASSERT_TRUE(s.wait_for_prompt());
    // The page stays whole above the shell's lines, moved up by the clean line below it.
    const auto rows = s.screen();
    const auto bottom = std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
      return cells_of(row, drive.count) == "26|51";
    });
    ASSERT_NE(bottom, rows.end()) << s.dump();
    auto expected = page(2, 25, cells(drive));
    expected.erase(expected.begin(), expected.end() - (bottom - rows.begin() + 1));
    EXPECT_TRUE(shows(rows, 0, expected, drive.count)) << s.dump();
    EXPECT_GT(s.cursor().row, bottom - rows.begin());
  }
}

// Redirected, the viewer's pages go to the output as plain rows and the keys still count.
TEST(viewer_program, redirected_output_gets_the_pages_as_plain_rows) {
  numbered_drive drive(100);
  // Down, PgDn, then the end of input ends it.
  const auto result = testing::run_vux_program(drive.call({"-v"}, "\x1b[B\x1b[6~"));
  EXPECT_EQ(result.exit_code, 0);
  ASSERT_EQ(result.output.substr(0, 2), "\n+");
  std::vector<std::string> shown;
  for (const auto& row : testing::output_lines(result.output.substr(3))) {
    shown.push_back(cells_of(row, drive.count));
  }
  auto expected = page(0, 25, cells(drive));
  const auto second = page(26, 25, cells(drive));
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace vux
