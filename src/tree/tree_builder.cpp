#include "tree/tree_builder.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tree/tree_browser.h"

namespace vux {
namespace {

// A branch whose path outgrows what any host can open ends there instead of failing deeper.
constexpr std::size_t longest_walk_path = 4096;

// A damaged disk can hold one name twice; both would lead to the same folder, and a chain of
// such folders would double the walk at every level. Keeps the first of each name.
void drop_repeated_names(std::vector<std::string>& names) {
  std::vector<std::string_view> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
  std::unordered_set<std::string> seen;
  std::erase_if(names, [&seen](const std::string& name) { return !seen.insert(name).second; });
}

}  // namespace

std::string tree_line(const std::string& path, int depth) {
  const auto indent = static_cast<std::size_t>(std::max(1, 3 * depth));
  std::string line;
  line.reserve(indent + path.size());
  line.append(indent, ' ').append(path);
  return line;
}

std::optional<find_error> walk_tree(dos_files& files, const std::string& path, int depth,
                                    std::vector<std::string>& tree_lines) {
  // The children are gathered before going down, so that only one folder is open at a time
  // however deep the tree is.
  std::vector<std::string> children;
  {
    find_record record;
    if (!files.find_first(path + "\\*.*", attr_directory, record)) return record.error;
    do {
      const file_entry& entry = record.entry;
      if ((entry.attribute & attr_directory) == 0 || entry.name[0] == '.') continue;
      children.emplace_back(entry.name_view());
    } while (files.find_next(record));
  }
  tree_lines.push_back(tree_line(path, depth));
  drop_repeated_names(children);
  std::string child;
  for (const std::string& name : children) {
    child.assign(path).append("\\").append(name);
    if (child.size() > longest_walk_path) continue;
    walk_tree(files, child, depth + 1, tree_lines);
  }
  return std::nullopt;
}

tree_result run_tree_mode(const std::string& tree_root, bool view_mode, dos_files& files,
                          page_io& io) {
  tree_result result;
  std::string& start = result.start;
  start = tree_root.empty() ? files.current_directory() : tree_root;
  if (!start.empty() && start.back() == '\\') start.pop_back();
  std::vector<std::string> tree_lines;
  const std::optional<find_error> start_error = walk_tree(files, start, 0, tree_lines);
  if (tree_lines.empty()) {
    io.con.write("No such directory found.\n");
    // A start that holds nothing at all is no failure: it was read.
    if (start_error && *start_error != find_error::no_more_files) result.failure = start_error;
    return result;
  }
  if (!view_mode) {
    print_tree(io.con, tree_lines);
    return result;
  }
  result.picked = browse_tree(io, tree_lines);
  return result;
}

}  // namespace vux
