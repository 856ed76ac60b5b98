#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key.h"
#include "screen/page_io.h"

namespace vux {

/// Writes one line of the printed tree to standard output, as the walk finds it, so that a tree
/// of any size is never held whole.
void print_tree_line(console& con, std::string_view line);

/// Browses the tree with a highlight until Enter picks the highlighted directory, which it
/// returns, or Esc leaves, which returns nothing. After a resize or a resume the page takes
/// the screen's size and is drawn again.
std::optional<std::string> browse_tree(page_io& io, const std::vector<std::string>& tree_lines);

/// The directory a tree line names: the line without its leading spaces.
std::string take_tree_selection(const std::string& line);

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
/// `attribute`, the others in `screen_attr`. A line is drawn up to the screen's last column
/// (79 on an 80-column screen) and no further.
void draw_tree_page(page_io& io, const std::vector<std::string>& tree_lines, int top, int row,
                    int attribute, int height);

/// Acts on one extended key as the browser's key table says: Home, End, PgUp and PgDn redraw;
/// Up and Down move the highlight, scrolling the page at its edges. Other keys change nothing.
void tree_scan_key(page_io& io, const std::vector<std::string>& tree_lines, tree_view& view,
                   key pressed);

}  // namespace vux
