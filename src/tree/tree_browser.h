#pragma once

#include <chrono>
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

/// The same with the folder's long name after it (-n), as the one-column listing shows one:
/// nothing beside the line when the long name is empty or the folder's 8.3 name itself; on the
/// screen the row is cut at its edge.
void print_named_tree_line(page_io& io, std::string_view line, std::string_view long_name);

/// The tree the browser shows: its lines and, where known, each folder's long name, which
/// typing finds and, when `long_names_shown`, each line shows after its path.
struct tree_page {
  // A tree of lines alone converts, as every caller that knows no long names has one.
  tree_page(const std::vector<std::string>& tree_lines)  // NOLINT(google-explicit-constructor)
      : lines(tree_lines) {}
  tree_page(const std::vector<std::string>& tree_lines, const std::vector<std::string>& names,
            bool names_shown)
      : lines(tree_lines), long_names(&names), long_names_shown(names_shown) {}

  /// The long name line `line` shows after its path: empty when none is shown.
  std::string_view shown_long_name(std::size_t line) const;

  const std::vector<std::string>& lines;
  const std::vector<std::string>* long_names = nullptr;  // one a line, where given
  bool long_names_shown = false;
};

/// Browses the tree with a highlight until Enter picks the highlighted directory, which it
/// returns, or Esc leaves, which returns nothing. Typing the first letters of a folder's name
/// moves the highlight to it (see type_ahead). After a resize or a resume the page takes the
/// screen's size and is drawn again.
std::optional<std::string> browse_tree(page_io& io, const tree_page& tree);

/// The name of the folder of a tree line: its path's last part ("   C:\UTIL\BIN" gives
/// "BIN"); empty for a drive's root.
std::string_view tree_folder_name(std::string_view line);

/// The letters typed in the browser to find a folder by how its name begins, as file managers
/// do: each letter adds to the search, and a pause of a second, or another key, starts a new
/// one.
class type_ahead {
 public:
  using clock = std::chrono::steady_clock;

  /// The line to highlight after `typed` at `now`, the highlight being on `current`: the first
  /// line from it whose folder's 8.3 name or long name begins with the letters typed (a-z in
  /// either case), from the line after it for a new search, round past the end. The same
  /// letter again goes on to the next folder that begins with it. Nothing when no name begins
  /// so.
  std::optional<int> find(char typed, clock::time_point now, const tree_page& tree, int current);

  /// Starts a new search with the next letter: the highlight moved by other keys.
  void reset() { last_.reset(); }

 private:
  std::string typed_;
  std::optional<clock::time_point> last_;
};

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
void draw_tree_page(page_io& io, const tree_page& tree, int top, int row, int attribute,
                    int height);

/// Acts on one extended key as the browser's key table says: Home, End, PgUp and PgDn redraw;
/// Up and Down move the highlight, scrolling the page at its edges. Other keys change nothing.
void tree_scan_key(page_io& io, const tree_page& tree, tree_view& view, key pressed);

/// Moves the highlight to line `line`: on the page as it is when it shows the line, else on a
/// page moved just so far that it does.
void show_tree_line(page_io& io, const tree_page& tree, tree_view& view, int line);

}  // namespace vux
