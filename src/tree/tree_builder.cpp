#include "tree/tree_builder.h"

#include <algorithm>
#include <unordered_set>

namespace vux {
namespace {

// A damaged disk can hold one name twice; both would lead to the same folder, and a chain of
// such folders would double the walk at every level. Keeps the first of each name, and its
// long name where they are kept.
void drop_repeated_names(std::vector<std::string>& names, std::vector<std::string>* long_names) {
  std::vector<std::string_view> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
  std::unordered_set<std::string> seen;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!seen.insert(names[i]).second) continue;
    if (kept != i) {
      names[kept] = std::move(names[i]);
      if (long_names != nullptr) (*long_names)[kept] = std::move((*long_names)[i]);
    }
    ++kept;
  }
  names.resize(kept);
  if (long_names != nullptr) long_names->resize(kept);
}

// The directories in the folder `path` that the walk goes into, in the folder's order, with
// their long names when `long_names` is given; nothing when it cannot be searched, and then
// `error` says why. The search is over before the walk goes down, so that one folder is open
// at a time however deep the tree is.
std::optional<std::vector<std::string>> subdirectories(dos_files& files, const std::string& path,
                                                       std::string& pattern, find_error& error,
                                                       std::vector<std::string>* long_names) {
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
    if (long_names != nullptr) long_names->emplace_back(record.long_name());
  } while (files.find_next(record));
  drop_repeated_names(children, long_names);
  return children;
}

}  // namespace

void make_tree_line(std::string_view path, std::size_t depth, std::string& line) {
  line.assign(std::max<std::size_t>(1, 3 * depth), ' ').append(path);
}

std::optional<find_error> walk_tree(dos_files& files, const std::string& start,
                                    const std::function<void(std::string_view line)>& add_line) {
  tree_walk_hooks hooks;
  hooks.add_line = add_line;
  return walk_tree(files, start, hooks);
}

std::optional<find_error> walk_tree(dos_files& files, const std::string& start,
                                    const tree_walk_hooks& hooks) {
  // Long names are read only for a caller that takes them.
  const bool named = static_cast<bool>(hooks.add_named_line);
  // One level for each folder on the way down: the folders still to walk below it.
  struct level {
    std::vector<std::string> children;
    std::vector<std::string> long_names;  // the children's, when the walk reads them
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
  const auto enter = [&](std::string_view long_name) {
    std::vector<std::string> long_names;
    std::optional<std::vector<std::string>> children =
        subdirectories(files, path, pattern, error, named ? &long_names : nullptr);
    if (!children) return false;
    // The next folders are read ahead while this one's line is written.
    for (std::size_t i = 0; i < children->size(); ++i) {
      pattern.assign(path).append("\\").append((*children)[i]);
      child_place.assign(place);
      append_walk_place(child_place, i);
      files.read_ahead(pattern, {find_detail::kinds, attr_directory}, child_place);
    }
    make_tree_line(path, levels.size(), line);
    if (named) {
      hooks.add_named_line(line, long_name);
    } else if (hooks.add_line) {
      hooks.add_line(line);
    }
    levels.push_back({std::move(*children), std::move(long_names), 0, path.size(), place.size()});
    return true;
  };
  if (!enter(named ? folder_long_name(files, start) : std::string())) return error;
  while (!levels.empty()) {
    level& at = levels.back();
    if (at.next == at.children.size()) {
      levels.pop_back();
      continue;
    }
    const std::size_t child = at.next++;
    const std::string long_name = named ? std::move(at.long_names[child]) : std::string();
    path.resize(at.path_size);
    place.resize(at.place_size);
    append_walk_place(place, child);
    path.append("\\").append(at.children[child]);
    // A folder the host keeps closed is said; one that is gone, or a damaged image's, is not.
    if (!enter(long_name) && error == find_error::access_denied && hooks.unreadable) {
      hooks.unreadable(path, error);
    }
  }
  return std::nullopt;
}

std::string folder_long_name(dos_files& files, const std::string& path) {
  const std::size_t cut = path.find_last_of("\\:");
  const std::string_view name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") return {};
  find_record record;
  // The folder's own entry in its parent: the path itself names it as the search's pattern.
  const std::uint8_t folders = attr_directory | attr_hidden | attr_system;
  if (!files.find_first(path, folders, record, find_detail::kinds)) return {};
  do {
    if ((record.entry.attribute & attr_directory) != 0 && record.entry.name_view() == name) {
      return std::string(record.long_name());
    }
  } while (files.find_next(record));
  return {};
}

}  // namespace vux
