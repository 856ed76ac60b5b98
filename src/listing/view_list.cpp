#include "listing/view_list.h"

#include <algorithm>

namespace vux {
namespace {

constexpr std::size_t row_width = 79;
constexpr int bar_column = 39;
constexpr int right_column = 41;

int cell_count(const std::vector<std::string>& cells) { return static_cast<int>(cells.size()); }

int rows_for(int cells) { return cells / 2 + cells % 2; }

// Screen row `row` of a one-line move: cell `left`, the bar, cell `right`.
void draw_view_row(page_io& io, const std::vector<std::string>& cells, const view_state& view,
                   int row, int left, int right) {
  const int at = view.page.origin + row;
  put_row_text(io.scr, cells[static_cast<std::size_t>(left)], at, 0, io.screen_attr);
  put_row_text(io.scr, "|", at, bar_column, io.screen_attr);
  put_row_text(io.scr, cells[static_cast<std::size_t>(right)], at, right_column, io.screen_attr);
}

// The terminal changed its size, or the shell had it: the page takes the screen's rows now
// and is drawn again whole, from the same top cell where that still fills it.
void refit_view(page_io& io, const std::vector<std::string>& cells, view_state& view) {
  if (!view.on_screen) return;
  take_page_size(io);
  view.page.height = page_height(io);
  view.top = std::clamp(view.top, 0, std::max(cell_count(cells) - 2 * view.page.height, 0));
  draw_view_page(io, cells, view, view.top);
}

void read_view_keys(page_io& io, const std::vector<std::string>& cells, view_state& view) {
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

view_state start_view(page_io& io) {
  view_state view;
  view.on_screen = io.con.output_is_screen();
  if (view.on_screen) take_page_size(io);
  // Rows written to a file or a pipe have no screen to fit.
  view.page.height = view.on_screen ? page_height(io) : std::max(io.page_lines, 1);
  return view;
}

void draw_view_page(page_io& io, const std::vector<std::string>& cells, view_state& view,
                    int first) {
  const int count = cell_count(cells);
  const bool clear = view.drawn && view.on_screen;
  if (clear) clear_screen(io.scr, io.screen_attr);
  const int rows = std::min(rows_for(count - first), view.page.height);
  // On a terminal narrower than a row the row is cut at its edge, as the one-line moves
  // draw it, instead of wrapping onto the next.
  const std::size_t width =
      view.on_screen
          ? std::min(row_width, static_cast<std::size_t>(std::max(io.scr.screen_columns, 1)))
          : row_width;
  std::string text;
  for (int row = 0; row < rows && first + row < count; ++row) {
    // After a clear the first row goes on row 0 itself: the page then takes rows 0 to its
    // height whatever the screen's.
    if (row > 0 || !clear) text += '\n';
    std::string line = cells[static_cast<std::size_t>(first + row)];
    if (first + row + rows < count) {
      line += "| ";
      line += cells[static_cast<std::size_t>(first + row + rows)];
    }
    if (line.size() > width) line.resize(width);
    text += line;
  }
  io.con.write(text);
  view.page.origin = 0;
  if (!clear && view.on_screen) {
    int row = 0;
    int column = 0;
    get_cursor(io.scr, row, column);
    view.page.origin = std::max(row - rows + 1, 0);
  }
  view.drawn = true;
}

void view_scan_key(page_io& io, const std::vector<std::string>& cells, view_state& view,
                   key pressed) {
  const int count = cell_count(cells);
  const int height = view.page.height;
  const int last_top = std::max(count - 2 * height, 0);
  const bool moves = count >= 2 * height;
  if (pressed == keys::up) {
    if (!moves || view.top <= 0) return;
    --view.top;
    if (!view.on_screen) return;
    scroll_page(io, view.page, true);
    draw_view_row(io, cells, view, 0, view.top, view.top + height);
    return;
  }
  if (pressed == keys::down) {
    if (!moves || view.top >= last_top) return;
    ++view.top;
    if (!view.on_screen) return;
    scroll_page(io, view.page, false);
    draw_view_row(io, cells, view, height - 1, view.top + height - 1, view.top + 2 * height - 1);
    return;
  }
  if (pressed == keys::home) {
    view.top = 0;
  } else if (pressed == keys::end) {
    view.top = last_top;
  } else if (pressed == keys::page_up) {
    view.top = std::max(view.top - height, 0);
  } else if (pressed == keys::page_down) {
    view.top = std::max(std::min(view.top + height, count - 2 * height), 0);
  } else {
    return;
  }
  draw_view_page(io, cells, view, view.top);
}

view_state view_list(page_io& io, const std::vector<std::string>& cells) {
  view_state view = start_view(io);
  draw_view_page(io, cells, view, 0);
  if (rows_for(cell_count(cells)) < view.page.height) return view;
  read_view_keys(io, cells, view);
  if (view.on_screen) clear_exit_cursor(io.scr);
  return view;
}

}  // namespace vux
