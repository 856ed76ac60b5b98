/*
 * Runs the screen functions against a fake terminal and checks the cells and cursor that the
 * terminal video's model holds afterwards. A fresh rig for each case keeps rows, cursor and text
 * from leaking between cases. Tests that set `screen_rows` by hand skip the count, and with it the
 * one-line scroll that would shift their expected rows; the others leave it at 0 or count on
 * purpose.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/terminal_video.h"
#include "support/fake_terminal.h"

namespace vux {
namespace {

// Members are built in the order they are declared, and each takes a reference to an earlier one:
// the video needs the terminal, the console the video, and the screen both.
struct screen_rig {
  testing::fake_terminal terminal;
  terminal_video video{terminal};
  testing::screen_console con{video};
  screen s{video, con};

  explicit screen_rig(int rows = 25, int columns = 80) {
    terminal.size = terminal_size{rows, columns};
    terminal.cursor_answer = cursor_position{rows - 1, 0};
  }

  const screen_model& model() {
    video.read_cursor();  // the model exists from the first use on
    return *video.model();
  }

  // The characters of one row without trailing blanks; attributes are not looked at. On a blank
  // row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  std::string row_text(int row) {
    std::string text;
    for (int column = 0; column < model().columns(); ++column) {
      text += static_cast<char>(model().cell(row, column).character);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  cursor_position cursor() { return video.read_cursor(); }
};

TEST(count_screen_rows, counts_the_rows_and_keeps_the_cursor) {
  for (const int rows : {25, 43, 50}) {
    // The count must not depend on where the cursor starts, so it runs from the bottom row and
    // from row 3.
    for (const int start_row : {rows - 1, 3}) {
      screen_rig rig(rows);
      set_cursor(rig.s, start_row - 1, 0);
      rig.con.write("$ vux");
      set_cursor(rig.s, start_row, 0);
      EXPECT_EQ(count_screen_rows(rig.s), rows) << rows << " from row " << start_row;
      EXPECT_EQ(rig.s.screen_rows, rows);
      EXPECT_EQ(rig.cursor(), (cursor_position{start_row, 0})) << rows;
      // One scroll: a blank row now stands between the command and what comes next.
      EXPECT_EQ(rig.row_text(start_row - 2), "$ vux") << rows << " from row " << start_row;
      EXPECT_EQ(rig.row_text(start_row - 1), "") << rows << " from row " << start_row;
    }
  }
}

// The checks stay off `model()` and `cursor()`, since both read through the video and would
// themselves use the terminal that has to stay untouched.
TEST(count_screen_rows, redirected_output_gets_the_newline_and_the_terminal_nothing) {
  screen_rig rig;
  rig.con.screen = false;
  EXPECT_EQ(count_screen_rows(rig.s), 1);
  EXPECT_EQ(rig.s.screen_rows, 1);
  EXPECT_EQ(rig.con.redirected, "\n");
  EXPECT_EQ(rig.terminal.opened, 0);
  EXPECT_EQ(rig.terminal.sent, "");
}

TEST(put_string_at, draws_wraps_and_clips) {
  struct text_case {
    const char* name;
    std::string_view text;
    int row;
    int column;
    // Must be in ascending row order, as the check walks down the screen once and takes the
    // entries one after another.
    std::vector<std::pair<int, std::string>> rows;  // the rows that show text afterwards
  };
  const text_case cases[] = {
      {"plain", "abc", 2, 5, {{2, "     abc"}}},
      {"newline returns to the start column", "ab\ncd", 2, 5, {{2, "     ab"}, {3, "     cd"}}},
      {"15 characters at column 70",
       "ABCDEFGHIJKLMNO",
       4,
       70,
       {{4, std::string(70, ' ') + "ABCDEFGHIJ"}, {5, std::string(70, ' ') + "KLMNO"}}},
      {"a row ending at column 79, then a newline",
       "0123456789\nxy",
       6,
       70,
       {{6, std::string(70, ' ') + "0123456789"}, {7, std::string(70, ' ') + "xy"}}},
      {"empty", "", 3, 3, {}},
      {"control codes are glyphs", "a\r\tb", 1, 0, {{1, "a\r\tb"}}},
      {"stops at a NUL", std::string_view("ab\0cd", 5), 1, 0, {{1, "ab"}}},
      {"clipped below the last row", "top\nbottom\nbeyond", 23, 0, {{23, "top"}, {24, "bottom"}}},
      {"a start column beyond 79 draws nothing", "abc", 3, 85, {}},
      {"a start row below the screen draws nothing", "abc", 25, 0, {}},
  };
  for (const auto& c : cases) {
    screen_rig rig;
    rig.s.screen_rows = 25;
    put_string_at(rig.s, c.text, c.row, c.column, 0x1F);
    std::size_t next = 0;
    // Goes over the whole screen, not just the listed rows, so that text drawn on a wrong row
    // fails too.
    for (int row = 0; row < 25; ++row) {
      std::string expected;
      if (next < c.rows.size() && c.rows[next].first == row) expected = c.rows[next++].second;
      EXPECT_EQ(rig.row_text(row), expected) << c.name << ", row " << row;
    }
  }
}

TEST(put_string_at, keeps_to_columns_0_to_79_until_a_wider_terminal_is_counted) {
  screen_rig rig(25, 100);
  rig.s.screen_rows = 25;
  // The screen still counts as 80 columns here, so "abc" fills columns 77 to 79 and "def" wraps to
  // column 77, although the terminal has 20 columns more.
  put_string_at(rig.s, "abcdef", 0, 77, 0x07);
  EXPECT_EQ(rig.row_text(0), std::string(77, ' ') + "abc");
  EXPECT_EQ(rig.row_text(1), std::string(77, ' ') + "def");

  screen_rig counted(25, 100);
  count_screen_rows(counted.s);
  EXPECT_EQ(counted.s.screen_columns, 100);
  // After the count the last column is 99, so the same six letters now wrap after columns 97 to
  // 99.
  put_string_at(counted.s, "abcdef", 0, 97, 0x07);
  EXPECT_EQ(counted.row_text(0), std::string(97, ' ') + "abc");
  EXPECT_EQ(counted.row_text(1), std::string(97, ' ') + "def");
}

TEST(take_screen_size, follows_a_resize_and_keeps_the_one_row_of_redirected_output) {
  for (const bool on_screen : {true, false}) {
    screen_rig rig;
    rig.con.screen = on_screen;
    count_screen_rows(rig.s);
    rig.video.read_cursor();  // a screen in use, as the browser's on /dev/tty
    rig.terminal.resize(40, 120);
    take_screen_size(rig.s);
    EXPECT_EQ(rig.s.screen_rows, on_screen ? 40 : 1) << on_screen;
    EXPECT_EQ(rig.s.screen_columns, 120) << on_screen;
  }
}

TEST(put_string_at, draws_in_the_attribute) {
  screen_rig rig;
  rig.s.screen_rows = 25;
  put_string_at(rig.s, "ab", 0, 0, 0x14E);  // only the low byte counts
  EXPECT_EQ(rig.model().cell(0, 1), (screen_cell{'b', 0x4E}));
  // The cell just after the text keeps its old attribute: only drawn cells are coloured.
  EXPECT_EQ(rig.model().cell(0, 2), (screen_cell{' ', 0x07}));
}

// Starts each operation from row 12, column 33, a place none of them works at or ends on by
// itself, so a missing restore shows.
TEST(screen_services, keep_the_cursor_except_clear_screen) {
  const std::pair<const char*, std::function<void(screen&)>> operations[] = {
      {"put_char_at", [](screen& s) { put_char_at(s, 'x', 3, 4, 0x07); }},
      {"put_string_at", [](screen& s) { put_string_at(s, "long\ntext", 10, 70, 0x07); }},
      {"scroll_window", [](screen& s) { scroll_window(s, 2, 0, 8, 79, 1, 2, 0x07); }},
      {"scroll_screen", [](screen& s) { scroll_screen(s, 0, 1, 0x07); }},
      {"count_screen_rows", [](screen& s) { count_screen_rows(s); }},
  };
  for (const auto& [name, operation] : operations) {
    screen_rig rig;
    rig.s.screen_rows = 25;
    set_cursor(rig.s, 12, 33);
    operation(rig.s);
    // Values no cursor can have, so that the check fails if `get_cursor` leaves them unset.
    int row = -1, column = -1;
    get_cursor(rig.s, row, column);
    EXPECT_EQ(row, 12) << name;
    EXPECT_EQ(column, 33) << name;
  }
  screen_rig rig;
  set_cursor(rig.s, 12, 33);
  clear_screen(rig.s, 0x07);
  EXPECT_EQ(rig.cursor(), (cursor_position{0, 0}));
}

TEST(screen_services, clear_screen_blanks_every_row_in_the_attribute) {
  screen_rig rig;
  rig.con.write("text");
  clear_screen(rig.s, 0x1F);
  EXPECT_EQ(rig.s.screen_rows, 25);  // counted first
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(rig.model().cell(row, column), (screen_cell{' ', 0x1F})) << row << "," << column;
    }
  }
}

// With a count of 1 the bottom row is 0, so both operations work on a window of a single row.
// `put_char_at` does not clip by the count, which is how "b" gets onto row 1 as a witness.
TEST(screen_services, with_one_counted_row_clear_and_scroll_touch_row_0_only) {
  screen_rig rig;
  rig.con.screen = false;
  count_screen_rows(rig.s);
  put_char_at(rig.s, 'a', 0, 0, 0x07);
  put_char_at(rig.s, 'b', 1, 0, 0x07);
  scroll_screen(rig.s, 1, 1, 0x07);
  EXPECT_EQ(rig.row_text(0), "");
  EXPECT_EQ(rig.row_text(1), "b");
  put_char_at(rig.s, 'a', 0, 0, 0x07);
  clear_screen(rig.s, 0x1F);
  EXPECT_EQ(rig.model().cell(0, 0), (screen_cell{' ', 0x1F}));
  EXPECT_EQ(rig.row_text(1), "b");
}

TEST(screen_services, scroll_window_with_0_lines_clears_the_window) {
  screen_rig rig;
  rig.s.screen_rows = 25;
  for (int row = 0; row < 5; ++row) put_string_at(rig.s, "xxxxxx", row, 0, 0x07);
  // The window is rows 1 to 3 and columns 2 to 4, both ends included: "xxxxxx" keeps columns 0, 1
  // and 5 and reads "xx   x", while rows 0 and 4 stay whole.
  scroll_window(rig.s, 1, 2, 3, 4, 0, 0, 0x30);
  EXPECT_EQ(rig.row_text(0), "xxxxxx");
  EXPECT_EQ(rig.row_text(1), "xx   x");
  EXPECT_EQ(rig.row_text(3), "xx   x");
  EXPECT_EQ(rig.row_text(4), "xxxxxx");
  EXPECT_EQ(rig.model().cell(2, 3), (screen_cell{' ', 0x30}));
}

TEST(screen_services, scroll_screen_moves_the_whole_screen) {
  screen_rig rig;
  rig.s.screen_rows = 25;
  put_string_at(rig.s, "first", 0, 0, 0x07);
  put_string_at(rig.s, "last", 24, 0, 0x07);
  // One line down takes "first" from row 0 to row 1 and pushes "last" off row 24; the new row 0 is
  // blank in 0x70 out to column 79.
  scroll_screen(rig.s, 1, 1, 0x70);
  EXPECT_EQ(rig.row_text(1), "first");
  EXPECT_EQ(rig.row_text(24), "");
  EXPECT_EQ(rig.model().cell(0, 79), (screen_cell{' ', 0x70}));
  put_string_at(rig.s, "third", 2, 0, 0x07);
  // Two lines up bring "third" from row 2 to row 0 and leave rows 23 and 24 blank in 0x1E.
  scroll_screen(rig.s, 0, 2, 0x1E);
  EXPECT_EQ(rig.row_text(0), "third");
  EXPECT_EQ(rig.model().cell(23, 0), (screen_cell{' ', 0x1E}));
}

}  // namespace
}  // namespace vux
