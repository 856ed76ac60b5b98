#pragma once

#include <cstdint>
#include <string_view>

#include "screen/page_io.h"
#include "screen/screen.h"

namespace vux {

/// The rows a full-screen page takes: `height` rows from screen row `origin`.
struct page_window {
  int origin = 0;
  int height = 0;
};

/// The page length that follows a screen of `rows` rows: the rows, but at least 10.
int page_lines_of_screen(int rows);

/// Takes the screen's size now (the terminal may have been resized), and with it the page
/// length when that follows the screen.
void take_page_size(page_io& io);

/// The rows a full-screen page works in: `page_lines`, but no more than the screen has.
int page_height(const page_io& io);

/// Scrolls the page's rows, and only those, by one line (down when `down`); the line brought
/// in is blank in `screen_attr`. The cursor stays.
void scroll_page(page_io& io, const page_window& page, bool down);

/// Puts the cursor at the start of the page's bottom row, or of the screen's last row when the
/// page reaches below it: where the shell's prompt follows a full-screen page.
void cursor_to_page_bottom(page_io& io, const page_window& page);

/// Draws `text` on one row from `column` in `attribute`, cut at the last column (79 on an
/// 80-column screen) instead of wrapping onto the next row.
void put_row_text(screen& s, std::string_view text, int row, int column, int attribute);

/// The colours in use: writes "+" at the top left through standard output and reads the
/// attribute found there. The cursor goes back where it was.
std::uint8_t probe_screen_attr(screen& s);

}  // namespace vux
