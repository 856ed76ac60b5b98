/*
 * Checks the screen model by writing into it and reading cells, cursor and windows back, with no
 * terminal involved. One helper feeds text byte by byte through teletype, the other reads a row
 * back as a string. Cases that write place the cursor first, because text lands where it stands,
 * and compare whole positions and cells so that a stray move or colour shows up.
 */
#include "platform/terminal/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace vux {
namespace {

void type(screen_model& model, std::string_view text) {
  for (const char byte : text) model.teletype(static_cast<std::uint8_t>(byte));
}

// Drops trailing blanks, so typed spaces at the end of a row cannot be told from cells never
// written. On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which yields
// the empty string.
std::string row_text(const screen_model& model, int row) {
  std::string text;
  for (int column = 0; column < model.columns(); ++column) {
    text += static_cast<char>(model.cell(row, column).character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(screen_model, starts_blank_in_07) {
  const screen_model model(25, 80);
  EXPECT_EQ(model.cell(0, 0), (screen_cell{' ', 0x07}));
  EXPECT_EQ(model.cell(24, 79), (screen_cell{' ', 0x07}));
  EXPECT_EQ(model.columns(), 80);
}

TEST(screen_model, newline_goes_down_and_scrolls_at_the_bottom_row) {
  screen_model model(3, 80);
  model.set_cursor(0, 5);
  // The "a" lands at row 0, column 5. The newline then changes both row and column, so it includes
  // the carriage return.
  type(model, "a\n");
  EXPECT_EQ(model.cursor(), (cursor_position{1, 0}));
  type(model, "b\nc");
  EXPECT_EQ(model.cursor(), (cursor_position{2, 1}));
  // put writes at 2,1, beside the "c", and leaves the cursor there; teletype would have moved it
  // on.
  model.put('x', 0x1F);  // a coloured cell that the scroll must carry up
  type(model, "\n");
  EXPECT_EQ(model.cursor(), (cursor_position{2, 0}));
  EXPECT_EQ(row_text(model, 0), "b");
  EXPECT_EQ(row_text(model, 1), "cx");
  EXPECT_EQ(model.cell(1, 1).attribute, 0x1F);
  EXPECT_EQ(row_text(model, 2), "");
}

TEST(screen_model, carriage_return_and_text_taking_the_attribute_of_its_cell) {
  screen_model model(25, 80);
  model.set_cursor(3, 0);
  model.put(' ', 0x4E);
  // The "a" takes 4Eh from the cell prepared at column 0, and "b" takes 07h from the untouched
  // cell beside it. The carriage return erases nothing, so "X" replaces only the "a" and inherits
  // 4Eh in turn.
  type(model, "ab\rX");
  EXPECT_EQ(row_text(model, 3), "Xb");
  EXPECT_EQ(model.cell(3, 0), (screen_cell{'X', 0x4E}));
  EXPECT_EQ(model.cell(3, 1), (screen_cell{'b', 0x07}));
  EXPECT_EQ(model.cursor(), (cursor_position{3, 1}));
}

TEST(screen_model, a_full_row_wraps_only_when_more_text_follows) {
  screen_model model(25, 80);
  model.set_cursor(0, 0);
  // The 80th character fills column 79 and the cursor stays on it; the move to the next row is
  // only noted as pending.
  type(model, std::string(80, 'a'));
  EXPECT_TRUE(model.wrap_pending());
  EXPECT_EQ(model.cursor(), (cursor_position{0, 79}));
  EXPECT_FALSE(model.at_start_of_blank_row());
  // The newline uses up the pending wrap. If both took effect, "b" would land on row 2.
  type(model, "\nb");  // one row down, not two
  EXPECT_EQ(row_text(model, 1), "b");

  model.set_cursor(5, 0);
  // The 81st character carries out the wrap before it is drawn, so "d" stands at 6,0 and the
  // cursor after it.
  type(model, std::string(80, 'c') + "d");
  EXPECT_EQ(row_text(model, 6), "d");
  EXPECT_EQ(model.cursor(), (cursor_position{6, 1}));
}

TEST(screen_model, wraps_at_the_terminal_width) {
  screen_model wide(25, 100);
  EXPECT_EQ(wide.columns(), 100);
  wide.set_cursor(0, 0);
  type(wide, std::string(90, 'w'));
  EXPECT_EQ(wide.cursor(), (cursor_position{0, 90}));

  // A narrower terminal still has 80 columns for the screen services, but text wraps at its
  // own edge, and a cursor set beyond it writes where the terminal clamps it.
  screen_model narrow(25, 60);
  EXPECT_EQ(narrow.columns(), 80);
  narrow.set_cursor(0, 0);
  // Sixty characters fill columns 0 to 59, and the 61st goes to row 1, column 0.
  type(narrow, std::string(61, 'n'));
  EXPECT_EQ(narrow.cursor(), (cursor_position{1, 1}));
  narrow.set_cursor(4, 70);
  type(narrow, "z");
  EXPECT_EQ(narrow.cell(4, 59).character, 'z');
}

TEST(screen_model, scrolls_windows) {
  struct scroll_case {
    const char* name;
    bool down;
    int lines;
    const char* rows[5];  // rows 0..4 after scrolling rows 1..3, columns 0..2
  };
  const scroll_case cases[] = {
      {"up one", false, 1, {"00000", "22211", "33322", "   33", "44444"}},
      {"down one", true, 1, {"00000", "   11", "11122", "22233", "44444"}},
      {"up two", false, 2, {"00000", "33311", "   22", "   33", "44444"}},
      {"0 lines clears", false, 0, {"00000", "   11", "   22", "   33", "44444"}},
      {"more lines than the window clears", true, 9, {"00000", "   11", "   22", "   33", "44444"}},
  };
  for (const auto& c : cases) {
    screen_model model(5, 80);
    // Each row gets five copies of its digit while the window spans three columns, so columns 3
    // and 4 show whether a scroll spills over its right edge. Scrolling up one turns row 1 into
    // "222" from below followed by its own "11".
    for (int row = 0; row < 5; ++row) {
      model.set_cursor(row, 0);
      type(model, std::string(5, static_cast<char>('0' + row)));
    }
    const auto window = model.clip_window(1, 0, 3, 2);
    ASSERT_TRUE(window) << c.name;
    model.scroll(*window, c.down, c.lines, 0x1E);
    for (int row = 0; row < 5; ++row) {
      EXPECT_EQ(row_text(model, row), c.rows[row]) << c.name << " row " << row;
    }
    // Scrolling up brings in the bottom row of the window and scrolling down its top row. The
    // clearing cases blank all three rows, so either row serves for them.
    EXPECT_EQ(model.cell(c.down ? 1 : 3, 0).attribute, 0x1E) << c.name;  // brought in
    EXPECT_EQ(model.cell(1, 4).attribute, 0x07) << c.name;               // outside the window
  }
}

// Whole-screen scrolls turn the rows round rather than copy them; what shows must not tell.
TEST(screen_model, scrolls_the_whole_screen_and_then_a_band) {
  screen_model model(5, 80);
  for (int row = 0; row < 5; ++row) {
    model.set_cursor(row, 0);
    type(model, std::string(3, static_cast<char>('0' + row)));
  }
  const auto whole = model.clip_window(0, 0, 4, 79);
  ASSERT_TRUE(whole);
  // Up two leaves 2, 3, 4 and two blank rows in 1Eh. Down one then puts a 07h blank on top and
  // pushes one of the 1Eh rows off the bottom, so row 4 still has 1Eh.
  model.scroll(*whole, false, 2, 0x1E);
  model.scroll(*whole, true, 1, 0x07);
  const char* turned[] = {"", "222", "333", "444", ""};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(row_text(model, row), turned[row]) << row;
  EXPECT_EQ(model.cell(4, 79).attribute, 0x1E);
  model.set_cursor(4, 0);
  // "x" is written on row 4 and carried up to row 3 by the newline, which pushes the blank top row
  // off and leaves row 4 for "y".
  type(model, "x\ny");  // a newline at the bottom row
  const auto band = model.clip_window(1, 0, 2, 2);
  ASSERT_TRUE(band);
  // The band moves "444" from row 2 to row 1 and blanks row 2. Rows 0, 3 and 4 must stay, even
  // though the rows have been turned by the scrolls before.
  model.scroll(*band, false, 1, 0x07);
  const char* after[] = {"222", "444", "", "x", "y"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(row_text(model, row), after[row]) << row;
}

TEST(screen_model, clips_windows_to_the_screen) {
  const screen_model model(25, 80);
  EXPECT_EQ(model.clip_window(0, 0, 24, 79), (screen_window{0, 0, 24, 79}));
  EXPECT_EQ(model.clip_window(-3, -1, 40, 200), (screen_window{0, 0, 24, 79}));
  // A bottom above the top, or a window wholly below the last row, gives no window rather than a
  // clamped one.
  EXPECT_FALSE(model.clip_window(5, 0, 4, 79));
  EXPECT_FALSE(model.clip_window(30, 0, 40, 79));
  // Right of column 79 a wider terminal is no screen to leave untouched.
  EXPECT_EQ(screen_model(25, 132).clip_window(0, 0, 24, 79), (screen_window{0, 0, 24, 131}));
  EXPECT_EQ(screen_model(25, 132).clip_window(0, 0, 24, 40), (screen_window{0, 0, 24, 40}));
}

TEST(screen_model, a_clean_line_is_a_blank_row_with_the_cursor_at_its_start) {
  screen_model model(25, 80);
  model.set_cursor(3, 0);
  EXPECT_TRUE(model.at_start_of_blank_row());
  type(model, "totals");
  EXPECT_FALSE(model.at_start_of_blank_row());
  // The cursor is back at column 0, but the row still holds "totals", so both conditions are
  // needed.
  type(model, "\r");
  EXPECT_FALSE(model.at_start_of_blank_row());
  type(model, "\n");
  EXPECT_TRUE(model.at_start_of_blank_row());
}

TEST(screen_model, a_cursor_off_the_screen_draws_nothing) {
  screen_model model(25, 80);
  model.set_cursor(30, 100);
  model.put('x', 0x07);
  // The position is kept as it was set, not clamped to the screen.
  EXPECT_EQ(model.cursor(), (cursor_position{30, 100}));
  for (int row = 0; row < 25; ++row) EXPECT_EQ(row_text(model, row), "") << row;
  EXPECT_FALSE(model.at_start_of_blank_row());
}

}  // namespace
}  // namespace vux
