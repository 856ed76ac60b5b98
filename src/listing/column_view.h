#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listing/disk_figures.h"
#include "listing/view_list.h"
#include "platform/file_entry.h"
#include "platform/key.h"
#include "screen/page_io.h"

namespace vux {

/// The rows of the one-column viewer: each entry's text and the long name it shows (empty
/// where none), then the two summary cells; and the totals of the files among them.
struct column_cells {
  std::vector<std::string> texts;
  std::vector<std::string> long_names;  // one per text
  listing_totals totals;
};

/// Formats every entry once. `long_names` holds one per entry, or none at all. Throws
/// std::bad_alloc when memory runs out.
column_cells make_column_cells(const std::vector<file_entry>& table,
                               const std::vector<std::string>& long_names,
                               const disk_figures& disk);

/// Draws one screen from cell `first`, one cell a row, at most the page's height. The first
/// screen is written below the earlier output and ends on the cursor's row; every later one
/// clears the screen and takes rows 0 on.
void draw_column_page(page_io& io, const column_cells& cells, view_state& view, int first);

/// Acts on one extended key: Home, End, PgUp and PgDn redraw; Up and Down move by one cell,
/// scrolling the page and drawing its new row. Other keys change nothing.
void column_scan_key(page_io& io, const column_cells& cells, view_state& view, key pressed);

/// Shows `cells` and handles keys until Esc or Enter; returns at once, reading no key, when
/// they all fit on the first screen. Returns where the viewer was left.
view_state view_column_list(page_io& io, const column_cells& cells);

/// The viewer path of a one-column listing: the cells, the viewer, then the cursor to the
/// start of the page's bottom row. No totals line. Returns the totals of the files shown;
/// nothing, after "\nUnable to calloc buffer.\n" and with nothing drawn, when memory for the
/// cells runs out.
std::optional<listing_totals> view_column_listing(page_io& io, const disk_figures& disk,
                                                  std::vector<file_entry> table,
                                                  std::vector<std::string> long_names);

}  // namespace vux
