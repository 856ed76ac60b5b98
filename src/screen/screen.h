#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "platform/video_bios.h"

namespace vux {

/// The text screen of one run: the video BIOS, the console its row count writes through,
/// the counted rows and the terminal's columns. Rows and columns count from 0; text is laid
/// out over at least 80 columns (a narrower terminal does not show the columns it lacks).
/// Attributes are PC text attributes, of which the low byte counts.
struct screen {
  video_bios& video;
  console& con;
  int screen_rows = 0;      // 0 until counted
  int screen_columns = 80;  // the terminal's own, once the rows are counted on it
};

/// The columns a row of text may take on the screen, where the one-column rows are cut: the
/// terminal's own width (80 until the rows are counted on it).
int row_columns(const screen& s);

/// The columns text is laid out over: the terminal's, but at least 80.
int layout_columns(const screen& s);

/// The cursor's row and column.
void get_cursor(screen& s, int& row, int& column);

void set_cursor(screen& s, int row, int column);

/// Blanks the whole screen in `attribute` (counting the rows first if that was not done) and
/// puts the cursor at row 0, column 0.
void clear_screen(screen& s, int attribute);

/// Draws `character` as its glyph at `row`, `column` in `attribute`; the cursor stays.
void put_char_at(screen& s, std::uint8_t character, int row, int column, int attribute);

/// Draws `text` (up to a NUL, if it holds one) from `row`, `column` in `attribute`; the
/// cursor stays. A newline goes on at the start column of the next row, and so does text
/// that passes the last column (79 on an 80-column screen), unless a newline follows at once;
/// other control codes are drawn. What would fall below the last row or right of the last
/// column is not drawn.
void put_string_at(screen& s, std::string_view text, int row, int column, int attribute);

/// Counts the rows by writing newlines to standard output until the bottom row scrolls, and
/// puts the cursor back. With standard output not on the screen the one newline goes to it
/// and the count is 1, and the terminal is not touched at all. Sets `screen_rows`, and on the
/// screen `screen_columns`.
int count_screen_rows(screen& s);

/// Takes the size the video reports now (the terminal may have been resized): the columns,
/// and the rows once counted on the screen (with standard output elsewhere they stay 1).
void take_screen_size(screen& s);

/// Where the cursor is to be left, with a clean line below it, if a signal ends or stops the
/// run while a key is awaited. clear_exit_cursor: wherever it is then.
void set_exit_cursor(screen& s, int row, int column);
void clear_exit_cursor(screen& s);

/// Scrolls rows top..bottom, columns left..right by `lines` (0 blanks them all), down when
/// `down` is not 0; the lines brought in are blank in `attribute`. The cursor stays.
void scroll_window(screen& s, int top, int left, int bottom, int right, int down, int lines,
                   int attribute);

/// scroll_window over the whole screen, counting its rows first if that was not done.
void scroll_screen(screen& s, int down, int lines, int attribute);

}  // namespace vux
