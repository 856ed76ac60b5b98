/*
 * Walks the tree once and chooses beforehand where its lines go: straight to standard output, or
 * into vectors for the browser, which opens only after the walk has ended without a start error.
 * Folders that could not be read are gathered in the result in either form.
 */
#include "tree/run_tree_mode.h"

#include <string_view>
#include <vector>

#include "tree/tree_browser.h"
#include "tree/tree_builder.h"

namespace vux {

tree_result run_tree_mode(const std::string& tree_root, const tree_form& form, dos_files& files,
                          page_io& io) {
  tree_result result;
  std::string& start = result.start;
  start = tree_root.empty() ? files.current_directory() : tree_root;
  // `start` refers into the result, so the caller sees the trimmed form too: "C:\" becomes "C:".
  if (!start.empty() && start.back() == '\\') start.pop_back();
  std::vector<std::string> tree_lines;
  std::vector<std::string> long_names;  // the browser finds folders by them
  tree_walk_hooks hooks;
  hooks.unreadable = [&result](std::string_view folder, find_error error) {
    result.unreadable.push_back({std::string(folder), error});
  };
  if (form.view_mode) {
    hooks.add_named_line = [&](std::string_view line, std::string_view long_name) {
      tree_lines.emplace_back(line);
      long_names.emplace_back(long_name);
    };
  } else if (form.long_names) {
    hooks.add_named_line = [&io](std::string_view line, std::string_view long_name) {
      print_named_tree_line(io, line, long_name);
    };
  } else {
    hooks.add_line = [&io](std::string_view line) { print_tree_line(io.con, line); };
  }
  const std::optional<find_error> start_error = walk_tree(files, start, hooks);
  if (start_error) {
    io.con.write("No such directory found.\n");
    // A start that holds nothing at all is no failure: it was read.
    if (*start_error != find_error::no_more_files) result.failure = start_error;
    return result;
  }
  if (form.view_mode) {
    // The page keeps references to both vectors, not copies, so they have to outlive the browsing.
    result.picked = browse_tree(io, tree_page(tree_lines, long_names, form.long_names));
  }
  return result;
}

}  // namespace vux
