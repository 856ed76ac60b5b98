/*
 * Holds the screen steps a paged view is built from: the page's height, one-line scrolling inside
 * the page, text cut at the right edge, and reading the attribute the console writes in.
 */
#include "listing/view_screen.h"

#include <algorithm>

#include "driver/run.h"

namespace vux {
namespace {

constexpr int screen_columns = 80;

}  // namespace

// At least 1 even for a zero or negative setting. A screen height of 0 or less sets no limit;
// otherwise 60 lines on a 25-row screen give 25.
int page_height(const run& r) {
  const int lines = std::max(r.settings.page_lines, 1);
  return r.scr.screen_rows > 0 ? std::min(lines, r.scr.screen_rows) : lines;
}

void scroll_page(run& r, const page_window& page, bool down) {
  scroll_window(r.scr, page.origin, 0, page.origin + page.height - 1, screen_columns - 1,
                down ? 1 : 0, 1, r.screen_attr);
}

void put_row_text(run& r, std::string_view text, int row, int column, int attribute) {
  if (column < 0 || column >= screen_columns) return;
  const auto room = static_cast<std::size_t>(screen_columns - column);
  put_string_at(r.scr, text.substr(0, std::min(text.size(), room)), row, column, attribute);
}

// Writing the "+" moves the cursor on, so it goes back to 0,0 before the attribute is read there;
// the caller's cursor position is restored last.
void probe_screen_attr(run& r) {
  int row = 0;
  int column = 0;
  get_cursor(r.scr, row, column);
  set_cursor(r.scr, 0, 0);
  r.os.con.write("+");
  set_cursor(r.scr, 0, 0);
  r.screen_attr = r.os.video.read_char_attr().attribute;
  set_cursor(r.scr, row, column);
}

}  // namespace vux
