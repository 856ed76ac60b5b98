/*
 * Runs a scrolling one-column viewer over rows formatted once up front. `view_column_listing`
 * builds the cells and hands them to `view_column_list`, which draws the first page and passes
 * extended keys to `column_scan_key` until Esc or Enter. The cells stay unchanged while `view`
 * carries the state between calls: the top cell, whether a page has been drawn, and where the page
 * starts on the screen. Up and Down draw a single row relative to that start, so
 * `draw_column_page` must have run first.
 */
#include "listing/column_view.h"

#include <algorithm>
#include <limits>
#include <new>

#include "listing/column_row.h"
#include "listing/entry_format.h"
#include "listing/view_cells.h"
#include "screen/page_screen.h"

namespace vux {
namespace {

int cell_count(const column_cells& cells) { return static_cast<int>(cells.texts.size()); }

void write_cell(page_io& io, const column_cells& cells, const view_state& view, int cell) {
  // Rows written to a file or a pipe have no screen to fit.
  const int columns = view.on_screen ? row_columns(io.scr) : std::numeric_limits<int>::max();
  const auto at = static_cast<std::size_t>(cell);
  write_column_row(io.con, cells.texts[at], cells.long_names[at], columns);
}

// Screen row `row` of a one-line move, written as standard output is so that a long name
// shows as it does in the full redraws; the cursor stays.
void draw_column_row(page_io& io, const column_cells& cells, const view_state& view, int row,
                     int cell) {
  int kept_row = 0;
  int kept_column = 0;
  get_cursor(io.scr, kept_row, kept_column);
  // Page rows count from the origin, since the first page may start below row 0.
  set_cursor(io.scr, view.page.origin + row, 0);
  write_cell(io, cells, view, cell);
  set_cursor(io.scr, kept_row, kept_column);
}

}  // namespace

column_cells make_column_cells(const std::vector<file_entry>& table,
                               const std::vector<std::string>& long_names,
                               const disk_figures& disk) {
  column_cells made;
  made.texts.reserve(table.size() + 2);
  made.long_names.reserve(table.size() + 2);
  const bool named = long_names.size() == table.size();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The text is copied into the cell before the temporary it views is gone. The call also adds a
    // file to `made.totals`, so the summaries have to wait until the loop ends.
    made.texts.emplace_back(format_entry(table[i], made.totals, disk.cluster_bytes).view());
    made.long_names.emplace_back(named ? shown_long_name(table[i], long_names[i]) : "");
  }
  made.texts.push_back(bytes_summary_cell(made.totals.total_bytes, table.size()));
  made.texts.push_back(space_summary_cell(made.totals, disk.cluster_bytes, free_bytes(disk)));
  // The two summary cells get empty long names, as `write_cell` indexes both lists with one cell
  // number.
  made.long_names.resize(made.texts.size());
  return made;
}

void draw_column_page(page_io& io, const column_cells& cells, view_state& view, int first) {
  const int count = cell_count(cells);
  // Read before `drawn` is set below, so the first page never clears the earlier output.
  const bool clear = view.drawn && view.on_screen;
  if (clear) clear_screen(io.scr, io.screen_attr);
  const int rows = std::min(count - first, view.page.height);
  for (int row = 0; row < rows; ++row) {
    // After a clear the first row goes on row 0 itself.
    if (row > 0 || !clear) io.con.write("\n");
    write_cell(io, cells, view, first + row);
  }
  view.page.origin = 0;
  if (!clear && view.on_screen) {
    int row = 0;
    int column = 0;
    // Writing the first page may have scrolled the screen, so its start is worked back from the
    // row the cursor ended on: seven rows ending on row 24 started at 18.
    get_cursor(io.scr, row, column);
    view.page.origin = std::max(row - rows + 1, 0);
  }
  view.drawn = true;
}

void column_scan_key(page_io& io, const column_cells& cells, view_state& view, key pressed) {
  const int count = cell_count(cells);
  const int height = view.page.height;
  // The highest `top` that still fills the page: 62 cells on 25 rows give 37; a list shorter than
  // the page gives 0 and cannot move.
  const int last_top = std::max(count - height, 0);
  if (pressed == keys::up) {
    if (view.top <= 0) return;
    --view.top;
    // Off the screen only the position changes.
    if (!view.on_screen) return;
    // The scroll comes first; a row drawn before it would move along with the rest.
    scroll_page(io, view.page, true);
    draw_column_row(io, cells, view, 0, view.top);
    return;
  }
  if (pressed == keys::down) {
    if (view.top >= last_top) return;
    ++view.top;
    if (!view.on_screen) return;
    scroll_page(io, view.page, false);
    draw_column_row(io, cells, view, height - 1, view.top + height - 1);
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
    // Other keys leave here, before the redraw that the four page keys share.
    return;
  }
  draw_column_page(io, cells, view, view.top);
}

view_state view_column_list(page_io& io, const column_cells& cells) {
  view_state view = start_view(io);
  draw_column_page(io, cells, view, 0);
  if (cell_count(cells) < view.page.height) return view;
  for (;;) {
    const key pressed = io.con.read_key();
    if (pressed == keys::escape || pressed == keys::enter) return view;
    if (pressed.extended()) column_scan_key(io, cells, view, pressed);
  }
}

std::optional<listing_totals> view_column_listing(page_io& io, const disk_figures& disk,
                                                  std::vector<file_entry> table,
                                                  std::vector<std::string> long_names) {
  column_cells cells;
  try {
    cells = make_column_cells(table, long_names, disk);
  } catch (const std::bad_alloc&) {
    // The tables go first, so that the message has memory to be written with.
    table = {};
    long_names = {};
    io.con.write("\nUnable to calloc buffer.\n");
    return std::nullopt;
  }
  table = {};
  long_names = {};
  // The cells own copies of their strings, so emptying the tables does not touch them.
  const view_state view = view_column_list(io, cells);
  if (view.on_screen) cursor_to_page_bottom(io, view.page);
  return cells.totals;
}

}  // namespace vux
