#pragma once

#include <string>
#include <vector>

#include "platform/key.h"
#include "screen/page_io.h"
#include "screen/page_screen.h"

namespace vux {

/// Where the viewer stands: the cell at the top of the left column, the rows of the screen its
/// page takes, and whether a screen has been drawn yet (every later one clears first).
struct view_state {
  int top = 0;
  page_window page;
  bool drawn = false;
  bool on_screen = true;  // false when standard output does not reach the screen
};

/// A viewer on the screen of `io`, nothing drawn yet.
view_state start_view(page_io& io);

/// Draws one screen from cell `first`: down the left column, then down the right, so many rows
/// that the cells from `first` on fill them two to a row, at most the page's height. The
/// first screen is written below the earlier output and ends on the cursor's row; every later
/// one clears the screen and takes rows 0 on.
void draw_view_page(page_io& io, const std::vector<std::string>& cells, view_state& view,
                    int first);

/// Acts on one extended key as the viewer's key table says: Home, End, PgUp and PgDn redraw;
/// Up and Down move by one cell, scrolling the page and drawing its new row. Other keys change
/// nothing.
void view_scan_key(page_io& io, const std::vector<std::string>& cells, view_state& view,
                   key pressed);

/// Shows `cells` and handles keys until Esc or Enter; returns at once, reading no key, when
/// they all fit on the first screen. After a resize or a resume the page takes the screen's
/// height and is drawn again whole. Returns where the viewer was left.
view_state view_list(page_io& io, const std::vector<std::string>& cells);

}  // namespace vux
