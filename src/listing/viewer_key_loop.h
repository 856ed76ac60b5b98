#pragma once

#include <string_view>

#include "listing/viewer_cells.h"
#include "platform/key.h"
#include "screen/page_io.h"
#include "screen/page_screen.h"

namespace vux {

/// Where the viewer stands: the cell at the top of the page, the rows of the screen its page
/// takes, whether a screen has been drawn yet (every later one clears first), and whether it
/// shows one cell a row (with long names, or on a terminal too narrow for two) or two.
struct view_state {
  int top = 0;
  page_window page;
  bool drawn = false;
  bool on_screen = true;  // false when standard output does not reach the screen
  bool by_row = false;
  std::string_view header;  // a row above the page, drawn with every screen; or none
};

/// A viewer on the screen of `io` for `cells`, nothing drawn yet; with a `header`, which must
/// outlive it, the page starts a row lower.
view_state start_view(page_io& io, const view_cells& cells, std::string_view header = {});

/// Draws one screen from cell `first`. Two to a row: down the left column, then down the
/// right, so many rows that the cells from `first` on fill them, at most the page's height;
/// one to a row: a cell a row. The first screen is written below the earlier output and ends
/// on the cursor's row; every later one clears the screen and takes rows 0 on.
void draw_view_page(page_io& io, const view_cells& cells, view_state& view, int first);

/// Acts on one extended key as the viewer's key table says: Home, End, PgUp and PgDn redraw;
/// Up and Down move by one cell, scrolling the page and drawing its new row. Other keys change
/// nothing.
void view_scan_key(page_io& io, const view_cells& cells, view_state& view, key pressed);

/// Shows the cells, under `header` when there is one, and handles keys until Esc or Enter;
/// returns at once, reading no key, when it all fits on the first screen. After a resize or a
/// resume the page takes the screen's size and is drawn again whole. Returns where the viewer
/// was left.
view_state view_list(page_io& io, const view_cells& cells, std::string_view header = {});

}  // namespace vux
