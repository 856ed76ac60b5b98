#include "listing/viewer_key_loop.h"

#include <algorithm>
#include <limits>

#include "listing/entry_format.h"
#include "screen/column_row.h"

namespace vux {
namespace {

constexpr std::size_t row_width = 79;
constexpr int bar_column = 39;
constexpr int right_column = 41;

int cell_count(const view_cells& cells) { return static_cast<int>(cells.size()); }

int per_row(const view_state& view) { return view.by_row ? 1 : 2; }

int rows_for(int cells, int per) { return cells / per + (cells % per != 0 ? 1 : 0); }

int header_rows(const view_state& view) { return view.header.empty() ? 0 : 1; }

// The rows of a page on the screen, below the header.
int screen_page_height(const page_io& io, const view_state& view) {
  return std::max(page_height(io) - header_rows(view), 1);
}

// Two entries and the bar need 79 columns; a narrower terminal gets one entry a row, so that no
// row wraps.
bool shows_by_row(const page_io& io, const view_cells& cells, bool on_screen) {
  return cells.one_a_row() || (on_screen && io.scr.screen_columns < static_cast<int>(row_width));
}

// A cell of the one-column form, as standard output writes it: the entry's text without the
// blank that parts two columns, and the long name beside it, cut at the screen's edge.
void write_row_cell(page_io& io, const view_cells& cells, const view_state& view, int cell) {
  const auto at = static_cast<std::size_t>(cell);
  const std::string_view text = cells.text(at);
  const std::string_view name = cells.long_name(at);
  // Rows written to a file or a pipe have no screen to fit.
  const int columns = view.on_screen ? row_columns(io.scr) : std::numeric_limits<int>::max();
  if (cells.is_row(at)) {
    write_text_row(io.con, name, columns);
    return;
  }
  write_column_row(io.con, text.substr(0, entry_text_width), name, columns);
}

// Screen row `row` after a one-line move, showing the cells from `first` a page's height
// apart; the cursor stays.
void draw_view_row(page_io& io, const view_cells& cells, const view_state& view, int row,
                   int first) {
  const int at = view.page.origin + row;
  if (view.by_row) {
    // Written as standard output is, so that a long name shows as in the full redraws.
    int kept_row = 0;
    int kept_column = 0;
    get_cursor(io.scr, kept_row, kept_column);
    set_cursor(io.scr, at, 0);
    write_row_cell(io, cells, view, first);
    set_cursor(io.scr, kept_row, kept_column);
    return;
  }
  put_row_text(io.scr, cells.text(static_cast<std::size_t>(first)), at, 0, io.screen_attr);
  put_row_text(io.scr, "|", at, bar_column, io.screen_attr);
  put_row_text(io.scr, cells.text(static_cast<std::size_t>(first + view.page.height)), at,
               right_column, io.screen_attr);
}

// The terminal changed its size, or the shell had it: the page takes the screen's size now
// and is drawn again whole, from the same top cell where that still fills it.
void refit_view(page_io& io, const view_cells& cells, view_state& view) {
  if (!view.on_screen) return;
  take_page_size(io);
  view.by_row = shows_by_row(io, cells, true);
  view.page.height = screen_page_height(io, view);
  const int last_top = std::max(cell_count(cells) - per_row(view) * view.page.height, 0);
  view.top = std::clamp(view.top, 0, last_top);
  draw_view_page(io, cells, view, view.top);
}

void read_view_keys(page_io& io, const view_cells& cells, view_state& view) {
  for (;;) {
    // A signal now leaves the page as Esc does, with the shell's prompt below it.
    if (view.on_screen) set_exit_cursor(io.scr, view.page.origin + view.page.height - 1, 0);
    const key pressed = io.con.read_key();
    if (terminal_event(pressed)) {
      refit_view(io, cells, view);
    } else if (pressed == keys::escape || pressed == keys::enter) {
      return;
    } else if (pressed.extended()) {
      view_scan_key(io, cells, view, pressed);
    }
  }
}

}  // namespace

view_state start_view(page_io& io, const view_cells& cells, std::string_view header) {
  view_state view;
  view.header = header;
  view.on_screen = io.con.output_is_screen();
  if (view.on_screen) take_page_size(io);
  view.by_row = shows_by_row(io, cells, view.on_screen);
  // Rows written to a file or a pipe have no screen to fit.
  view.page.height = view.on_screen ? screen_page_height(io, view) : std::max(io.page_lines, 1);
  return view;
}

void draw_view_page(page_io& io, const view_cells& cells, view_state& view, int first) {
  const int count = cell_count(cells);
  const bool clear = view.drawn && view.on_screen;
  if (clear) clear_screen(io.scr, io.screen_attr);
  const bool headed = !view.header.empty();
  if (headed) {
    if (!clear) io.con.write("\n");
    const std::size_t room =
        view.on_screen
            ? static_cast<std::size_t>(std::max(std::min<int>(row_width, row_columns(io.scr)), 1))
            : view.header.size();
    io.con.write(view.header.substr(0, room));
  }
  // After a clear the first row goes on row 0 itself, unless the header stands there.
  const bool first_row_on_a_new_line = !clear || headed;
  const int rows = std::min(rows_for(count - first, per_row(view)), view.page.height);
  if (view.by_row) {
    for (int row = 0; row < rows; ++row) {
      if (row > 0 || first_row_on_a_new_line) io.con.write("\n");
      write_row_cell(io, cells, view, first + row);
    }
  } else {
    std::string text;
    for (int row = 0; row < rows && first + row < count; ++row) {
      // After a clear the first row goes on row 0 itself: the page then takes rows 0 to its
      // height whatever the screen's.
      if (row > 0 || first_row_on_a_new_line) text += '\n';
      std::string line(cells.text(static_cast<std::size_t>(first + row)));
      if (first + row + rows < count) {
        line += "| ";
        line += cells.text(static_cast<std::size_t>(first + row + rows));
      }
      if (line.size() > row_width) line.resize(row_width);
      text += line;
    }
    io.con.write(text);
  }
  view.page.origin = header_rows(view);
  if (!clear && view.on_screen) {
    int row = 0;
    int column = 0;
    get_cursor(io.scr, row, column);
    view.page.origin = std::max(row - rows + 1, 0);
  }
  view.drawn = true;
}

void view_scan_key(page_io& io, const view_cells& cells, view_state& view, key pressed) {
  const int count = cell_count(cells);
  const int height = view.page.height;
  const int page_cells = per_row(view) * height;
  const int last_top = std::max(count - page_cells, 0);
  // A page that all the cells do not fill has no line to move by.
  const bool moves = count >= page_cells;
  if (pressed == keys::up) {
    if (!moves || view.top <= 0) return;
    --view.top;
    if (!view.on_screen) return;
    scroll_page(io, view.page, true);
    draw_view_row(io, cells, view, 0, view.top);
    return;
  }
  if (pressed == keys::down) {
    if (!moves || view.top >= last_top) return;
    ++view.top;
    if (!view.on_screen) return;
    scroll_page(io, view.page, false);
    draw_view_row(io, cells, view, height - 1, view.top + height - 1);
    return;
  }
  if (pressed == keys::home) {
    view.top = 0;
  } else if (pressed == keys::end) {
    view.top = last_top;
  } else if (pressed == keys::page_up) {
    view.top = std::max(view.top - height, 0);
  } else if (pressed == keys::page_down) {
    view.top = std::min(view.top + height, last_top);
  } else {
    return;
  }
  draw_view_page(io, cells, view, view.top);
}

view_state view_list(page_io& io, const view_cells& cells, std::string_view header) {
  view_state view = start_view(io, cells, header);
  draw_view_page(io, cells, view, 0);
  if (rows_for(cell_count(cells), per_row(view)) < view.page.height) return view;
  read_view_keys(io, cells, view);
  if (view.on_screen) clear_exit_cursor(io.scr);
  return view;
}

}  // namespace vux
