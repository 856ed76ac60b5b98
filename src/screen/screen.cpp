/*
 * Draws, clears and scrolls the text screen by row and column through `video`, while the console
 * gets only the newlines that count the rows. Clearing and scrolling the whole screen need
 * `screen_rows` for their bottom row, so both count first while it is 0. On the screen, counting
 * scrolls everything up by one line, so what was drawn before it stands a row higher.
 */
#include "screen/screen.h"

#include <algorithm>

namespace vux {
namespace {

constexpr int dos_columns = 80;
constexpr int last_column = dos_columns - 1;  // a window to here reaches a wider screen's edge
constexpr int most_rows = 32767;  // a video whose cursor never stops going down ends here

std::uint8_t low_byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

int row_columns(const screen& s) { return s.screen_columns; }

int layout_columns(const screen& s) { return std::max(s.screen_columns, dos_columns); }

void get_cursor(screen& s, int& row, int& column) {
  const cursor_position at = s.video.read_cursor();
  row = at.row;
  column = at.column;
}

void set_cursor(screen& s, int row, int column) { s.video.set_cursor(row, column); }

void clear_screen(screen& s, int attribute) {
  // Without a count the bottom row passed below would be -1.
  if (s.screen_rows == 0) count_screen_rows(s);
  s.video.scroll_window(0, 0, s.screen_rows - 1, last_column, false, 0, low_byte(attribute));
  s.video.set_cursor(0, 0);
}

void put_char_at(screen& s, std::uint8_t character, int row, int column, int attribute) {
  const cursor_position kept = s.video.read_cursor();
  s.video.set_cursor(row, column);
  s.video.write_char_attr(character, low_byte(attribute));
  s.video.set_cursor(kept.row, kept.column);
}

void put_string_at(screen& s, std::string_view text, int row, int column, int attribute) {
  const bool rows_known = s.screen_rows > 0;
  const int last = layout_columns(s) - 1;
  int at_row = row;
  int at_column = column;
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    if (rows_known && at_row >= s.screen_rows) return;  // rows only grow from here
    if (text[i] == '\n') {
      at_column = column;
      ++at_row;
      continue;
    }
    // A start above row 0 or left of column 0 is allowed: hidden characters still advance the
    // position, so text from column -2 shows from its third character on.
    if (at_row >= 0 && at_column >= 0 && at_column <= last) {
      put_char_at(s, static_cast<std::uint8_t>(text[i]), at_row, at_column, attribute);
    }
    ++at_column;
    // A newline right after the last column changes the row itself; wrapping here too would leave
    // an empty row between the two.
    const bool newline_next = i + 1 < text.size() && text[i + 1] == '\n';
    if (at_column > last && !newline_next) {
      at_column = column;
      ++at_row;
    }
  }
}

int count_screen_rows(screen& s) {
  if (!s.con.output_is_screen()) {
    // The newline goes to the file or pipe and moves no cursor: nothing to ask the terminal.
    s.con.write("\n");
    s.screen_rows = 1;
    return s.screen_rows;
  }
  const cursor_position kept = s.video.read_cursor();
  s.video.set_cursor(0, 0);
  int count = 0;
  // While rows remain, each newline takes the cursor to row `count`. On 25 rows the 25th newline
  // scrolls instead: the cursor stays on row 24 while the count is 25, and the loop ends.
  while (count < most_rows && s.video.read_cursor().row == count) {
    s.con.write("\n");
    ++count;
  }
  s.screen_rows = count;
  s.screen_columns = s.video.read_screen_size().columns;
  s.video.set_cursor(kept.row, kept.column);
  return count;
}

void take_screen_size(screen& s) {
  const screen_size now = s.video.read_screen_size();
  s.screen_columns = now.columns;
  // Rows of 0 stay 0, so that the first clear or scroll still counts them.
  if (s.con.output_is_screen() && s.screen_rows > 0) s.screen_rows = now.rows;
}

void set_exit_cursor(screen& s, int row, int column) {
  s.video.set_exit_cursor(cursor_position{row, column});
}

void clear_exit_cursor(screen& s) { s.video.set_exit_cursor(std::nullopt); }

void scroll_window(screen& s, int top, int left, int bottom, int right, int down, int lines,
                   int attribute) {
  const cursor_position kept = s.video.read_cursor();
  s.video.scroll_window(top, left, bottom, right, down != 0, low_byte(lines), low_byte(attribute));
  s.video.set_cursor(kept.row, kept.column);
}

void scroll_screen(screen& s, int down, int lines, int attribute) {
  const cursor_position kept = s.video.read_cursor();
  if (s.screen_rows <= 0) count_screen_rows(s);
  scroll_window(s, 0, 0, s.screen_rows - 1, last_column, down, lines, attribute);
  s.video.set_cursor(kept.row, kept.column);
}

}  // namespace vux
