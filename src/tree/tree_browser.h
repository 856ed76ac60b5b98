#pragma once

#include <cstdint>
#include <string>

namespace vux {

struct run;

/// Shows the tree: printed to standard output without view mode; in view mode browsed with a
/// highlight, Enter picking the highlighted directory into `search_dir`. True when a
/// directory was picked.
bool browse_tree(run& r);

/// Copies `line` without its leading spaces into `search_dir`.
void take_tree_selection(run& r, const std::string& line);

/// Where the browser stands: tree line `top` on screen row 0, line top + row highlighted, on
/// a page of `height` rows.
struct tree_view {
  int top = 0;
  int row = 0;
  int height = 1;
  std::uint8_t highlight = 0x70;
};

/// `attribute` with its foreground and background exchanged: 07h gives 70h.
std::uint8_t swap_nibbles(std::uint8_t attribute);

/// Clears the screen and draws the page of `height` rows from line `top`, line top + row in
/// `attribute`, the others in `screen_attr`. A line is drawn up to column 79 and no further.
void draw_tree_page(run& r, int top, int row, int attribute, int height);

/// Acts on one extended key (its scan code) as the browser's key table says: Home, End, PgUp
/// and PgDn redraw; Up and Down move the highlight, scrolling the page at its edges. Other
/// codes change nothing.
void tree_scan_key(run& r, tree_view& view, int scan);

}  // namespace vux
