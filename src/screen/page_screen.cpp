#include "screen/page_screen.h"

#include <algorithm>

namespace vux {
namespace {

constexpr int screen_columns = 80;

}  // namespace

int page_height(const page_io& io) {
  const int lines = std::max(io.page_lines, 1);
  return io.scr.screen_rows > 0 ? std::min(lines, io.scr.screen_rows) : lines;
}

void scroll_page(page_io& io, const page_window& page, bool down) {
  scroll_window(io.scr, page.origin, 0, page.origin + page.height - 1, screen_columns - 1,
                down ? 1 : 0, 1, io.screen_attr);
}

void cursor_to_page_bottom(page_io& io, const page_window& page) {
  const int bottom = page.origin + page.height - 1;
  const int rows = io.scr.screen_rows;
  set_cursor(io.scr, rows > 0 ? std::min(bottom, rows - 1) : bottom, 0);
}

void put_row_text(screen& s, std::string_view text, int row, int column, int attribute) {
  if (column < 0 || column >= screen_columns) return;
  const auto room = static_cast<std::size_t>(screen_columns - column);
  put_string_at(s, text.substr(0, std::min(text.size(), room)), row, column, attribute);
}

std::uint8_t probe_screen_attr(screen& s) {
  int row = 0;
  int column = 0;
  get_cursor(s, row, column);
  set_cursor(s, 0, 0);
  s.con.write("+");
  set_cursor(s, 0, 0);
  const std::uint8_t attribute = s.video.read_char_attr().attribute;
  set_cursor(s, row, column);
  return attribute;
}

}  // namespace vux
