#include "tree/run_tree_mode.h"

#include <string_view>
#include <vector>

#include "tree/tree_browser.h"
#include "tree/tree_builder.h"

namespace vux {

tree_result run_tree_mode(const std::string& tree_root, bool view_mode, dos_files& files,
                          page_io& io) {
  tree_result result;
  std::string& start = result.start;
  start = tree_root.empty() ? files.current_directory() : tree_root;
  if (!start.empty() && start.back() == '\\') start.pop_back();
  std::vector<std::string> tree_lines;
  std::optional<find_error> start_error;
  if (view_mode) {
    start_error = walk_tree(
        files, start, [&tree_lines](std::string_view line) { tree_lines.emplace_back(line); });
  } else {
    start_error =
        walk_tree(files, start, [&io](std::string_view line) { print_tree_line(io.con, line); });
  }
  if (start_error) {
    io.con.write("No such directory found.\n");
    // A start that holds nothing at all is no failure: it was read.
    if (*start_error != find_error::no_more_files) result.failure = start_error;
    return result;
  }
  if (view_mode) result.picked = browse_tree(io, tree_lines);
  return result;
}

}  // namespace vux
