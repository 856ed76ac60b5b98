#include "tree/tree_builder.h"

#include <algorithm>
#include <unordered_set>

namespace vux {
namespace {

// A damaged disk can hold one name twice; both would lead to the same folder, and a chain of
// such folders would double the walk at every level. Keeps the first of each name.
void drop_repeated_names(std::vector<std::string>& names) {
  std::vector<std::string_view> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
  std::unordered_set<std::string> seen;
  std::erase_if(names, [&seen](const std::string& name) { return !seen.insert(name).second; });
}

// The directories in the folder `path` that the walk goes into, in the folder's order;
// nothing when it cannot be searched, and then `error` says why. The search is over before
// the walk goes down, so that one folder is open at a time however deep the tree is.
std::optional<std::vector<std::string>> subdirectories(dos_files& files, const std::string& path,
                                                       std::string& pattern, find_error& error) {
  pattern.assign(path).append("\\*.*");
  find_record record;
  if (!files.find_first(pattern, attr_directory, record, find_detail::kinds)) {
    error = record.error;
    return std::nullopt;
  }
  std::vector<std::string> children;
  do {
    const file_entry& entry = record.entry;
    if ((entry.attribute & attr_directory) == 0 || entry.name[0] == '.') continue;
    children.emplace_back(entry.name_view());
  } while (files.find_next(record));
  drop_repeated_names(children);
  return children;
}

}  // namespace

void make_tree_line(std::string_view path, std::size_t depth, std::string& line) {
  line.assign(std::max<std::size_t>(1, 3 * depth), ' ').append(path);
}

std::optional<find_error> walk_tree(dos_files& files, const std::string& start,
                                    const std::function<void(std::string_view line)>& add_line) {
  // One level for each folder on the way down: the folders still to walk below it.
  struct level {
    std::vector<std::string> children;
    std::size_t next = 0;
    std::size_t path_size = 0;   // of the folder's own path
    std::size_t place_size = 0;  // of its place in the walk
  };
  std::vector<level> levels;
  // Kept from folder to folder: in a deep tree each is as long as a deep path.
  std::string path = start;
  std::string pattern;
  std::string line;
  std::string place;  // of the folder the walk is in (append_walk_place)
  std::string child_place;
  find_error error = find_error::no_more_files;
  const auto enter = [&] {
    std::optional<std::vector<std::string>> children = subdirectories(files, path, pattern, error);
    if (!children) return false;
    // The next folders are read ahead while this one's line is written.
    for (std::size_t i = 0; i < children->size(); ++i) {
      pattern.assign(path).append("\\").append((*children)[i]);
      child_place.assign(place);
      append_walk_place(child_place, i);
      files.read_ahead(pattern, {find_detail::kinds, attr_directory}, child_place);
    }
    make_tree_line(path, levels.size(), line);
    add_line(line);
    levels.push_back({std::move(*children), 0, path.size(), place.size()});
    return true;
  };
  if (!enter()) return error;
  while (!levels.empty()) {
    level& at = levels.back();
    if (at.next == at.children.size()) {
      levels.pop_back();
      continue;
    }
    path.resize(at.path_size);
    place.resize(at.place_size);
    append_walk_place(place, at.next);
    path.append("\\").append(at.children[at.next++]);
    enter();
  }
  return std::nullopt;
}

}  // namespace vux
