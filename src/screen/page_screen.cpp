/*
 * Keeps the page of the paged displays within the screen: it works out the page's height, scrolls
 * it, places the cursor and cuts text at the right edge. Take the screen's size before using the
 * height or the bottom row, since both are limited by `screen_rows`; 0 there means no limit.
 */
#include "screen/page_screen.h"

#include <algorithm>

namespace vux {
namespace {

constexpr int last_dos_column = 79;    // a scroll to here takes a wider screen's edge along
constexpr int fewest_page_lines = 10;  // as -l allows

}  // namespace

int page_lines_of_screen(int rows) { return std::max(rows, fewest_page_lines); }

// The size must be read first, as the page length is derived from it.
void take_page_size(page_io& io) {
  take_screen_size(io.scr);
  if (io.page_follows_screen) io.page_lines = page_lines_of_screen(io.scr.screen_rows);
}

// The minimum of ten lines can exceed a small screen: on 8 rows the height is 8.
int page_height(const page_io& io) {
  const int lines = std::max(io.page_lines, 1);
  return io.scr.screen_rows > 0 ? std::min(lines, io.scr.screen_rows) : lines;
}

void scroll_page(page_io& io, const page_window& page, bool down) {
  scroll_window(io.scr, page.origin, 0, page.origin + page.height - 1, last_dos_column,
                down ? 1 : 0, 1, io.screen_attr);
}

// A page from row 5 with 25 lines ends at row 29; on 25 rows the cursor goes to row 24.
void cursor_to_page_bottom(page_io& io, const page_window& page) {
  const int bottom = page.origin + page.height - 1;
  const int rows = io.scr.screen_rows;
  set_cursor(io.scr, rows > 0 ? std::min(bottom, rows - 1) : bottom, 0);
}

void put_row_text(screen& s, std::string_view text, int row, int column, int attribute) {
  const int columns = layout_columns(s);
  if (column < 0 || column >= columns) return;
  const auto room = static_cast<std::size_t>(columns - column);
  put_string_at(s, text.substr(0, std::min(text.size(), room)), row, column, attribute);
}

// Finds the colours by writing a character through the console and reading its cell back. The "+"
// stays in the corner; only the cursor is restored.
std::uint8_t probe_screen_attr(screen& s) {
  int row = 0;
  int column = 0;
  get_cursor(s, row, column);
  set_cursor(s, 0, 0);
  s.con.write("+");
  // Writing moved the cursor on, so it returns to the cell to be read.
  set_cursor(s, 0, 0);
  const std::uint8_t attribute = s.video.read_char_attr().attribute;
  set_cursor(s, row, column);
  return attribute;
}

}  // namespace vux
