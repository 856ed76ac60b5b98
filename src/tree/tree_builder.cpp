#include "tree/tree_builder.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "driver/run.h"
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

void walk_tree(run& r, const std::string& path, int depth) {
  // The children are gathered before going down, so that only one folder is open at a time
  // however deep the tree is.
  std::vector<std::string> children;
  {
    find_record record;
    if (!r.os.files.find_first(path + "\\*.*", attr_directory, record)) return;
    do {
      const file_entry& entry = record.entry;
      if ((entry.attribute & attr_directory) == 0 || entry.name[0] == '.') continue;
      children.emplace_back(entry.name_view());
    } while (r.os.files.find_next(record));
  }
  r.tree.tree_lines.push_back(tree_line(path, depth));
  ++r.tree.tree_dir_count;
  drop_repeated_names(children);
  std::string child;
  for (const std::string& name : children) {
    child.assign(path).append("\\").append(name);
    if (child.size() > longest_walk_path) continue;
    walk_tree(r, child, depth + 1);
  }
}

bool run_tree_mode(run& r) {
  r.tree = tree_store{};
  std::string start =
      r.settings.tree_root.empty() ? r.os.files.current_directory() : r.settings.tree_root;
  if (!start.empty() && start.back() == '\\') start.pop_back();
  walk_tree(r, start, 0);
  if (r.tree.tree_dir_count == 0) {
    r.os.con.write("No such directory found.\n");
    return false;
  }
  return browse_tree(r);
}

}  // namespace vux
